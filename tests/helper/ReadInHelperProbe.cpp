// Stands in for the application in the end-to-end test of the log read through the helper: copied
// into an application bundle beside a helper, it reads the log as the application does and
// prints what came back on one line: "report <envelope>", "failed <status> <message>",
// "stopped <limit, or ended>" or "system <error number>".
//
// With the argument "quit-mid-read" it quits during the read as the application does: once the
// power-log command has written the file named by DORMISCOPE_FIXTURE_PIDS, it ends its children,
// waits for them, prints what the read came back with, then what a read started after that does.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "DormiscopeCore/report/HelperProtocol.h"

using namespace DormiscopeCore;

namespace {

std::string readOutcome() {
    std::ostringstream line;
    try {
        const auto report = LogReport::readInHelper();
        line << "report " << LogReport::Envelope{report, std::nullopt}.encode();
    } catch (const LogReport::HelperFailed& failure) {
        line << "failed " << failure.status << ' ' << failure.message;
    } catch (const ChildStopped& stopped) {
        line << "stopped " << (stopped.limit.empty() ? "ended" : stopped.limit);
    } catch (const std::system_error& error) {
        line << "system " << error.code().value();
    }
    line << '\n';
    return line.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "quit-mid-read") {
        std::string outcome;
        std::thread reading([&outcome] { outcome = readOutcome(); });
        // The test's limit on this program ends a wait that never ends.
        const std::filesystem::path started = std::getenv("DORMISCOPE_FIXTURE_PIDS");
        while (!std::filesystem::exists(started)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        endChildren();
        waitForChildren(LogReport::helperLimits.grace + std::chrono::seconds(1));
        reading.join();
        std::cout << outcome << readOutcome();
        return 0;
    }
    std::cout << readOutcome();
    return 0;
}

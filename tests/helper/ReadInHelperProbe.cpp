// Stands in for the application in the end-to-end test of the log read through the helper: copied
// into an application bundle beside a helper, it reads the log as the application does and
// prints what came back on one line: "report <envelope>", "failed <status> <message>" or
// "system <error number>".

#include <iostream>
#include <system_error>

#include "DormiscopeCore/report/HelperProtocol.h"

using namespace DormiscopeCore;

int main() {
    try {
        const auto report = LogReport::readInHelper();
        std::cout << "report " << LogReport::Envelope{report, std::nullopt}.encode() << '\n';
    } catch (const LogReport::HelperFailed& failure) {
        std::cout << "failed " << failure.status << ' ' << failure.message << '\n';
    } catch (const std::system_error& error) {
        std::cout << "system " << error.code().value() << '\n';
    }
    return 0;
}

// Until the helper's full exchange exists: parses the sample log in the repository and prints
// its stretches and assertions.

#include <fstream>
#include <iostream>
#include <sstream>

#include "DormiscopeCore/PowerLog.h"

using namespace DormiscopeCore;

int main() {
    std::ifstream file(DORMISCOPE_SAMPLE_LOG, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const auto readAt =
        Instant::sinceUnixEpoch(*PowerLog::parseTimestamp("2024-05-02 08:00:00 +0200"));
    const auto log = PowerLog::parse(text.str(), readAt);
    for (const auto& stretch : log.stretches) {
        std::cout << rawValue(stretch.state) << ' ' << stretch.start.secondsSinceUnixEpoch() << ' '
                  << stretch.end.secondsSinceUnixEpoch() << ' ' << stretch.reason.value_or("-")
                  << '\n';
    }
    for (const auto& assertion : log.assertions) {
        std::cout << assertion.process << " \"" << assertion.name << "\" "
                  << assertion.end - assertion.start << " s\n";
    }
}

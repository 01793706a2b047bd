/*
 * Generates sleep-blocking assertions in bulk, one per made-up PID, to test how many live holders
 * the app can take.
 */
#include "ManyLocks.h"

#include <cstdio>
#include <optional>
#include <string>

namespace DormiscopeTest {

DormiscopeCore::AssertionsByProcess manyAssertions(int count, int variant) {
    DormiscopeCore::AssertionsByProcess assertions;
    for (int i = 0; i < count; ++i) {
        // Numbered with leading zeros, so that the holders' order by name is their order by number.
        char number[32];
        // For i 7 and variant 1 this gives "holder00007-1-", which is then padded with W to
        // exactly 200 characters.
        std::snprintf(number, sizeof number, "holder%05d-%d-", i, variant);
        std::string name(number);
        name.resize(200, 'W');
        // Each PID from 10000 up gets exactly one assertion.
        assertions[10000 + i].push_back({{"AssertType", std::string("PreventSystemSleep")},
                                         {"AssertLevel", std::int64_t{1}},
                                         {"Process Name", std::move(name)},
                                         {"AssertName", std::string("Working")}});
    }
    return assertions;
}

DormiscopeCore::LiveStatus manyHolders(int count, int variant) {
    return {manyAssertions(count, variant), std::nullopt, std::nullopt};
}

}  // namespace DormiscopeTest

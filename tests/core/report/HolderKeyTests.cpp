/*
 * Tests holderKey. For the process "dasd" exactly, a name beginning "DASActivity:" or
 * "DASActivityGroup:" is keyed by the text after its last colon, with spaces and empty text kept
 * as they are. Any other process, or any other name, keeps the process name. The process name is
 * matched case-sensitively, with no trimming.
 */
#include <gtest/gtest.h>

#include "DormiscopeCore/report/HolderKey.h"

using namespace DormiscopeCore;

TEST(HolderKey, ActivitiesOfTheSchedulerAreFiledByActivity) {
    struct Case {
        const char* process;
        const char* name;
        const char* key;
    };
    const Case cases[] = {
        {"dasd", "DASActivity:a.b:c.d", "c.d"},
        {"dasd", "DASActivityGroup:com.apple.x", "com.apple.x"},
        {"dasd", "DASActivity: x", " x"},
        {"dasd", "DASActivity:a:", ""},
        {"dasd", "DASActivity", "dasd"},
        {"dasd", "dasactivity:a", "dasd"},
        {"dasd", "com.apple.DASActivity:a", "dasd"},
        {"dasd", "", "dasd"},
        {"dasd ", "DASActivity:a", "dasd "},
        {"Dasd", "DASActivity:a", "Dasd"},
        {"backupd", "DASActivity:a", "backupd"},
        {"", "Backing up", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(holderKey(c.process, c.name), c.key) << c.process << " / " << c.name;
    }
}

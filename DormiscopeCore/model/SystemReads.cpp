/*
 * Bundles the running system's reads into one SystemReads value, wrapping the preferences and
 * power-source platform calls in lambdas.
 */
#include "DormiscopeCore/model/SystemReads.h"

#include "DormiscopeCore/live/LiveStatus.h"
#include "DormiscopeCore/platform/SystemPower.h"

namespace DormiscopeCore {

SystemReads SystemReads::live() {
    // Aggregate initialization, so these five must stay in the struct's member order.
    return {
        LiveStatus::copyAssertionsByProcess,
        [] { return platform::readPowerPreferences(LiveStatus::powerPreferencesURL()); },
        [] { return platform::providingPowerSourceType(); },
        LogReport::readInHelper,
        Instant::now,
    };
}

}  // namespace DormiscopeCore

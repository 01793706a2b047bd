/*
 * Reads the system clock as fractional seconds since 1970 and shifts them to the reference date.
 */
#include "DormiscopeCore/log/Instant.h"

#include <chrono>

namespace DormiscopeCore {

Instant Instant::now() {
    using namespace std::chrono;
    const auto sinceEpoch = system_clock::now().time_since_epoch();
    return sinceUnixEpoch(duration<double>(sinceEpoch).count());
}

}  // namespace DormiscopeCore

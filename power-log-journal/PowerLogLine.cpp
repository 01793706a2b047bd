/*
 * Formats one power-log line: it floors the time to whole seconds, converts it to local time,
 * takes the UTC offset from `tm_gmtoff`, and pads the domain.
 */
#include "power-log-journal/PowerLogLine.h"

#include <cstdio>
#include <ctime>

namespace DormiscopePowerLog {

std::string PowerLogLine::text() const {
    // Floor division, so that a time before 1970 still drops its fraction toward the past.
    const std::time_t seconds =
        static_cast<std::time_t>(time / 1'000'000 - (time % 1'000'000 < 0 ? 1 : 0));
    std::tm local{};
    ::localtime_r(&seconds, &local);
    const long offsetMinutes = local.tm_gmtoff / 60;
    // Worked example: an offset of -330 minutes prints as -0530, since 330/60 is 5 and 330%60 is
    // 30.
    const long magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d %c%02ld%02ld ",
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec, offsetMinutes < 0 ? '-' : '+', magnitude / 60,
                  magnitude % 60);
    std::string line = stamp;
    line += domain;
    // A domain of 20 or more characters is not cut; it just gets no padding.
    if (domain.size() < 20) line.append(20 - domain.size(), ' ');
    line += '\t';
    line += message;
    line += '\n';
    return line;
}

}  // namespace DormiscopePowerLog

/*
 * Generates a power-management log as text: nights of sleep, one to four dark wakes with their
 * assertion traffic, a wake with more, and now and then a restart of powerd. Every choice comes
 * from one generator seeded by the shape, so the same shape yields the same text and the same gaps
 * between lines. generatePowerLog runs generateFrom twice, first to learn the log's span and then
 * to end it at the read time. benchmarkLog keeps one log of each kind for the whole run, and makes
 * the repaired one from the damaged one.
 */
#include "LogGenerator.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string_view>

#include "DormiscopeCore/log/Utf8.h"

namespace DormiscopeBench {

namespace {

constexpr std::array<std::string_view, 8> processes{
    "coreaudiod",     "backupd",       "mds_stores", "cloudd",
    "photoanalysisd", "nsurlsessiond", "bluetoothd", "dasd"};
constexpr std::array<std::string_view, 4> types{"PreventUserIdleSystemSleep", "PreventSystemSleep",
                                                "PreventUserIdleDisplaySleep", "Kernel Assertion"};
constexpr std::array<std::string_view, 3> otherDomains{"Notification", "Wake Requests",
                                                       "PM Client Acks"};

// Appends timestamped lines to a caller's string. It keeps the clock in seconds since 1970 and the
// random generator that every pick and advance draw from, so the order of calls fixes the output.
class Writer {
public:
    /// Writes lines from `start` on, and damages the first line written after each further
    /// `damageEvery` bytes (none when 0).
    Writer(std::string& out, std::uint64_t seed, double start, std::size_t damageEvery)
        : out_(out),
          random_(seed),
          clock_(start),
          damageEvery_(damageEvery),
          nextDamage_(damageEvery) {}

    void line(std::string_view domain, std::string_view message) {
        // A line is damaged once the output has reached nextDamage_, and the mark then moves on by
        // damageEvery_. With damageEvery_ at 10 000, the first line written after 10 000 bytes and
        // the first after 20 000 bytes are damaged, one each.
        if (damageEvery_ == 0 || out_.size() < nextDamage_) return write(domain, message);
        nextDamage_ += damageEvery_;
        std::string text(message);
        // An assertion line gets an incomplete UTF-8 sequence inserted just before the ") " that
        // ends its process name. Any other line gets a single high byte appended that does not
        // form a complete UTF-8 sequence.
        if (const auto close = text.find(") "); domain == "Assertions" && close != text.npos) {
            // A process name cut after the first two bytes of a three-byte character.
            text.insert(close, "\xE2\x80");
        } else {
            text += " r\xE9seau";
        }
        write(domain, text);
    }

    // Moves the clock by a whole number of seconds drawn from low to high, both included.
    void advance(int low, int high) {
        clock_ += std::uniform_int_distribution<int>(low, high)(random_);
    }
    // Draws from 0 to count − 1, so count must be at least 1.
    std::size_t pick(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
    }
    /// The time of the latest line written.
    double lastLine() const { return lastLine_; }

private:
    struct Civil {
        int year, month, day;
    };
    // Turns days since 1970 into a Gregorian date by counting in 400-year eras and in years that
    // begin on 1 March, so the leap day is the last day of its year. January and February then
    // belong to the next calendar year, which is why month <= 2 is added. Day 0 gives dayOfEra 135
    // 080, yearOfEra 369, dayOfYear 306 and shiftedMonth 10, and so 1970-01-01.
    static Civil civilFromDays(std::int64_t z) {
        z += 719468;
        const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
        const auto dayOfEra = static_cast<unsigned>(z - era * 146097);
        const unsigned yearOfEra =
            (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
        const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
        const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
        const unsigned day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
        const unsigned month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
        return {static_cast<int>(yearOfEra + era * 400 + (month <= 2)), static_cast<int>(month),
                static_cast<int>(day)};
    }

    void write(std::string_view domain, std::string_view message) {
        char stamp[64];
        // The clock is UTC; adding two hours gives the local time that matches the +0200 written
        // in the stamp.
        const auto local = static_cast<std::int64_t>(clock_) + 7200;  // written at +0200
        const std::int64_t days = local / 86400;
        const std::int64_t secondOfDay = local % 86400;
        const auto [year, month, day] = civilFromDays(days);
        std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d +0200 ", year, month, day,
                      static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                      static_cast<int>(secondOfDay % 60));
        out_ += stamp;
        out_ += domain;
        // Pads the domain to 20 columns before the tab; longer domains are written unpadded.
        if (domain.size() < 20) out_.append(20 - domain.size(), ' ');
        out_ += '\t';
        out_ += message;
        out_ += '\n';
        // Only written lines move this mark; advancing the clock alone does not.
        lastLine_ = clock_;
    }

    std::string& out_;
    std::mt19937_64 random_;
    double clock_;
    double lastLine_ = 0;
    std::size_t damageEvery_;
    std::size_t nextDamage_;
};

// Hours are not wrapped at 24, so 90 000 s prints as 25:00:00.
std::string heldTime(int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

/// One assertion's lines: created, summarised up to `maxSummaries` times, released.
void assertionTraffic(Writer& w, int id, int maxSummaries) {
    const auto process = processes[w.pick(processes.size())];
    const auto type = types[w.pick(types.size())];
    // dasd's jobs take one of 40 DASActivity names and the others one of 25 job names, so names
    // repeat across assertions.
    const std::string name = process == "dasd"
                                 ? "DASActivity:com.apple.task." + std::to_string(id % 40)
                                 : "com.example.job." + std::to_string(id % 25);
    const std::string head =
        "PID " + std::to_string(100 + id % 900) + "(" + std::string(process) + ") ";
    const std::string tail =
        "  id:0x0x" + std::to_string(1000000 + id) + " [System: PrevIdle DeclUser]";
    w.line("Assertions",
           head + "Created " + std::string(type) + " \"" + name + "\" 00:00:00" + tail);
    int held = 0;
    // There are zero to maxSummaries summaries. The held time in the text grows by 30 s for each,
    // whatever the 5 to 60 s the clock moves, and the release adds 45 s more.
    for (int summaries = static_cast<int>(w.pick(maxSummaries + 1)); summaries > 0; --summaries) {
        w.advance(5, 60);
        held += 30;
        w.line("Assertions", head + "Summary " + std::string(type) + " \"" + name + "\" " +
                                 heldTime(held) + tail);
    }
    w.advance(1, 90);
    w.line("Assertions", head + "Released " + std::string(type) + " \"" + name + "\" " +
                             heldTime(held + 45) + tail);
}

/// The log of `shape` whose first night begins at `start`.
std::string generateFrom(const LogShape& shape, double start, double& lastLine) {
    std::string out;
    // The loop stops only after a whole night has passed shape.bytes, so the text runs past it;
    // the reserve leaves room for that.
    out.reserve(shape.bytes + 4096);
    // Example: 4 000 000 bytes with 400 damaged lines damages one line per 10 000 bytes. With no
    // damaged lines, the Writer never damages.
    const std::size_t damageEvery =
        shape.damagedLines > 0 ? shape.bytes / static_cast<std::size_t>(shape.damagedLines) : 0;
    Writer w(out, shape.seed, start, damageEvery);
    // Jobs per dark wake and per wake, and summaries per job, at the most.
    const int darkWakeJobs = shape.assertionHeavy ? 12 : 5;
    const int wakeJobs = shape.assertionHeavy ? 20 : 5;
    const int summaries = shape.assertionHeavy ? 1 : 2;
    int id = 0;
    // The header and the UUID line below are appended directly, bypassing the Writer. They carry
    // no stamp and do not move the last line's time, though they count toward the size.
    out += "Time stamp                Domain              \tMessage\tDuration\tDelay\n";
    while (out.size() < shape.bytes) {
        w.line("Sleep",
               "Entering Sleep state due to 'Idle Sleep':TCPKeepAlive=active Using AC "
               "(Charge:100%) 2 secs");
        // A night has one to four dark wakes, each with one to darkWakeJobs assertions, then a
        // wake with zero to wakeJobs assertions.
        for (int darkWakes = 1 + static_cast<int>(w.pick(4)); darkWakes > 0; --darkWakes) {
            w.advance(300, 3600);
            w.line("DarkWake",
                   "DarkWake from Deep Idle [CDNVA] : due to RTC/Maintenance Using AC "
                   "(Charge:100%) 3 secs");
            w.line(otherDomains[w.pick(otherDomains.size())],
                   "[*process=dasd request=Maintenance deltaSecs=7200 wakeAt=later info=\"" +
                       std::string(w.pick(8) == 0 ? 600 : 40, 'x') + "\"]");
            for (int jobs = 1 + static_cast<int>(w.pick(static_cast<std::size_t>(darkWakeJobs)));
                 jobs > 0; --jobs) {
                assertionTraffic(w, id++, summaries);
            }
            w.advance(10, 120);
            w.line("Sleep",
                   "Entering Sleep state due to 'Maintenance Sleep':TCPKeepAlive=active "
                   "Using AC (Charge:100%)");
        }
        w.advance(600, 3600);
        w.line("Wake",
               "Wake from Deep Idle [CDNVA] : due to EC.LidOpen/Lid Open Using AC (Charge:100%)");
        for (int jobs = static_cast<int>(w.pick(static_cast<std::size_t>(wakeJobs) + 1)); jobs > 0;
             --jobs) {
            assertionTraffic(w, id++, summaries);
        }
        // About one night in twenty ends with a powerd restart.
        if (w.pick(20) == 0) {
            out += "UUID: 3D4C9F1A-0B7E-4C52-9A7D-55A1C0FFEE01\n";
            w.advance(60, 600);
            w.line("Start", "powerd process is started");
        }
        w.advance(600, 7200);
    }
    lastLine = w.lastLine();
    return out;
}

}  // namespace

std::string generatePowerLog(const LogShape& shape) {
    // The text and the times between its lines do not depend on where it starts, so a first
    // log gives its length in time, and the second is moved to end at `readAt`.
    double span = 0;
    generateFrom(shape, 0, span);
    double lastLine = 0;
    // Example: a span of 3 000 000 s read at 1 714 629 600.7 starts the second pass at 1 711 629
    // 600. Its last line is then stamped 1 714 629 600, the read time's whole second.
    return generateFrom(shape, std::floor(shape.readAt.secondsSinceUnixEpoch()) - span, lastLine);
}

// Each kind is made on its first request and stamped with the time of that request. Every later
// request returns it by reference from the static map.
const GeneratedLog& benchmarkLog(BenchmarkLog log) {
    // Benchmarks run one at a time, and a map never moves its values.
    static std::map<BenchmarkLog, GeneratedLog> logs;
    if (const auto known = logs.find(log); known != logs.end()) return known->second;
    LogShape shape{.readAt = DormiscopeCore::Instant::now()};
    switch (log) {
        case BenchmarkLog::typical:
            break;
        case BenchmarkLog::damaged:
            shape.damagedLines = 400;
            break;
        case BenchmarkLog::repaired: {
            // The repaired log is the damaged one run through repairUtf8 and shares its read time.
            // Asking for it first makes the damaged log if that does not exist yet.
            const auto& damaged = benchmarkLog(BenchmarkLog::damaged);
            return logs[log] = {DormiscopeCore::repairUtf8(damaged.text), damaged.readAt};
        }
        case BenchmarkLog::assertionHeavy:
            shape.assertionHeavy = true;
            break;
    }
    return logs[log] = {generatePowerLog(shape), shape.readAt};
}

}  // namespace DormiscopeBench

/*
 * Turns logind's inhibitor locks into the assertions the live status reads.
 * copyAssertionsByProcess asks logind over a system-bus connection that lasts the whole process,
 * and readInhibitors checks the answer's shape and unpacks each lock. assertionsFromInhibitors
 * then keeps the blocking locks and names their processes from /proc, falling back to the name the
 * lock gave. A failed call or an answer of another shape makes the whole result absent, not
 * partial.
 */
#include "DormiscopeCore/platform/linux/LogindInhibitors.h"

#include <string_view>

#include "DormiscopeCore/platform/SystemPower.h"
#include "DormiscopeCore/platform/linux/BusConnection.h"
#include "DormiscopeCore/system/FileContents.h"

namespace DormiscopeCore::platform {

namespace {

// Compares one colon-separated field at a time, so only a whole field matches: "sleep" is found in
// "idle:sleep" but not in "sleeper:idle". An empty list holds only the empty item.
bool listHolds(std::string_view list, std::string_view item) {
    while (true) {
        const auto colon = list.find(':');
        if (list.substr(0, colon) == item) return true;
        if (colon == std::string_view::npos) return false;
        list.remove_prefix(colon + 1);
    }
}

std::optional<std::vector<Inhibitor>> readInhibitors(sd_bus_message* reply) {
    const char* signature = sd_bus_message_get_signature(reply, 1);
    // The complete signature is checked before entering, so an answer of any other shape is
    // refused whole instead of read in part.
    if (!signature || std::string_view(signature) != "a(ssssuu)") return std::nullopt;
    if (sd_bus_message_enter_container(reply, 'a', "(ssssuu)") < 0) return std::nullopt;
    std::vector<Inhibitor> inhibitors;
    while (true) {
        const char* what = nullptr;
        const char* who = nullptr;
        const char* why = nullptr;
        const char* mode = nullptr;
        std::uint32_t uid = 0;
        std::uint32_t pid = 0;
        const int read =
            sd_bus_message_read(reply, "(ssssuu)", &what, &who, &why, &mode, &uid, &pid);
        if (read < 0) return std::nullopt;
        // Zero means the array has no more entries; a negative result means the entry could not be
        // read.
        if (read == 0) break;
        // The read strings point into the reply, which is released after the call's turn; building
        // std::string copies them.
        inhibitors.push_back({what, who, why, mode, uid, pid});
    }
    if (sd_bus_message_exit_container(reply) < 0) return std::nullopt;
    return inhibitors;
}

}  // namespace

AssertionsByProcess assertionsFromInhibitors(const std::vector<Inhibitor>& inhibitors,
                                             const ProcessNameReader& processName) {
    AssertionsByProcess assertions;
    for (const auto& inhibitor : inhibitors) {
        if (inhibitor.mode != "block") continue;
        std::string type = listHolds(inhibitor.what, "sleep")  ? "PreventSystemSleep"
                           : listHolds(inhibitor.what, "idle") ? "PreventUserIdleSystemSleep"
                                                               : inhibitor.what;
        auto process = processName(inhibitor.pid).value_or(inhibitor.who);
        assertions[inhibitor.pid].push_back({{"AssertType", std::move(type)},
                                             {"AssertLevel", 1},
                                             {"Process Name", std::move(process)},
                                             {"AssertName", inhibitor.why}});
    }
    return assertions;
}

std::optional<std::string> processNameInProc(const std::filesystem::path& procRoot,
                                             std::uint32_t pid) {
    auto name = fileContents(procRoot / std::to_string(pid) / "comm");
    // The kernel ends comm with a line feed: "bash\n" becomes "bash".
    if (name && name->ends_with('\n')) name->pop_back();
    return name;
}

std::optional<std::vector<Inhibitor>> listInhibitors() {
    // Kept for the life of the process and never destroyed: a read may still run on a worker
    // thread while the program ends.
    static BusConnection& systemBus = *new BusConnection(systemBusAddress());
    return listInhibitors(systemBus);
}

std::optional<std::vector<Inhibitor>> listInhibitors(BusConnection& bus) {
    std::optional<std::vector<Inhibitor>> inhibitors;
    bus.call("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
             "ListInhibitors", [&](sd_bus_message* reply) { inhibitors = readInhibitors(reply); });
    return inhibitors;
}

std::optional<AssertionsByProcess> copyAssertionsByProcess() {
    const auto inhibitors = listInhibitors();
    if (!inhibitors) return std::nullopt;
    return assertionsFromInhibitors(
        *inhibitors, [](std::uint32_t pid) { return processNameInProc("/proc", pid); });
}

}  // namespace DormiscopeCore::platform

#include "DormiscopeCore/platform/linux/LogindInhibitors.h"

#include <string_view>

#include "DormiscopeCore/platform/SystemPower.h"
#include "DormiscopeCore/platform/linux/SdBus.h"
#include "DormiscopeCore/system/FileContents.h"

namespace DormiscopeCore::platform {

namespace {

bool listHolds(std::string_view list, std::string_view item) {
    while (true) {
        const auto colon = list.find(':');
        if (list.substr(0, colon) == item) return true;
        if (colon == std::string_view::npos) return false;
        list.remove_prefix(colon + 1);
    }
}

// Longer than logind ever takes, and short enough that a hung service does not stall the caller
// for sd-bus's default of 25 seconds.
constexpr std::uint64_t callTimeoutMicroseconds = 5'000'000;

std::optional<std::vector<Inhibitor>> askForInhibitors(sd_bus* bus) {
    sd_bus_set_method_call_timeout(bus, callTimeoutMicroseconds);
    // Zero-initialised, as SD_BUS_ERROR_NULL would make it (a C compound literal).
    sd_bus_error error{};
    sd_bus_message* rawReply = nullptr;
    const int called = sd_bus_call_method(bus, "org.freedesktop.login1", "/org/freedesktop/login1",
                                          "org.freedesktop.login1.Manager", "ListInhibitors",
                                          &error, &rawReply, "");
    sd_bus_error_free(&error);
    if (called < 0) return std::nullopt;
    const Message reply(rawReply);

    const char* signature = sd_bus_message_get_signature(reply.get(), 1);
    if (!signature || std::string_view(signature) != "a(ssssuu)") return std::nullopt;
    if (sd_bus_message_enter_container(reply.get(), 'a', "(ssssuu)") < 0) return std::nullopt;
    std::vector<Inhibitor> inhibitors;
    while (true) {
        const char* what = nullptr;
        const char* who = nullptr;
        const char* why = nullptr;
        const char* mode = nullptr;
        std::uint32_t uid = 0;
        std::uint32_t pid = 0;
        const int read =
            sd_bus_message_read(reply.get(), "(ssssuu)", &what, &who, &why, &mode, &uid, &pid);
        if (read < 0) return std::nullopt;
        if (read == 0) break;
        inhibitors.push_back({what, who, why, mode, uid, pid});
    }
    if (sd_bus_message_exit_container(reply.get()) < 0) return std::nullopt;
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
    if (name && name->ends_with('\n')) name->pop_back();
    return name;
}

std::optional<std::vector<Inhibitor>> listInhibitors() {
    sd_bus* bus = nullptr;
    if (sd_bus_open_system(&bus) < 0) return std::nullopt;
    const Bus owner(bus);
    return askForInhibitors(bus);
}

std::optional<std::vector<Inhibitor>> listInhibitors(const std::string& busAddress) {
    sd_bus* rawBus = nullptr;
    if (sd_bus_new(&rawBus) < 0) return std::nullopt;
    const Bus bus(rawBus);
    if (sd_bus_set_address(rawBus, busAddress.c_str()) < 0 ||
        sd_bus_set_bus_client(rawBus, 1) < 0 || sd_bus_start(rawBus) < 0) {
        return std::nullopt;
    }
    return askForInhibitors(rawBus);
}

std::optional<AssertionsByProcess> copyAssertionsByProcess() {
    const auto inhibitors = listInhibitors();
    if (!inhibitors) return std::nullopt;
    return assertionsFromInhibitors(
        *inhibitors, [](std::uint32_t pid) { return processNameInProc("/proc", pid); });
}

}  // namespace DormiscopeCore::platform

#include "DormiscopeCore/report/HelperProtocol.h"

#include <exception>
#include <utility>

#include "DormiscopeCore/system/ChildProcess.h"
#include "DormiscopeCore/text/MainBundle.h"

namespace DormiscopeCore {

namespace {

std::string describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

LogReport::HelperFailed::HelperFailed(std::int32_t status, std::string message)
    : std::runtime_error("HelperFailed(status: " + std::to_string(status) + ", message: \"" +
                         message + "\")"),
      status(status),
      message(std::move(message)) {}

LogReport::HelperOutput LogReport::helperOutput(const std::function<LogReport()>& read) {
    std::exception_ptr failure;
    try {
        return {0, Envelope{read(), std::nullopt}.encode()};
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        return {1, Envelope{std::nullopt, describe(failure)}.encode()};
    } catch (...) {
        return {1, {}};
    }
}

LogReport LogReport::readInHelper() {
    return runHelper(MainBundle::main().bundleURL / "Contents/Helpers/dormiscope-read", {});
}

LogReport LogReport::runHelper(const std::filesystem::path& executable,
                               const std::vector<std::string>& arguments) {
    const auto child = runChild(executable, arguments);
    Envelope envelope;
    try {
        envelope = Envelope::decode(child.output);
    } catch (const DecodingError&) {
        // A helper that failed may have printed nothing or half a document: its status is what
        // tells.
        if (child.status != 0) throw HelperFailed(child.status, {});
        throw;
    }
    if (envelope.report && child.status == 0) return std::move(*envelope.report);
    throw HelperFailed(child.status, envelope.error.value_or(""));
}

}  // namespace DormiscopeCore

#include "DormiscopeCore/report/ReportRefresh.h"

namespace DormiscopeCore {

bool ReportRefresh::shouldRead(Trigger trigger, Instant now) {
    if (state_.case_ == ReportState::Case::reading) return false;
    // A difference that is not a number is not less than maxAge, so it does not hold back.
    if (trigger == Trigger::opened && lastAttempt_ && now - *lastAttempt_ < maxAge) return false;
    lastAttempt_ = now;
    state_.case_ = ReportState::Case::reading;
    return true;
}

void ReportRefresh::finished(Outcome outcome) {
    if (auto* report = std::get_if<LogReport>(&outcome)) {
        state_ = ReportState::loaded(std::move(*report));
    } else {
        state_.case_ = ReportState::Case::failed;
    }
}

}  // namespace DormiscopeCore

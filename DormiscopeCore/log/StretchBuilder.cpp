/*
 * Turns time-ordered power events into stretches by holding at most one open stretch. Each event
 * closes it, and a state or start event opens the next; finish closes the last one at the read
 * time.
 */
#include "DormiscopeCore/log/StretchBuilder.h"

#include <algorithm>
#include <utility>

#include "DormiscopeCore/system/PageAdvice.h"

namespace DormiscopeCore::parser {

StretchBuilder::StretchBuilder(Instant readAt, std::size_t capacity, StringTable& strings)
    : readAt_(readAt), readAtSeconds_(readAt.secondsSinceUnixEpoch()), strings_(strings) {
    stretches_.reserve(capacity);
    PageAdvice::preferHugePages(stretches_.data(), stretches_.capacity() * sizeof(Stretch));
}

void StretchBuilder::add(const Event& event) {
    const double t = event.time;
    switch (event.kind) {
        case EventKind::start:
            // A restart ends the open stretch at the last line written before it.
            if (open_) close(std::min(t, std::max(open_->start, event.lastLine)));
            open_ = Open{PowerState::awake, t, std::nullopt};
            break;
        case EventKind::sleepAborted:
            if (open_) close(t);
            // After an aborted sleep no stretch is open until the next state or start event.
            open_.reset();
            break;
        case EventKind::state:
            if (open_) close(t);
            open_ = Open{event.state, t, event.reason};
            break;
    }
}

std::vector<Stretch> StretchBuilder::finish(Instant readAt) {
    readAt_ = readAt;
    readAtSeconds_ = readAt.secondsSinceUnixEpoch();
    if (open_) close(readAtSeconds_);
    return std::move(stretches_);
}

void StretchBuilder::close(double end) {
    if (end <= open_->start) return;
    // An end exactly at the read time reuses the given Instant rather than one rebuilt from
    // seconds.
    const Instant endInstant = end == readAtSeconds_ ? readAt_ : Instant::sinceUnixEpoch(end);
    stretches_.push_back(
        {open_->state, Instant::sinceUnixEpoch(open_->start), endInstant,
         open_->reason ? std::optional<SharedString>(strings_(*open_->reason)) : std::nullopt});
}

}  // namespace DormiscopeCore::parser

/*
 * Builds and grows styled text while keeping its runs non-empty and merged: the factories skip
 * empty strings, and appending skips empty text and extends the last run when its emphasis
 * matches.
 */
#include "DormiscopeCore/text/StyledText.h"

#include <cstddef>
#include <utility>

namespace DormiscopeCore {

StyledText StyledText::plain(std::string text) {
    StyledText styled;
    if (!text.empty()) styled.runs_.push_back({std::move(text), false});
    return styled;
}

StyledText StyledText::strong(std::string text) {
    StyledText styled;
    if (!text.empty()) styled.runs_.push_back({std::move(text), true});
    return styled;
}

void StyledText::append(std::string_view text, bool strong) {
    if (text.empty()) return;
    // Merging here keeps neighbouring runs different in emphasis: appending plain "b" after a
    // plain "a" gives the single run "ab", not two runs.
    if (!runs_.empty() && runs_.back().strong == strong) {
        runs_.back().text.append(text);
    } else {
        runs_.push_back({std::string(text), strong});
    }
}

void StyledText::append(const StyledText& other) {
    // By index and up to the count at the start, since `other` may be this very text.
    const auto count = other.runs_.size();
    for (std::size_t index = 0; index < count; ++index) {
        append(other.runs_[index].text, other.runs_[index].strong);
    }
}

std::string StyledText::plainText() const {
    std::string text;
    for (const auto& run : runs_) text += run.text;
    return text;
}

}  // namespace DormiscopeCore

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace DormiscopeCore {

/// UTF-8 text in runs, each with or without strong emphasis.
///
/// Always normalised: no run is empty and neighbouring runs differ in emphasis, so two texts
/// that read the same with the same emphasis are equal.
class StyledText {
public:
    struct Run {
        std::string text;
        bool strong = false;

        friend bool operator==(const Run&, const Run&) = default;
    };

    StyledText() = default;

    static StyledText plain(std::string text);
    static StyledText strong(std::string text);

    /// Adds `text` at the end, with strong emphasis or without.
    void append(std::string_view text, bool strong);
    /// Adds every run of `other` at the end, keeping its emphasis.
    void append(const StyledText& other);

    const std::vector<Run>& runs() const { return runs_; }
    /// The text of all runs, without emphasis.
    std::string plainText() const;

    friend bool operator==(const StyledText&, const StyledText&) = default;

private:
    std::vector<Run> runs_;
};

}  // namespace DormiscopeCore

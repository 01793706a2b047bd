#pragma once

#include <array>
#include <optional>
#include <string>

#include <QWidget>

#include "DormiscopeCore/lines/MenuLines.h"

namespace Dormiscope {

class StateStrip;
class TextLabel;
class TickRow;
class TotalsGrid;
class TotalValue;

/// The menu's block about the last 24 hours: a header with the report's status (why a read
/// failed as its tooltip), and, when the report has a day, its strip, clock labels, totals and
/// sentence.
class DayBlock : public QWidget {
    Q_OBJECT

public:
    explicit DayBlock(const DormiscopeCore::MenuLines& lines, QWidget* parent = nullptr);

    /// Shows the status and the day of `lines`, changing only what differs.
    void setLines(const DormiscopeCore::MenuLines& lines);

    /// The parts, for the tests.
    TextLabel* statusLabel() const { return status_; }
    QWidget* dayPart() const { return dayPart_; }
    StateStrip* strip() const { return strip_; }
    TickRow* tickRow() const { return ticks_; }
    TotalsGrid* totalsGrid() const { return totals_; }
    const std::array<TotalValue*, 3>& totals() const;
    TextLabel* notInLogLabel() const { return notInLog_; }
    TextLabel* sentenceLabel() const { return sentence_; }

    /// The sentence as rich text: its strong runs bold, everything else escaped, every space
    /// kept as it is.
    static QString sentenceHtml(const DormiscopeCore::StyledText& sentence);

private:
    void showDay(const DormiscopeCore::MenuDay& day);

    std::string statusText_;
    std::optional<std::string> statusReason_;
    std::optional<DormiscopeCore::MenuDay> day_;

    TextLabel* status_;
    QWidget* dayPart_;
    StateStrip* strip_;
    TickRow* ticks_;
    TotalsGrid* totals_;
    TextLabel* notInLog_;
    TextLabel* sentence_;
};

}  // namespace Dormiscope

#pragma once

#include <vector>

#include "Dormiscope/dashboard/Card.h"
#include "Dormiscope/dashboard/ColumnWidths.h"
#include "DormiscopeCore/lines/DashboardLines.h"

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace Dormiscope {

class FirstThatFits;
class HolderRow;
class StateStrip;
class TickRow;

/// The dashboard's large card: what kept the Mac in dark wake during the selected day, as the
/// day's state strip over a table with one row per holder, and a footnote. The holds column is
/// as wide as its widest count (or its heading), never narrower than the width it was made with,
/// alike in the header and every row, so every count shows whole on the one time axis.
class TimelineCard : public Card {
    Q_OBJECT

public:
    explicit TimelineCard(ColumnWidths widths, QWidget* parent = nullptr);

    void setDay(const DormiscopeCore::DashboardLines::Day& day);

    /// The spans of the strip's dark-wake segments, in strip order.
    static std::vector<DormiscopeCore::DayStrip::Span> darkWakeShading(
        const DormiscopeCore::DayStrip& strip);
    /// The ticks at indices 0, 2, 4, …
    static std::vector<DormiscopeCore::DayStrip::Tick> everyOtherTick(
        const std::vector<DormiscopeCore::DayStrip::Tick>& ticks);

    QWidget* stateRow() const { return stateRow_; }
    StateStrip* strip() const { return strip_; }
    QLabel* emptyText() const { return emptyText_; }
    QWidget* columnHeader() const { return columnHeader_; }
    QWidget* divider() const { return divider_; }
    QScrollArea* rowsArea() const { return rowsArea_; }
    QLabel* footnote() const { return footnote_; }
    FirstThatFits* ticks() const { return ticks_; }
    /// The holder rows shown, in table order.
    const std::vector<HolderRow*>& rows() const { return rows_; }
    /// The column widths in use: those the card was made with, the holds column fitted.
    const ColumnWidths& widths() const { return widths_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void setRows(const DormiscopeCore::DashboardLines::Table& table,
                 const std::vector<DormiscopeCore::DayStrip::Span>& shading);
    /// Widens the holds column to the widest of its texts, or narrows it back, everywhere.
    void fitHoldsColumn();

    ColumnWidths madeWidths_;
    ColumnWidths widths_;
    std::vector<std::int64_t> holds_;
    QHBoxLayout* stateLayout_;
    QLabel* holdsHeading_;
    QWidget* stateRow_;
    StateStrip* strip_;
    QLabel* emptyText_;
    QWidget* columnHeader_;
    FirstThatFits* ticks_;
    TickRow* allTicks_;
    TickRow* someTicks_;
    QWidget* divider_;
    QScrollArea* rowsArea_;
    QVBoxLayout* rowsLayout_;
    QLabel* footnote_;
    std::vector<HolderRow*> rows_;
    std::vector<QWidget*> rowDividers_;
};

}  // namespace Dormiscope

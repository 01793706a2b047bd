/*
 * Builds the dashboard's large card as one vertical stack: title, state row with the day's strip,
 * empty-state text, column header with clock ticks and number headings, divider, a scrolling list
 * of holder rows each followed by a thin divider, and a footnote. setDay fills everything from one
 * day, showing either the empty text or the table, and gives every row the dark-wake spans to
 * shade. Rows are reused between days. After each refill fitHoldsColumn measures the holds counts
 * and, when the fitted widths change, pushes them to the state row's margin, the holds heading and
 * every row so all columns stay aligned; a font change refits too.
 */
#include "Dormiscope/dashboard/TimelineCard.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Dormiscope/dashboard/FirstThatFits.h"
#include "Dormiscope/dashboard/FocusFrame.h"
#include "Dormiscope/dashboard/HolderRow.h"
#include "Dormiscope/dashboard/OverlayScrollers.h"
#include "Dormiscope/views/Divider.h"
#include "Dormiscope/views/StripViews.h"
#include "Dormiscope/views/TextLabel.h"

namespace Dormiscope {

using DormiscopeCore::DashboardLines;
using DormiscopeCore::DayStrip;
using DormiscopeCore::PowerState;

namespace {

constexpr int stripHeight = 22;
constexpr double stripRadius = 6;
constexpr double stripOverhang = 4;
constexpr int tickSize = 11;
constexpr double rowDividerOpacity = 0.5;
// The content is inset 18 from the card's edges. The holder rows' scroll area alone reaches
// `scrollerRoom` of those into the trailing inset, so its overlay scroll bar lies there, beside
// the numbers rather than over them; every other block keeps that room free itself.
constexpr int inset = 18;
constexpr int scrollerRoom = 16;
// How far the focus ring of the holder rows lies outside them; less than the spacing of the
// blocks above and below and than the leading inset.
constexpr int focusRingRoom = 5;

// A fixed width taken from the same ColumnWidths as the rows keeps each heading over its column;
// eliding cuts a longer text instead of widening it.
QLabel* heading(const QString& text, QWidget* parent, int width, Qt::Alignment alignment) {
    auto* label =
        (new TextLabel(text, 11, QFont::Medium, Palette::secondaryText, parent))->eliding();
    label->setFixedWidth(width);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

}  // namespace

TimelineCard::TimelineCard(ColumnWidths widths, QWidget* parent)
    : Card(parent), madeWidths_(widths), widths_(widths) {
    auto* content = new QVBoxLayout(this);
    // The trailing margin is only inset minus scrollerRoom (2), so every block except the rows
    // area adds scrollerRoom back as its own right margin to end 18 from the edge.
    content->setContentsMargins(inset, 16, inset - scrollerRoom, 16);
    content->setSpacing(8);

    auto* title = (new TextLabel(tr("What kept it in dark wake"), 14, QFont::DemiBold,
                                 Palette::primaryText, this))
                      ->wrapping();
    title->setContentsMargins(0, 0, scrollerRoom, 0);
    content->addWidget(title);

    stateRow_ = new QWidget(this);
    auto* state = new QHBoxLayout(stateRow_);
    stateLayout_ = state;
    // The same margin is recomputed by fitHoldsColumn whenever the holds column changes width,
    // keeping the strip in step with the rows below.
    state->setContentsMargins(0, 4, static_cast<int>(widths.trailingInset()) + scrollerRoom, 4);
    state->setSpacing(static_cast<int>(ColumnWidths::columnSpacing));
    auto* stateHeading =
        (new TextLabel(tr("State"), 12, QFont::Normal, Palette::secondaryText, stateRow_))
            ->wrapping();
    stateHeading->setFixedWidth(static_cast<int>(widths.label));
    state->addWidget(stateHeading);
    strip_ = new StateStrip(stripHeight, stripRadius, stripOverhang, stateRow_);
    state->addWidget(strip_, 1);
    content->addWidget(stateRow_);

    emptyText_ =
        (new TextLabel(QString(), 13, QFont::Normal, Palette::secondaryText, this))->wrapping();
    emptyText_->setContentsMargins(0, 6, scrollerRoom, 6);
    emptyText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    emptyText_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // With an expanding policy and stretch 1, the empty text takes the height the hidden table
    // would have used.
    content->addWidget(emptyText_, 1);

    columnHeader_ = new QWidget(this);
    auto* header = new QHBoxLayout(columnHeader_);
    header->setContentsMargins(0, 6, scrollerRoom, 6);
    header->setSpacing(static_cast<int>(ColumnWidths::columnSpacing));
    header->addWidget(
        heading(tr("Activity"), columnHeader_, static_cast<int>(widths.label), Qt::AlignLeft));
    allTicks_ = new TickRow(tickSize);
    someTicks_ = new TickRow(tickSize);
    // Both tick rows go in, every tick and every other tick; setDay calls refit after changing
    // them so the choice measures the new labels.
    ticks_ = new FirstThatFits(allTicks_, someTicks_, columnHeader_);
    header->addWidget(ticks_, 1);
    auto* numbers = new QHBoxLayout;
    numbers->setSpacing(static_cast<int>(ColumnWidths::numberSpacing));
    numbers->addWidget(
        heading(tr("Share"), columnHeader_, static_cast<int>(widths.percent), Qt::AlignRight));
    numbers->addWidget(
        heading(tr("Time"), columnHeader_, static_cast<int>(widths.time), Qt::AlignRight));
    // Kept as a member: its text width is the least the holds column is fitted to, and
    // fitHoldsColumn resets its width.
    holdsHeading_ =
        heading(tr("Holds"), columnHeader_, static_cast<int>(widths.holds), Qt::AlignRight);
    numbers->addWidget(holdsHeading_);
    header->addLayout(numbers);
    content->addWidget(columnHeader_);

    divider_ = new Divider(this);
    divider_->setContentsMargins(0, 0, scrollerRoom, 0);
    content->addWidget(divider_);

    rowsArea_ = new QScrollArea(this);
    rowsArea_->setFrameShape(QFrame::NoFrame);
    rowsArea_->setWidgetResizable(true);
    rowsArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rowsArea_->viewport()->setAutoFillBackground(false);
    auto* rows = new QWidget;
    rowsLayout_ = new QVBoxLayout(rows);
    rowsLayout_->setContentsMargins(0, 0, scrollerRoom, 0);
    rowsLayout_->setSpacing(0);
    // The stretch stays last and keeps the rows at the top; setRows inserts each row and its
    // divider ahead of it.
    rowsLayout_->addStretch(1);
    rowsArea_->setWidget(rows);
    // The area fills its widget's background unless told otherwise after taking it.
    rows->setAutoFillBackground(false);
    OverlayScrollers::install(rowsArea_);
    // The keyboard scrolls the list once Tab brings the focus to it, and a ring around it shows
    // it has it, in the card's leading inset and over the scroll bar's room; a click leaves the
    // focus alone.
    rowsArea_->setFocusPolicy(Qt::TabFocus);
    FocusFrame::install(rowsArea_, {focusRingRoom, focusRingRoom, 0, focusRingRoom});
    content->addWidget(rowsArea_, 1);

    footnote_ =
        (new TextLabel(QString(), 11, QFont::Normal, Palette::secondaryText, this))->wrapping();
    footnote_->setContentsMargins(0, 0, scrollerRoom, 0);
    content->addWidget(footnote_);
}

// Empty when the strip has no dark-wake segment, so rows then get no shading.
std::vector<DayStrip::Span> TimelineCard::darkWakeShading(const DayStrip& strip) {
    std::vector<DayStrip::Span> spans;
    for (const auto& segment : strip.segments) {
        if (segment.state == PowerState::darkWake) spans.push_back(segment.span);
    }
    return spans;
}

std::vector<DayStrip::Tick> TimelineCard::everyOtherTick(const std::vector<DayStrip::Tick>& ticks) {
    std::vector<DayStrip::Tick> every;
    // Five ticks give indices 0, 2 and 4, three ticks; an empty list gives an empty list.
    for (std::size_t i = 0; i < ticks.size(); i += 2) every.push_back(ticks[i]);
    return every;
}

void TimelineCard::setDay(const DashboardLines::Day& day) {
    strip_->setStrip(day.strip);
    stateRow_->setToolTip(QString::fromStdString(day.legend));
    allTicks_->setTicks(day.ticks);
    someTicks_->setTicks(everyOtherTick(day.ticks));
    ticks_->refit();

    // setRows still runs in the empty case, so the row count follows the table, and the footnote
    // is set either way.
    const bool empty = day.table.emptyText.has_value();
    emptyText_->setVisible(empty);
    emptyText_->setText(empty ? QString::fromStdString(*day.table.emptyText) : QString());
    columnHeader_->setVisible(!empty);
    divider_->setVisible(!empty);
    rowsArea_->setVisible(!empty);
    setRows(day.table, darkWakeShading(day.strip));
    footnote_->setText(QString::fromStdString(day.table.footnote));
}

void TimelineCard::setRows(const DashboardLines::Table& table,
                           const std::vector<DayStrip::Span>& shading) {
    // Rows are kept and refilled: a new day or a new read changes texts far more often than the
    // number of holders.
    auto* rows = rowsArea_->widget();
    while (rows_.size() < table.rows.size()) {
        auto* row = new HolderRow(widths_, rows);
        auto* divider = new Divider(rows, rowDividerOpacity);
        // Each row takes two layout slots, row then divider: with three rows already, the fourth
        // goes at 6 and its divider at 7, still ahead of the stretch.
        const auto at = static_cast<int>(rows_.size()) * 2;
        rowsLayout_->insertWidget(at, row);
        rowsLayout_->insertWidget(at + 1, divider);
        rows_.push_back(row);
        rowDividers_.push_back(divider);
    }
    while (rows_.size() > table.rows.size()) {
        // Rows and dividers leave in pairs from the end, so the row-divider alternation in the
        // layout holds.
        delete rows_.back();
        delete rowDividers_.back();
        rows_.pop_back();
        rowDividers_.pop_back();
    }
    // The counts are stored so a font change can refit the column without the table.
    holds_.clear();
    for (const auto& row : table.rows) holds_.push_back(row.holds);
    // Fitting comes before setRow, so each row is filled with the widths it will be drawn at.
    fitHoldsColumn();
    for (std::size_t i = 0; i < rows_.size(); ++i) rows_[i]->setRow(table.rows[i], shading);
}

void TimelineCard::fitHoldsColumn() {
    // Starting from the heading's own width keeps the column wide enough for the word "Holds" even
    // when every count is short.
    int widest = holdsHeading_->fontMetrics().horizontalAdvance(holdsHeading_->text());
    for (const std::int64_t holds : holds_) {
        widest = std::max(widest, HolderRow::holdsTextWidth(holds));
    }
    // Fitting from the widths the card was made with, not the current ones, lets the column narrow
    // again after a day with long counts.
    const ColumnWidths fitted = madeWidths_.fittingHolds(widest);
    if (fitted == widths_) return;
    widths_ = fitted;
    stateLayout_->setContentsMargins(
        0, 4, static_cast<int>(std::ceil(widths_.trailingInset())) + scrollerRoom, 4);
    holdsHeading_->setFixedWidth(static_cast<int>(std::ceil(widths_.holds)));
    for (auto* row : rows_) row->setWidths(widths_);
}

void TimelineCard::changeEvent(QEvent* event) {
    Card::changeEvent(event);
    // A new application font changes every measured text width, so the column is fitted again.
    if (event->type() == QEvent::ApplicationFontChange) fitHoldsColumn();
}

}  // namespace Dormiscope

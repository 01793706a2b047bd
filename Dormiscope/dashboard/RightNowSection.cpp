/*
 * Shows the latest right-now block, trimmed, in kept_, and rebuilds its widgets in fill whenever
 * the kept rows, their total or the room change. setNow keeps at most the rows that rowsToKeep
 * allows for the tallest screen. fill updates the chip and texts and, only in the kept-awake
 * style, lays out the holder rows that fittingRows measures against room_, counting the rest in
 * the more line. The room starts as the screen's work area. It then follows the enclosing scroll
 * area's viewport through showEvent, moveEvent and a resize filter on that viewport.
 */
#include "Dormiscope/dashboard/RightNowSection.h"

#include <algorithm>

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMoveEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "Dormiscope/dashboard/CopyMenu.h"
#include "Dormiscope/views/Chip.h"
#include "Dormiscope/views/Fonts.h"
#include "Dormiscope/views/Layouts.h"
#include "Dormiscope/views/NameDetailLine.h"
#include "Dormiscope/views/RowsThatFit.h"
#include "Dormiscope/views/TextLabel.h"

namespace Dormiscope {

using DormiscopeCore::RightNow;

namespace {

// The same spacing separates the rows and the card's parts, and it is passed to RowsThatFit so
// that its arithmetic matches the real layout.
constexpr int spacing = 10;

TextLabel* text(QWidget* parent, int size, QFont::Weight weight, const AdaptiveColor& color) {
    return (new TextLabel(QString(), size, weight, color, parent))->wrapping();
}

}  // namespace

/// One live holder: its name and, at the far end, its detail, each on one line; the whole row
/// opens its copy menu.
class RightNowSection::LiveRow : public NameDetailLine {
public:
    explicit LiveRow(QWidget* parent)
        : NameDetailLine(new TextLabel(QString(), 13, QFont::Normal, Palette::primaryText),
                         new TextLabel(QString(), 13, QFont::Normal, Palette::secondaryText),
                         // A flexible space with the default spacing on either side.
                         2 * parent->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing),
                         parent) {}

    void setRow(const RightNow::Row& row) {
        // An unchanged row skips setTexts, so a refresh leaves its labels untouched.
        if (row == row_) return;
        row_ = row;
        setTexts(QString::fromStdString(row.name), QString::fromStdString(row.detail));
    }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override {
        // A row that was never given data has no menu.
        if (!row_) return;
        auto menu = RightNowSection::copyMenu(*row_);
        // The unique_ptr destroys the menu once exec returns.
        if (!menu->isEmpty()) menu->exec(event->globalPos());
    }

private:
    std::optional<RightNow::Row> row_;
};

RightNowSection::RightNowSection(QWidget* parent) : Card(parent), room_(screenWorkArea(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 16);
    column_ = makeColumn(spacing);
    layout->addLayout(column_);

    header_ = new QHBoxLayout;
    auto* heading = text(this, 14, QFont::DemiBold, Palette::primaryText);
    heading->setText(tr("Right now"));
    header_->addWidget(heading, 0, Qt::AlignBaseline);
    header_->addStretch(1);
    column_->addLayout(header_);

    rowsBox_ = new QWidget(this);
    rowsLayout_ = makeColumn(spacing);
    rowsBox_->setLayout(rowsLayout_);
    column_->addWidget(rowsBox_);
    more_ = text(this, 12, QFont::Normal, Palette::secondaryText);
    column_->addWidget(more_);
    footnote_ = text(this, 12, QFont::Normal, Palette::secondaryText);
    column_->addWidget(footnote_);
    title_ = text(this, 13, QFont::Normal, Palette::primaryText);
    column_->addWidget(title_);
    subtitle_ = text(this, 12, QFont::Normal, Palette::secondaryText);
    column_->addWidget(subtitle_);
    // Every optional part starts hidden; fill decides which ones each style shows.
    for (QWidget* part : {static_cast<QWidget*>(rowsBox_), static_cast<QWidget*>(more_),
                          static_cast<QWidget*>(footnote_), static_cast<QWidget*>(title_),
                          static_cast<QWidget*>(subtitle_)}) {
        part->hide();
    }
}

std::unique_ptr<QMenu> RightNowSection::copyMenu(const RightNow::Row& row) {
    auto menu = std::make_unique<QMenu>();
    for (const auto& item : row.copySources) copyButton(*menu, item);
    // The divider appears only when both source entries and a name entry exist.
    if (!row.copySources.empty() && row.copyName) menu->addSeparator();
    if (row.copyName) copyButton(*menu, *row.copyName);
    return menu;
}

std::size_t RightNowSection::rowsToKeep(const RightNow& now) const {
    // No row is less than a line of the name's font tall.
    return static_cast<std::size_t>(RowsThatFit::mostShown(static_cast<int>(now.rows.size()),
                                                           QFontMetrics(appFont(13)).height(),
                                                           spacing, room_.height()));
}

void RightNowSection::setNow(const RightNow& now) {
    // This is read before keepFirstRows replaces kept_. A refill is skipped only when
    // keepFirstRows returns false and the total is unchanged; a new total with the same first rows
    // still refills, because the more line counts the total.
    const bool sameCount = kept_ && now.rows.size() == total_;
    if (!RowsThatFit::keepFirstRows(kept_, now, rowsToKeep(now)) && sameCount) return;
    total_ = now.rows.size();
    fill();
}

void RightNowSection::setRoom(QSize room) {
    if (room == room_) return;
    room_ = room;
    // Before the first setNow there is nothing to lay out, so the new room is only stored.
    if (kept_) fill();
}

void RightNowSection::addRow() {
    auto* row = new LiveRow(rowsBox_);
    rowsLayout_->addWidget(row);
    // Shown now, not on the next turn of the event loop, so that the card is measured with it.
    row->show();
    rows_.push_back(row);
}

int RightNowSection::fittingRows() {
    const int total = static_cast<int>(total_);
    // At or below RowsThatFit::atLeast rows, all kept rows are shown without measuring.
    if (total <= RowsThatFit::atLeast) return static_cast<int>(kept_->rows.size());
    // One row must exist for its height to be measured.
    if (rows_.empty()) addRow();
    // The row box is made visible so that it takes part in the measurement.
    rowsBox_->setVisible(true);
    const int fitting = RowsThatFit::shownIn({.widget = this,
                                              .column = column_,
                                              .rows = rowsBox_,
                                              .more = more_,
                                              .rowHeight = rows_.front()->sizeHint().height(),
                                              .rowSpacing = spacing,
                                              .partsSpacing = spacing},
                                             total, room_);
    // Rows beyond those kept are counted: the room is then taller than any screen.
    return std::min(fitting, static_cast<int>(kept_->rows.size()));
}

void RightNowSection::fill() {
    const RightNow& now = *kept_;
    const bool keptAwake = now.style == RightNow::Style::keptAwake;
    if (now.chip) {
        if (chip_ == nullptr) {
            chip_ = new Chip(QString(), this);
            header_->addWidget(chip_);
            chip_->show();
        }
        chip_->setText(QString::fromStdString(*now.chip));
    } else {
        delete chip_;
        chip_ = nullptr;
    }
    footnote_->setText(QString::fromStdString(now.footnote.value_or(std::string())));
    footnote_->setVisible(keptAwake && now.footnote);
    title_->setText(QString::fromStdString(now.title));
    title_->setVisible(!keptAwake);
    subtitle_->setText(QString::fromStdString(now.subtitle.value_or(std::string())));
    subtitle_->setVisible(!keptAwake && now.subtitle);

    // Styles other than kept-awake show no rows, so this deletes all of them.
    const auto shown = static_cast<std::size_t>(keptAwake ? fittingRows() : 0);
    while (rows_.size() < shown) addRow();
    while (rows_.size() > shown) {
        // Each row is a child of rowsBox_; deleting it also removes it from rowsLayout_.
        delete rows_.back();
        rows_.pop_back();
    }
    for (std::size_t i = 0; i < shown; ++i) rows_[i]->setRow(now.rows[i]);
    // For example, with 1200 holders and 8 rows shown, the more line counts 1192.
    const auto rest = static_cast<int>(total_ - shown);
    more_->setText(RowsThatFit::moreText(rest));
    more_->setVisible(keptAwake && rest > 0);
    rowsBox_->setVisible(keptAwake && total_ > 0);
}

void RightNowSection::showEvent(QShowEvent* event) {
    Card::showEvent(event);
    QAbstractScrollArea* area = nullptr;
    // The nearest enclosing QAbstractScrollArea wins; if there is none, the room stays the screen
    // work area.
    for (QWidget* above = parentWidget(); above && !area; above = above->parentWidget()) {
        area = qobject_cast<QAbstractScrollArea*>(above);
    }
    QWidget* view = area ? area->viewport() : nullptr;
    if (view != view_) {
        // The filter moves with the card when it lands in a different scroll area.
        if (view_) view_->removeEventFilter(this);
        view_ = view;
        if (view_) view_->installEventFilter(this);
    }
    followView();
}

void RightNowSection::moveEvent(QMoveEvent* event) {
    Card::moveEvent(event);
    followView();
}

bool RightNowSection::eventFilter(QObject* watched, QEvent* event) {
    // A resized viewport changes the room below the card's top.
    if (watched == view_ && event->type() == QEvent::Resize) followView();
    return Card::eventFilter(watched, event);
}

void RightNowSection::followView() {
    if (!view_) return;
    // The card's top in what the view scrolls, as it stands when scrolled to the top.
    QWidget* content = this;
    // This finds the ancestor that is a direct child of the viewport, the widget that scrolls.
    // Mapping to it gives the card's offset independent of the scroll position.
    while (content->parentWidget() && content->parentWidget() != view_) {
        content = content->parentWidget();
    }
    // For example, a 300×700 viewport with the card's top 120 pixels into the content gives a room
    // of 300×580.
    setRoom({view_->width(), view_->height() - mapTo(content, QPoint()).y()});
}

}  // namespace Dormiscope

/*
 * Builds and refreshes the right-now block in one of two looks, chosen by the style of the value
 * set last: a kept-awake column (a title with an optional chip, holder rows, a count line and a
 * footnote) or a badge with a symbol, a title and an optional subtitle. The constructor and setNow
 * first cut the value down to the rows that could ever fit the room's height. They then either
 * refill the kept-awake parts in place or rebuild the layout. fillKeptAwake asks fittingRows how
 * many rows fit, adds or deletes row widgets to match, writes their texts and counts the rest in
 * the line under them.
 */
#include "Dormiscope/menu/RightNowBlock.h"

#include <algorithm>

#include "Dormiscope/views/Chip.h"
#include "Dormiscope/views/Layouts.h"
#include "Dormiscope/views/NameDetailLine.h"
#include "Dormiscope/views/RowsThatFit.h"
#include "Dormiscope/views/SymbolView.h"
#include "Dormiscope/views/TextLabel.h"

namespace Dormiscope {

using DormiscopeCore::RightNow;

namespace {

// Between a holder's tile and its texts.
constexpr int rowSpacing = 9;
// Each holder tile is this many pixels square, which is also the least height of a row.
constexpr int tileSize = 22;
// Between two holder rows.
constexpr int rowsSpacing = 6;
/// Between the header, the rows, the count line and the footnote.
constexpr int partsSpacing = 8;

}  // namespace

RightNowBlock::RightNowBlock(const RightNow& now, QWidget* parent)
    : QWidget(parent), total_(now.rows.size()), room_(screenWorkArea(this)) {
    // room_ is already the screen's work area here, which matters because rowsToKeep reads its
    // height.
    RowsThatFit::keepFirstRows(now_, now, rowsToKeep(now));
    setLayout(makeColumn(0, {10, 10, 10, 8}));
    build();
}

// Uses the tile's 22 px as every row's height, with 6 px between rows, so rows past this count
// cannot fit the room's height and are never stored.
std::size_t RightNowBlock::rowsToKeep(const RightNow& now) const {
    // No row is less tall than its tile.
    return static_cast<std::size_t>(RowsThatFit::mostShown(static_cast<int>(now.rows.size()),
                                                           tileSize, rowsSpacing, room_.height()));
}

void RightNowBlock::setNow(const RightNow& now) {
    // Read before keepFirstRows replaces now_, so it compares the old look with the new one; only
    // kept-awake to kept-awake reuses the parts already built.
    const bool keepsItsLook =
        now.style == RightNow::Style::keptAwake && now_->style == RightNow::Style::keptAwake;
    // now_ holds only the first rows, so two values that differ only past them compare equal
    // there; the total catches a change in how many holders there are, which the count line shows.
    const bool sameCount = now.rows.size() == total_;
    // Returns early only when neither the kept rows nor the total changed.
    if (!RowsThatFit::keepFirstRows(now_, now, rowsToKeep(now)) && sameCount) return;
    total_ = now.rows.size();
    if (keepsItsLook) {
        fillKeptAwake();
    } else {
        build();
    }
}

void RightNowBlock::setRoom(QSize room) {
    if (room == room_) return;
    room_ = room;
    // The badge takes no measure from the room, so only the kept-awake look is refilled.
    if (now_->style == RightNow::Style::keptAwake) fillKeptAwake();
}

void RightNowBlock::build() {
    auto* stack = static_cast<QVBoxLayout*>(layout());
    // Each part pointer is reset after the layout is cleared, so that fillKeptAwake and
    // fittingRows never reach a part of the previous look, and the chip and the rows are made
    // afresh.
    clearLayout(stack);
    title_ = nullptr;
    column_ = nullptr;
    header_ = nullptr;
    chip_ = nullptr;
    rows_ = nullptr;
    lines_.clear();
    more_ = nullptr;
    footnote_ = nullptr;
    if (now_->style == RightNow::Style::keptAwake) {
        buildKeptAwake(stack);
        fillKeptAwake();
    } else {
        buildBadge(stack);
    }
}

void RightNowBlock::buildKeptAwake(QVBoxLayout* stack) {
    auto* column = makeColumn(partsSpacing);
    column_ = column;
    stack->addLayout(column);

    // The title takes the free width itself, so it wraps only when the chip leaves it too little.
    header_ = makeRow(-1);
    title_ = (new TextLabel(QString(), 13, QFont::DemiBold, Palette::primaryText))->wrapping();
    header_->addWidget(title_, 1);
    column->addLayout(header_);

    auto* rows = new QWidget;
    rows_ = makeColumn(rowsSpacing);
    rows->setLayout(rows_);
    column->addWidget(rows);
    // The count stands under the names, past the tiles.
    more_ = (new TextLabel(QString(), 12, QFont::Normal, Palette::secondaryText))->wrapping();
    // 31 px: the tile's 22 plus the row spacing of 9, the offset at which a holder row's name
    // starts.
    more_->setContentsMargins(tileSize + rowSpacing, 0, 0, 0);
    // Stays hidden until fillKeptAwake finds holders without a row.
    more_->hide();
    column->addWidget(more_);

    footnote_ = (new TextLabel(QString(), 12, QFont::Normal, Palette::secondaryText))->wrapping();
    column->addWidget(footnote_);
}

void RightNowBlock::addRow() {
    auto* row = new QWidget;
    auto* layout = makeRow(rowSpacing);
    row->setLayout(layout);
    layout->addWidget(
        new SymbolView({QStringLiteral("terminal"), 11, Palette::secondaryText,
                        QSize(tileSize, tileSize), SymbolView::Shape::tile, Palette::tileFill, 6}));
    // The flexible space between the texts has the row's spacing on either side.
    auto* line = new NameDetailLine(
        new TextLabel(QString(), 13, QFont::Normal, Palette::primaryText),
        new TextLabel(QString(), 12, QFont::Normal, Palette::secondaryText), 2 * rowSpacing);
    // The line takes all the width the tile leaves.
    layout->addWidget(line, 1);
    rows_->addWidget(row);
    // Shown now, not on the next turn of the event loop, so that the block is measured with it.
    row->show();
    lines_.push_back(line);
}

int RightNowBlock::fittingRows() {
    const int total = static_cast<int>(total_);
    // With no more holders than the fewest always shown, nothing is measured: every kept row is
    // laid out.
    if (total <= RowsThatFit::atLeast) return static_cast<int>(now_->rows.size());
    // The first row's size hint gives the height of each row in the measure, so one must exist.
    if (lines_.empty()) addRow();
    QWidget* rows = rows_->parentWidget();
    // A fill with no rows hides this widget; it is shown again so that it counts in the measure.
    rows->setVisible(true);
    const int fitting =
        RowsThatFit::shownIn({.widget = this,
                              .column = column_,
                              .rows = rows,
                              .more = more_,
                              .rowHeight = lines_.front()->parentWidget()->sizeHint().height(),
                              .rowSpacing = rowsSpacing,
                              .partsSpacing = partsSpacing},
                             total, room_);
    // Rows beyond those kept are counted: the room is then taller than any screen.
    return std::min(fitting, static_cast<int>(now_->rows.size()));
}

void RightNowBlock::fillKeptAwake() {
    title_->setText(QString::fromStdString(now_->title));
    if (now_->chip) {
        // The chip is made only when the value has one and deleted when it has none, so the header
        // holds at most one.
        if (chip_ == nullptr) {
            chip_ = new Chip;
            header_->addWidget(chip_, 0, Qt::AlignVCenter);
            chip_->show();
        }
        chip_->setText(QString::fromStdString(*now_->chip));
    } else {
        delete chip_;
        chip_ = nullptr;
    }
    footnote_->setText(QString::fromStdString(now_->footnote.value_or(std::string())));
    footnote_->setVisible(now_->footnote.has_value());

    // Rows are added or deleted until their number is the fitting count; deleting the row widget
    // removes its tile and line together.
    const auto shown = static_cast<std::size_t>(fittingRows());
    while (lines_.size() < shown) addRow();
    while (lines_.size() > shown) {
        delete lines_.back()->parentWidget();
        lines_.pop_back();
    }
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        lines_[i]->setTexts(QString::fromStdString(now_->rows[i].name),
                            QString::fromStdString(now_->rows[i].detail));
    }
    // For example 8,000 holders with 5 rows fitting leave 7,995 for the count line, which stays
    // hidden when the rest is 0.
    const auto rest = static_cast<int>(total_ - shown);
    more_->setText(RowsThatFit::moreText(rest));
    more_->setVisible(rest > 0);
    // With no row laid out, the empty rows widget is hidden too.
    rows_->parentWidget()->setVisible(!lines_.empty());
}

void RightNowBlock::buildBadge(QVBoxLayout* stack) {
    // Calm shows a check mark on the calm colours; the other badge styles show a question mark on
    // the tile colours.
    const bool calm = now_->style == RightNow::Style::calm;
    auto* row = makeRow(10);
    stack->addLayout(row);
    row->addWidget(new SymbolView(
        {calm ? QStringLiteral("checkmark") : QStringLiteral("questionmark"), 13,
         calm ? Palette::calmSymbol : Palette::secondaryText, QSize(28, 28),
         SymbolView::Shape::circle, calm ? Palette::calmFill : Palette::tileFill, 0}));
    // The title and the optional subtitle stack 1 px apart beside the 28 px circle and take the
    // width it leaves.
    auto* texts = makeColumn(1);
    texts->addWidget((new TextLabel(QString::fromStdString(now_->title), 13, QFont::DemiBold,
                                    Palette::primaryText))
                         ->wrapping());
    if (now_->subtitle) {
        texts->addWidget((new TextLabel(QString::fromStdString(*now_->subtitle), 12, QFont::Normal,
                                        Palette::secondaryText))
                             ->wrapping());
    }
    row->addLayout(texts, 1);
}

}  // namespace Dormiscope

#include "Dormiscope/menu/RightNowBlock.h"

#include "Dormiscope/views/Chip.h"
#include "Dormiscope/views/Layouts.h"
#include "Dormiscope/views/NameDetailLine.h"
#include "Dormiscope/views/SymbolView.h"
#include "Dormiscope/views/TextLabel.h"

namespace Dormiscope {

using DormiscopeCore::RightNow;

namespace {

constexpr int rowSpacing = 9;

}  // namespace

RightNowBlock::RightNowBlock(const RightNow& now, QWidget* parent) : QWidget(parent), now_(now) {
    setLayout(makeColumn(0, {10, 10, 10, 8}));
    build();
}

void RightNowBlock::setNow(const RightNow& now) {
    if (now == now_) return;
    const bool keepsItsLook =
        now.style == RightNow::Style::keptAwake && now_.style == RightNow::Style::keptAwake;
    now_ = now;
    if (keepsItsLook) {
        fillKeptAwake();
    } else {
        build();
    }
}

void RightNowBlock::build() {
    auto* stack = static_cast<QVBoxLayout*>(layout());
    clearLayout(stack);
    title_ = nullptr;
    header_ = nullptr;
    chip_ = nullptr;
    rows_ = nullptr;
    lines_.clear();
    footnote_ = nullptr;
    if (now_.style == RightNow::Style::keptAwake) {
        buildKeptAwake(stack);
        fillKeptAwake();
    } else {
        buildBadge(stack);
    }
}

void RightNowBlock::buildKeptAwake(QVBoxLayout* stack) {
    auto* column = makeColumn(8);
    stack->addLayout(column);

    // The title takes the free width itself, so it wraps only when the chip leaves it too little.
    header_ = makeRow(-1);
    title_ = (new TextLabel(QString(), 13, QFont::DemiBold, Palette::primaryText))->wrapping();
    header_->addWidget(title_, 1);
    column->addLayout(header_);

    auto* rows = new QWidget;
    rows_ = makeColumn(6);
    rows->setLayout(rows_);
    column->addWidget(rows);

    footnote_ = (new TextLabel(QString(), 12, QFont::Normal, Palette::secondaryText))->wrapping();
    column->addWidget(footnote_);
}

void RightNowBlock::fillKeptAwake() {
    title_->setText(QString::fromStdString(now_.title));
    if (now_.chip) {
        if (chip_ == nullptr) {
            chip_ = new Chip;
            header_->addWidget(chip_, 0, Qt::AlignVCenter);
        }
        chip_->setText(QString::fromStdString(*now_.chip));
    } else {
        delete chip_;
        chip_ = nullptr;
    }

    while (lines_.size() < now_.rows.size()) {
        auto* row = new QWidget;
        auto* layout = makeRow(rowSpacing);
        row->setLayout(layout);
        layout->addWidget(
            new SymbolView({QStringLiteral("terminal"), 11, Palette::secondaryText, QSize(22, 22),
                            SymbolView::Shape::tile, Palette::tileFill, 6}));
        // The flexible space between the texts has the row's spacing on either side.
        auto* line = new NameDetailLine(
            new TextLabel(QString(), 13, QFont::Normal, Palette::primaryText),
            new TextLabel(QString(), 12, QFont::Normal, Palette::secondaryText), 2 * rowSpacing);
        layout->addWidget(line, 1);
        rows_->addWidget(row);
        lines_.push_back(line);
    }
    while (lines_.size() > now_.rows.size()) {
        delete lines_.back()->parentWidget();
        lines_.pop_back();
    }
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        lines_[i]->setTexts(QString::fromStdString(now_.rows[i].name),
                            QString::fromStdString(now_.rows[i].detail));
    }

    rows_->parentWidget()->setVisible(!lines_.empty());
    footnote_->setText(QString::fromStdString(now_.footnote.value_or(std::string())));
    footnote_->setVisible(now_.footnote.has_value());
}

void RightNowBlock::buildBadge(QVBoxLayout* stack) {
    const bool calm = now_.style == RightNow::Style::calm;
    auto* row = makeRow(10);
    stack->addLayout(row);
    row->addWidget(new SymbolView(
        {calm ? QStringLiteral("checkmark") : QStringLiteral("questionmark"), 13,
         calm ? Palette::calmSymbol : Palette::secondaryText, QSize(28, 28),
         SymbolView::Shape::circle, calm ? Palette::calmFill : Palette::tileFill, 0}));
    auto* texts = makeColumn(1);
    texts->addWidget((new TextLabel(QString::fromStdString(now_.title), 13, QFont::DemiBold,
                                    Palette::primaryText))
                         ->wrapping());
    if (now_.subtitle) {
        texts->addWidget((new TextLabel(QString::fromStdString(*now_.subtitle), 12, QFont::Normal,
                                        Palette::secondaryText))
                             ->wrapping());
    }
    row->addLayout(texts, 1);
}

}  // namespace Dormiscope

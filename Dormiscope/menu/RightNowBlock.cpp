#include "Dormiscope/menu/RightNowBlock.h"

#include "Dormiscope/views/Chip.h"
#include "Dormiscope/views/Layouts.h"
#include "Dormiscope/views/SymbolView.h"
#include "Dormiscope/views/TextLabel.h"

namespace Dormiscope {

using DormiscopeCore::RightNow;

RightNowBlock::RightNowBlock(const RightNow& now, QWidget* parent) : QWidget(parent), now_(now) {
    setLayout(makeColumn(0, {10, 10, 10, 8}));
    build();
}

void RightNowBlock::setNow(const RightNow& now) {
    if (now == now_) return;
    now_ = now;
    build();
}

void RightNowBlock::build() {
    auto* stack = static_cast<QVBoxLayout*>(layout());
    clearLayout(stack);
    if (now_.style == RightNow::Style::keptAwake) {
        buildKeptAwake(stack);
    } else {
        buildBadge(stack);
    }
}

void RightNowBlock::buildKeptAwake(QVBoxLayout* stack) {
    auto* column = makeColumn(8);
    stack->addLayout(column);

    // The title takes the free width itself, so it wraps only when the chip leaves it too little.
    auto* header = makeRow(-1);
    header->addWidget((new TextLabel(QString::fromStdString(now_.title), 13, QFont::DemiBold,
                                     Palette::primaryText))
                          ->wrapping(),
                      1);
    if (now_.chip) {
        header->addWidget(new Chip(QString::fromStdString(*now_.chip)), 0, Qt::AlignVCenter);
    }
    column->addLayout(header);

    if (!now_.rows.empty()) {
        auto* rows = makeColumn(6);
        for (const auto& entry : now_.rows) {
            auto* row = makeRow(9);
            row->addWidget(
                new SymbolView({QStringLiteral("terminal"), 11, Palette::secondaryText,
                                QSize(22, 22), SymbolView::Shape::tile, Palette::tileFill, 6}));
            row->addWidget(new TextLabel(QString::fromStdString(entry.name), 13, QFont::Normal,
                                         Palette::primaryText));
            addFlexibleSpace(row);
            row->addWidget(new TextLabel(QString::fromStdString(entry.detail), 12, QFont::Normal,
                                         Palette::secondaryText));
            rows->addLayout(row);
        }
        column->addLayout(rows);
    }

    if (now_.footnote) {
        auto* footnote = new TextLabel(QString::fromStdString(*now_.footnote), 12, QFont::Normal,
                                       Palette::secondaryText);
        footnote->setWordWrap(true);
        column->addWidget(footnote);
    }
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
        auto* subtitle = new TextLabel(QString::fromStdString(*now_.subtitle), 12, QFont::Normal,
                                       Palette::secondaryText);
        subtitle->setWordWrap(true);
        texts->addWidget(subtitle);
    }
    row->addLayout(texts, 1);
}

}  // namespace Dormiscope

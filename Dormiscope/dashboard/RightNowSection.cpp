#include "Dormiscope/dashboard/RightNowSection.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QVBoxLayout>

#include "Dormiscope/dashboard/CopyMenu.h"
#include "Dormiscope/views/Chip.h"
#include "Dormiscope/views/NameDetailLine.h"
#include "Dormiscope/views/TextLabel.h"

namespace Dormiscope {

using DormiscopeCore::RightNow;

namespace {

QLabel* text(const std::string& text, QWidget* parent, int size, QFont::Weight weight,
             const AdaptiveColor& color) {
    return (new TextLabel(QString::fromStdString(text), size, weight, color, parent))->wrapping();
}

/// One live holder: its name and, at the far end, its detail, each on one line; the whole row
/// opens its copy menu.
class LiveRow : public NameDetailLine {
public:
    LiveRow(RightNow::Row row, QWidget* parent)
        : NameDetailLine(new TextLabel(QString(), 13, QFont::Normal, Palette::primaryText),
                         new TextLabel(QString(), 13, QFont::Normal, Palette::secondaryText),
                         // A flexible space with the default spacing on either side.
                         2 * parent->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing),
                         parent),
          row_(std::move(row)) {
        setTexts(QString::fromStdString(row_.name), QString::fromStdString(row_.detail));
    }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override {
        auto menu = RightNowSection::copyMenu(row_);
        if (!menu->isEmpty()) menu->exec(event->globalPos());
    }

private:
    RightNow::Row row_;
};

}  // namespace

RightNowSection::RightNowSection(QWidget* parent) : Card(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 16);
}

std::unique_ptr<QMenu> RightNowSection::copyMenu(const RightNow::Row& row) {
    auto menu = std::make_unique<QMenu>();
    for (const auto& item : row.copySources) copyButton(*menu, item);
    if (!row.copySources.empty() && row.copyName) menu->addSeparator();
    if (row.copyName) copyButton(*menu, *row.copyName);
    return menu;
}

void RightNowSection::setNow(const RightNow& now) {
    if (now_ == now) return;
    now_ = now;
    // The card is small and changes rarely: its content is built afresh.
    delete body_;
    body_ = new QWidget(this);
    layout()->addWidget(body_);
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->addWidget(
        text(tr("Right now").toStdString(), body_, 14, QFont::DemiBold, Palette::primaryText), 0,
        Qt::AlignBaseline);
    header->addStretch(1);
    if (now.chip) header->addWidget(new Chip(QString::fromStdString(*now.chip), body_));
    column->addLayout(header);

    if (now.style == RightNow::Style::keptAwake) {
        for (const auto& row : now.rows) column->addWidget(new LiveRow(row, body_));
        if (now.footnote) {
            column->addWidget(
                text(*now.footnote, body_, 12, QFont::Normal, Palette::secondaryText));
        }
    } else {
        column->addWidget(text(now.title, body_, 13, QFont::Normal, Palette::primaryText));
        if (now.subtitle) {
            column->addWidget(
                text(*now.subtitle, body_, 12, QFont::Normal, Palette::secondaryText));
        }
    }
}

}  // namespace Dormiscope

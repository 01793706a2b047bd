/*
 * Builds one row of the dashboard's checks. look picks the tile's symbol and colours from the
 * check's kind, and the constructor lays the tile beside a column of texts. The detail and the
 * settings link are added only when the check carries them.
 */
#include "Dormiscope/dashboard/CheckRow.h"

#include <functional>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Dormiscope/platform/Workspace.h"
#include "Dormiscope/views/EnergySettingsLink.h"
#include "Dormiscope/views/SymbolView.h"
#include "Dormiscope/views/TextLabel.h"

namespace Dormiscope {

using DormiscopeCore::DashboardLines;

namespace {

constexpr int tileSize = 22;
constexpr int symbolSize = 11;

SymbolView::Look look(DashboardLines::Check::Kind kind) {
    using Kind = DashboardLines::Check::Kind;
    auto tile = [](const char* symbol, const AdaptiveColor& color, const AdaptiveColor& fill) {
        return SymbolView::Look{
            QString::fromLatin1(symbol), symbolSize, color, QSize(tileSize, tileSize),
            SymbolView::Shape::circle,   fill,       0};
    };
    // never gets a warning symbol on the chip fill, while hot and powerNap share the note colours.
    // none, and any value outside the enumerators, falls through to the calm checkmark.
    switch (kind) {
        case Kind::never:
            return tile("exclamationmark.triangle", Palette::warningSymbol, Palette::chipFill);
        case Kind::hot:
            return tile("thermometer.high", Palette::noteSymbol, Palette::noteFill);
        case Kind::powerNap:
            return tile("moon.zzz", Palette::noteSymbol, Palette::noteFill);
        case Kind::none:
            break;
    }
    return tile("checkmark", Palette::calmSymbol, Palette::calmFill);
}

}  // namespace

CheckRow::CheckRow(const DashboardLines::Check& check, Workspace& workspace, QWidget* parent)
    : QWidget(parent) {
    using Kind = DashboardLines::Check::Kind;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // Aligned to the top, so the tile stays beside the title's first line when the texts wrap.
    row->addWidget(new SymbolView(look(check.kind), this), 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget((new TextLabel(QString::fromStdString(check.title), 13,
                                    check.kind == Kind::none ? QFont::Normal : QFont::DemiBold,
                                    Palette::primaryText, this))
                         ->wrapping());
    if (!check.detail.empty()) {
        texts->addWidget((new TextLabel(QString::fromStdString(check.detail), 12, QFont::Normal,
                                        Palette::secondaryText, this))
                             ->wrapping());
    }
    if (check.link) {
        texts->addWidget(
            new EnergySettingsLink(QString::fromStdString(check.link->url),
                                   QString::fromStdString(check.link->title),
                                   std::bind_front(&Workspace::openSettings, &workspace), this),
            0, Qt::AlignLeft);
    }
    // Stretch 1 gives the texts all the width the tile leaves.
    row->addLayout(texts, 1);
}

}  // namespace Dormiscope

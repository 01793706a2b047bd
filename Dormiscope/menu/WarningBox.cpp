/*
 * Shows a "never sleeps" warning as a symbol beside a column of title, body and settings link,
 * over a rounded tinted box painted behind them. `build` discards the row's children and recreates
 * them from `warning_`. It runs once in the constructor and again only when `setWarning` receives
 * a different warning. The link opens its URL through the shared `Workspace`, which is held by
 * reference.
 */
#include "Dormiscope/menu/WarningBox.h"

#include <functional>

#include <QPainter>

#include "Dormiscope/platform/Workspace.h"
#include "Dormiscope/views/EnergySettingsLink.h"
#include "Dormiscope/views/Layouts.h"
#include "Dormiscope/views/SymbolView.h"
#include "Dormiscope/views/TextLabel.h"

namespace Dormiscope {

namespace {

// The box is inset 4 left and right and 2 top and bottom; its content is padded 10 inside it.
const QMargins boxInset(4, 2, 4, 2);
constexpr int padding = 10;
constexpr qreal cornerRadius = 8;

}  // namespace

WarningBox::WarningBox(const DormiscopeCore::NeverWarning& warning, Workspace& workspace,
                       QWidget* parent)
    : QWidget(parent), warning_(warning), workspace_(workspace) {
    // The content margins add the padding to the box inset, 14 left and right and 12 top and
    // bottom, so the content sits 10 inside the painted box.
    setLayout(makeRow(10, boxInset + QMargins(padding, padding, padding, padding)));
    build();
}

void WarningBox::setWarning(const DormiscopeCore::NeverWarning& warning) {
    // An equal warning keeps the existing children, avoiding a needless teardown and rebuild.
    if (warning == warning_) return;
    warning_ = warning;
    build();
}

QRectF WarningBox::boxRect() const {
    return QRectF(rect().marginsRemoved(boxInset));
}

void WarningBox::build() {
    // This cast relies on the layout set in the constructor being the row; replacing that layout
    // elsewhere would break it.
    auto* row = static_cast<QHBoxLayout*>(layout());
    clearLayout(row);

    auto* symbol = new SymbolView(
        {QStringLiteral("exclamationmark.triangle"), 14, Palette::warningSymbol, QSize(16, 16)});
    symbol->setAccessibleName(tr("Warning"));
    // One point of extra room above the triangle lines it up with the title.
    auto* symbolColumn = makeColumn(0, {0, 1, 0, 0});
    symbolColumn->addWidget(symbol);
    // The stretch below keeps the symbol at the top when the texts wrap to several lines.
    symbolColumn->addStretch();
    row->addLayout(symbolColumn);

    auto* texts = makeColumn(3);
    texts->addWidget((new TextLabel(QString::fromStdString(warning_.title), 13, QFont::DemiBold,
                                    Palette::warningTitleText))
                         ->wrapping());
    texts->addWidget((new TextLabel(QString::fromStdString(warning_.menuBody), 12, QFont::Normal,
                                    Palette::warningBodyText))
                         ->wrapping());
    // The link's callback captures `workspace_` by address, so the workspace must outlive the link
    // as well as the box.
    texts->addWidget(new EnergySettingsLink(QString::fromStdString(warning_.settingsURL()),
                                            QString::fromStdString(warning_.linkTitle),
                                            std::bind_front(&Workspace::openSettings, &workspace_)),
                     0, Qt::AlignLeft);
    // Stretch factor 1 gives the texts all the width the symbol does not use, which is where the
    // wrapping labels need it.
    row->addLayout(texts, 1);
}

void WarningBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::warningFill.resolve());
    // For example, a 300×100 widget gets a box at (4, 2) of 292×96, with no outline drawn.
    painter.drawRoundedRect(boxRect(), cornerRadius, cornerRadius);
}

}  // namespace Dormiscope

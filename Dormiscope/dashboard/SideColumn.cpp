/*
 * A scroll area holding a vertical column of two cards, a checks card with one CheckRow per check
 * and a RightNowSection, followed by a stretch. setLines forwards the right-now data on every call
 * and rebuilds the check rows only when the checks differ. The overlay scroll bars are installed
 * only after the content widget is in place.
 */
#include "Dormiscope/dashboard/SideColumn.h"

#include <QLabel>
#include <QVBoxLayout>

#include "Dormiscope/dashboard/Card.h"
#include "Dormiscope/dashboard/CheckRow.h"
#include "Dormiscope/dashboard/OverlayScrollers.h"
#include "Dormiscope/dashboard/RightNowSection.h"
#include "Dormiscope/views/TextLabel.h"

namespace Dormiscope {

SideColumn::SideColumn(Workspace& workspace, QWidget* parent)
    : QScrollArea(parent), workspace_(workspace) {
    setFrameShape(QFrame::NoFrame);
    // A resizable widget tracks the viewport's width, and with the horizontal bar off, the column
    // only scrolls vertically.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport and the content are both left unfilled, so the window's own background shows
    // behind the cards.
    viewport()->setAutoFillBackground(false);
    // Its links take the focus, and it scrolls to the one reached; the column itself is no stop
    // of the keyboard.
    setFocusPolicy(Qt::NoFocus);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    checksCard_ = new Card(content);
    checksLayout_ = new QVBoxLayout(checksCard_);
    checksLayout_->setContentsMargins(18, 16, 18, 16);
    checksLayout_->setSpacing(12);
    checksLayout_->addWidget((new TextLabel(tr("Things to check"), 14, QFont::DemiBold,
                                            Palette::primaryText, checksCard_))
                                 ->wrapping());
    column->addWidget(checksCard_);

    rightNow_ = new RightNowSection(content);
    column->addWidget(rightNow_);
    // The stretch keeps the cards at the top when the view is taller than they are.
    column->addStretch(1);
    setWidget(content);
    content->setAutoFillBackground(false);
    OverlayScrollers::install(this);
}

void SideColumn::setLines(const DormiscopeCore::DashboardLines& lines) {
    // The right-now card is updated before the early return, so it refreshes even when the checks
    // are unchanged.
    rightNow_->setNow(lines.rightNow);
    if (lines.checks == checks_) return;
    checks_ = lines.checks;
    // The title stays; the rows after it are built afresh.
    while (checksLayout_->count() > 1) {
        auto* item = checksLayout_->takeAt(1);
        // Deleting a layout item does not delete its widget, so the widget is deleted explicitly
        // first.
        delete item->widget();
        delete item;
    }
    for (const auto& check : checks_) {
        checksLayout_->addWidget(new CheckRow(check, workspace_, checksCard_));
    }
}

}  // namespace Dormiscope

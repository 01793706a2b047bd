/*
 * Lays out the dashboard's content and switches it between two forms. setLines shows the header
 * and the timeline card when the lines hold a day, and the status as a large title otherwise. It
 * passes every update on to the side column, whose width it fixes or frees to match.
 */
#include "Dormiscope/dashboard/DashboardView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "Dormiscope/dashboard/Header.h"
#include "Dormiscope/dashboard/LargeTitleFont.h"
#include "Dormiscope/dashboard/SideColumn.h"
#include "Dormiscope/dashboard/TimelineCard.h"
#include "Dormiscope/views/TextLabel.h"

namespace Dormiscope {

DashboardView::DashboardView(Workspace& workspace, QWidget* parent)
    : QWidget(parent),
      header_(new Header(this)),
      largeTitle_(
          (new TextLabel(QString(), 26, QFont::Bold, Palette::primaryText, this))->wrapping()),
      statusReason_((new TextLabel(QString(), 13, QFont::Normal, Palette::secondaryText, this))
                        ->wrapping()
                        ->selectable()),
      card_(new TimelineCard(columnWidths, this)),
      side_(new SideColumn(workspace, this)) {
    setMinimumSize(minimumContentSize);
    largeTitle_->setFont(largeTitleFont());

    auto* content = new QVBoxLayout(this);
    content->setContentsMargins(24, 20, 24, 24);
    content->setSpacing(16);
    content->addWidget(header_);
    auto* title = new QVBoxLayout;
    title->setSpacing(6);
    title->addWidget(largeTitle_);
    title->addWidget(statusReason_);
    content->addLayout(title);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(card_, 1);
    row->addWidget(side_);
    content->addLayout(row, 1);
}

void DashboardView::setLines(const DormiscopeCore::DashboardLines& lines) {
    const bool hasDay = lines.day.has_value();
    header_->setVisible(hasDay);
    card_->setVisible(hasDay);
    largeTitle_->setVisible(!hasDay);
    if (hasDay) {
        header_->setDay(*lines.day);
        card_->setDay(*lines.day);
        // setFixedWidth sets both the minimum and the maximum, which is why the no-day branch has
        // to reset both.
        side_->setFixedWidth(sideColumnWidth);
    } else {
        largeTitle_->setText(QString::fromStdString(lines.status));
        // Without a day the column takes the whole width of the content.
        side_->setMinimumWidth(0);
        side_->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    // With a day on screen the toolbar's status tells why a read failed, in its tooltip.
    const bool showsReason = !hasDay && lines.statusReason;
    statusReason_->setText(showsReason ? QString::fromStdString(*lines.statusReason) : QString());
    statusReason_->setVisible(showsReason);
    side_->setLines(lines);
}

void DashboardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Each paint covers the whole widget with the window colour, under its children.
    painter.fillRect(rect(), Palette::windowFill.resolve());
}

}  // namespace Dormiscope

#include "Dormiscope/dashboard/HolderRow.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QToolTip>

#include "Dormiscope/dashboard/CopyMenu.h"
#include "Dormiscope/dashboard/LaneBar.h"
#include "Dormiscope/dashboard/TextLine.h"
#include "Dormiscope/views/Fonts.h"
#include "Dormiscope/views/Palette.h"

namespace Dormiscope {

using DormiscopeCore::DashboardLines;
using DormiscopeCore::DayStrip;

namespace {

constexpr int inset = 7;
constexpr int nameSize = 13;
constexpr int sourcesSize = 11;
constexpr int shareSize = 12;
constexpr int numberSize = 13;
constexpr int nameSpacing = 1;

int nameCellHeight() {
    return QFontMetrics(appFont(nameSize)).height() + nameSpacing +
           QFontMetrics(appFont(sourcesSize)).height();
}

}  // namespace

HolderRow::HolderRow(ColumnWidths widths, QWidget* parent)
    : QWidget(parent), widths_(widths), lane_(new LaneBar(this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The row's name is what an assistive reader announces for the whole row.
    setFocusPolicy(Qt::NoFocus);
}

void HolderRow::setRow(const DashboardLines::Row& row, const std::vector<DayStrip::Span>& shading) {
    lane_->setLane(row.lane, shading, row.emphasized);
    if (row == row_) return;
    row_ = row;
    share_ = shareText(row.percent);
    holds_ = holdsText(row.holds);
    setAccessibleName(QString::fromStdString(row.name));
    update();
}

QString HolderRow::shareText(std::int64_t percent) {
    return tr("%lld%").replace(QStringLiteral("%lld"),
                               QLocale().toString(static_cast<qlonglong>(percent)));
}

QString HolderRow::holdsText(std::int64_t holds) {
    return QLocale().toString(static_cast<qlonglong>(holds));
}

std::unique_ptr<QMenu> HolderRow::copyMenu() const {
    auto menu = std::make_unique<QMenu>();
    for (const auto& item : row_.copySources) copyButton(*menu, item);
    menu->addSeparator();
    if (row_.copyName) copyButton(*menu, *row_.copyName);
    copyButton(*menu, row_.copyRow);
    return menu;
}

QSize HolderRow::sizeHint() const {
    return {600, inset + std::max(nameCellHeight(), LaneBar::laneHeight) + inset};
}

QSize HolderRow::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

QRectF HolderRow::nameRect() const {
    return {0, static_cast<double>(inset), widths_.label,
            static_cast<double>(height() - 2 * inset)};
}

bool HolderRow::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (nameRect().contains(help->pos()) && !row_.fullSources.empty()) {
            QToolTip::showText(help->globalPos(), QString::fromStdString(row_.fullSources), this,
                               nameRect().toRect());
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void HolderRow::resizeEvent(QResizeEvent*) {
    const double laneX = widths_.label + ColumnWidths::columnSpacing;
    const double laneWidth =
        std::max(width() - laneX - ColumnWidths::columnSpacing - widths_.numbers(), 0.0);
    lane_->setGeometry(
        QRectF(laneX, (height() - LaneBar::laneHeight) / 2.0, laneWidth, LaneBar::laneHeight)
            .toRect());
}

void HolderRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF cell = nameRect();
    const QFont nameFont = appFont(nameSize);
    const QFont sourcesFont = appFont(sourcesSize);
    const double nameHeight = QFontMetrics(nameFont).height();
    const double y = cell.top() + (cell.height() - nameCellHeight()) / 2;
    drawTextLine(painter, QString::fromStdString(row_.name), nameFont,
                 Palette::primaryText.resolve(), QRectF(0, y, cell.width(), nameHeight));
    drawTextLine(
        painter, QString::fromStdString(row_.sources), sourcesFont,
        Palette::secondaryText.resolve(),
        QRectF(0, y + nameHeight + nameSpacing, cell.width(), QFontMetrics(sourcesFont).height()));

    // The number columns, right to left: holds, time, share.
    double right = width();
    auto column = [&](double columnWidth, const QString& text, int size, const QColor& color) {
        drawTextLine(painter, text, appFont(size), color,
                     QRectF(right - columnWidth, 0, columnWidth, height()), Qt::AlignRight);
        right -= columnWidth + ColumnWidths::numberSpacing;
    };
    column(widths_.holds, holds_, numberSize, Palette::secondaryText.resolve());
    column(widths_.time, QString::fromStdString(row_.time), numberSize,
           Palette::primaryText.resolve());
    column(widths_.percent, share_, shareSize, Palette::primaryText.resolve());
}

void HolderRow::contextMenuEvent(QContextMenuEvent* event) {
    copyMenu()->exec(event->globalPos());
}

}  // namespace Dormiscope

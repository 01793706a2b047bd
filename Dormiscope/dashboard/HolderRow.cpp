/*
 * Paints one holder row itself; the LaneBar is its only child widget. `layoutTexts` fits five text
 * lines into the name cell and three right-aligned number columns, and `paintEvent` draws them.
 * `placeLane` fits the lane into the gap between the name cell and the numbers. A resize, new
 * widths, new row data or an application font change lays the row out again. Tooltips and the copy
 * menu read these laid-out texts and the stored row.
 */
#include "Dormiscope/dashboard/HolderRow.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLocale>
#include <QMenu>
#include <QPainter>

#include "Dormiscope/dashboard/CopyMenu.h"
#include "Dormiscope/dashboard/LaneBar.h"
#include "Dormiscope/views/Fonts.h"
#include "Dormiscope/views/Palette.h"
#include "Dormiscope/views/TextLine.h"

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

// The two-line name cell's height: the name line, a 1-pixel gap, then the sources line, each at
// its own font's height.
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
    // The lane is updated before the equality check because the shading can change while the row
    // data stays equal; an equal row skips relayout and repaint.
    if (row == row_) return;
    row_ = row;
    setAccessibleName(QString::fromStdString(row.name));
    layoutTexts();
    update();
}

QString HolderRow::shareText(std::int64_t percent) {
    // The translatable pattern keeps "%lld" as a placeholder, replaced by hand with the locale's
    // number, so a translation can move the percent sign. Untranslated, 42 becomes "42%".
    return tr("%lld%").replace(QStringLiteral("%lld"),
                               QLocale().toString(static_cast<qlonglong>(percent)));
}

QString HolderRow::holdsText(std::int64_t holds) {
    return QLocale().toString(static_cast<qlonglong>(holds));
}

int HolderRow::holdsTextWidth(std::int64_t holds) {
    // Whole pixels, as the column's line measures before it cuts a text.
    return QFontMetrics(appFont(numberSize)).horizontalAdvance(holdsText(holds));
}

void HolderRow::setWidths(ColumnWidths widths) {
    if (widths == widths_) return;
    widths_ = widths;
    placeLane();
    layoutTexts();
    update();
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
    // The width of 600 is only a preference; the height is the taller of the name cell and the
    // lane, plus 7 pixels above and below.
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
        QString tip;
        QRectF area;
        // The name cell gives the full sources. The number columns are tested after it, and a
        // column gives a tip only when its text was cut, so such a column's tip replaces the
        // name's.
        if (nameRect().contains(help->pos())) {
            tip = QString::fromStdString(row_.fullSources);
            area = nameRect();
        }
        for (const Text number : {share, time, holds}) {
            const TextLine& line = texts_[number];
            // Each number column is hit-tested over the row's full height, not only its text
            // line's box.
            const QRectF column(line.frame().left(), 0, line.frame().width(), height());
            if (column.contains(help->pos()) && line.isElided()) {
                tip = line.text();
                area = column;
            }
        }
        answerToolTip(*this, *help, tip, area.toRect());
        // The tooltip event is consumed here even when no tip was found.
        return true;
    }
    return QWidget::event(event);
}

void HolderRow::resizeEvent(QResizeEvent*) {
    placeLane();
    layoutTexts();
}

void HolderRow::placeLane() {
    // The lane starts one column spacing past the name cell and ends one spacing before the number
    // columns; on a row too narrow for that, its width is clamped to zero.
    const double laneX = widths_.label + ColumnWidths::columnSpacing;
    const double laneWidth =
        std::max(width() - laneX - ColumnWidths::columnSpacing - widths_.numbers(), 0.0);
    lane_->setGeometry(
        QRectF(laneX, (height() - LaneBar::laneHeight) / 2.0, laneWidth, LaneBar::laneHeight)
            .toRect());
}

void HolderRow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ApplicationFontChange) layoutTexts();
}

void HolderRow::layoutTexts() {
    const QRectF cell = nameRect();
    const QFont nameFont = appFont(nameSize);
    const QFont sourcesFont = appFont(sourcesSize);
    const double nameHeight = QFontMetrics(nameFont).height();
    // Centres the name and sources block vertically within the name cell.
    const double y = cell.top() + (cell.height() - nameCellHeight()) / 2;
    texts_[name].set(QString::fromStdString(row_.name), nameFont,
                     QRectF(0, y, cell.width(), nameHeight));
    texts_[sources].set(
        QString::fromStdString(row_.sources), sourcesFont,
        QRectF(0, y + nameHeight + nameSpacing, cell.width(), QFontMetrics(sourcesFont).height()));

    // The number columns, right to left: holds, time, share.
    double right = width();
    // Each column ends at the current right edge, and the edge then moves left by that column's
    // width plus the number spacing. So holds ends at the row's right edge, time ends one spacing
    // left of holds, and share ends one spacing left of time.
    auto column = [&](Text which, double columnWidth, const QString& text, int size) {
        texts_[which].set(text, appFont(size),
                          QRectF(right - columnWidth, 0, columnWidth, height()), Qt::AlignRight);
        right -= columnWidth + ColumnWidths::numberSpacing;
    };
    column(holds, widths_.holds, holdsText(row_.holds), numberSize);
    column(time, widths_.time, QString::fromStdString(row_.time), numberSize);
    column(share, widths_.percent, shareText(row_.percent), shareSize);
}

void HolderRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor primary = Palette::primaryText.resolve();
    const QColor secondary = Palette::secondaryText.resolve();
    texts_[name].draw(painter, primary);
    texts_[sources].draw(painter, secondary);
    texts_[share].draw(painter, primary);
    texts_[time].draw(painter, primary);
    texts_[holds].draw(painter, secondary);
}

void HolderRow::contextMenuEvent(QContextMenuEvent* event) {
    // The menu is made fresh on each right-click and destroyed when `exec` returns, because the
    // `unique_ptr` holding it is a temporary.
    copyMenu()->exec(event->globalPos());
}

}  // namespace Dormiscope

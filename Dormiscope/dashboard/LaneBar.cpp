/*
 * Draws one lane as a cached picture. setLane stores the spans, the shading and the emphasis, and
 * drops the cache only when one of them differs. paintEvent replays the cache, or calls draw to
 * record it again. draw paints a rounded track, then full-height shading rectangles, then rounded
 * span bars in the colour that emphasized_ selects. Span ends are multiplied by the widget's
 * current width, so the same spans fill whatever width the lane is given.
 */
#include "Dormiscope/dashboard/LaneBar.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>

#include "Dormiscope/views/Palette.h"

namespace Dormiscope {

using DormiscopeCore::DayStrip;

LaneBar::LaneBar(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LaneBar::setLane(std::vector<DayStrip::Span> spans, std::vector<DayStrip::Span> shading,
                      bool emphasized) {
    // Equal input returns early, so a refresh with the same lane keeps the cached picture and
    // schedules no repaint.
    if (spans == spans_ && shading == shading_ && emphasized == emphasized_) return;
    spans_ = std::move(spans);
    shading_ = std::move(shading);
    emphasized_ = emphasized;
    // The cached picture still shows the old spans; it must be invalidated before update() so that
    // the next paint records afresh.
    picture_.invalidate();
    update();
}

QColor LaneBar::color() const {
    return emphasized_ ? Palette::strongLaneFill.resolve() : Palette::laneFill.resolve();
}

QRectF LaneBar::shadeRect(DayStrip::Span span, double width) {
    // A span whose end lies before its start is clamped to zero width rather than given a negative
    // width.
    return {span.from * width, 0, std::max((span.to - span.from) * width, 0.0),
            static_cast<double>(laneHeight)};
}

QRectF LaneBar::spanBar(DayStrip::Span span, double width) {
    // For example, a span from 0.25 to 0.25 in a lane 200 wide gives x 50, width max(0, 2) = 2,
    // and y (22 - 12) / 2 = 5, so the bar is centred in the lane.
    return {span.from * width, (laneHeight - barHeight) / 2,
            std::max((span.to - span.from) * width, minimumBarWidth), barHeight};
}

QSize LaneBar::sizeHint() const {
    return {200, laneHeight};
}

QSize LaneBar::minimumSizeHint() const {
    return {0, laneHeight};
}

void LaneBar::paintEvent(QPaintEvent*) {
    picture_.draw(*this, [this](QPainter& painter) { draw(painter); });
}

void LaneBar::draw(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    const double width = this->width();
    QPainterPath lane;
    lane.addRoundedRect(QRectF(0, 0, width, laneHeight), radius, radius);
    // Clipping to the rounded lane trims shading and bars that reach either end to the lane's
    // rounded corners.
    painter.setClipPath(lane);
    painter.fillRect(QRectF(0, 0, width, laneHeight), Palette::laneTrackFill.resolve());
    const QColor shade = Palette::darkWakeShadeFill.resolve();
    for (const auto& span : shading_) painter.fillRect(shadeRect(span, width), shade);
    // With no pen, the bars are filled shapes only, and no outline widens them past the rectangles
    // spanBar computes.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color());
    for (const auto& span : spans_)
        painter.drawRoundedRect(spanBar(span, width), barRadius, barRadius);
}

}  // namespace Dormiscope

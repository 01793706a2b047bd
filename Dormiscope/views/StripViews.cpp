/*
 * Paints the 24-hour bar and lays out its clock labels. Span positions are fractions of the bar's
 * width, so they scale with the widget. StateStrip paints night bands, then the clipped state
 * segments, then an inner stroke, recording the result in a cached picture. TickRow rebuilds its
 * labels only when the ticks change.
 */
#include "Dormiscope/views/StripViews.h"

#include <cmath>

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "Dormiscope/views/Layouts.h"
#include "Dormiscope/views/TextLabel.h"

namespace Dormiscope {

using DormiscopeCore::DayStrip;
using DormiscopeCore::PowerState;

StateStrip::StateStrip(qreal height, qreal radius, qreal overhang, QWidget* parent)
    : QWidget(parent), height_(height), radius_(radius), overhang_(overhang) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(tr("Timeline of the last 24 hours"));
}

void StateStrip::setStrip(const DayStrip& strip) {
    // An equal strip returns early, keeping the cached picture and skipping a repaint.
    if (strip == strip_) return;
    strip_ = strip;
    // The picture is dropped before update(), so the next paint draws the new strip instead of the
    // old recording.
    picture_.invalidate();
    update();
}

QRectF StateStrip::barRect(qreal width) const {
    // The bar starts overhang_ below the top, leaving room above it for the night bands.
    return {0, overhang_, width, height_};
}

QRectF StateStrip::spanRect(const DayStrip::Span& span, const QRectF& bar) {
    // from and to are fractions of the bar: from 0.25 to 0.5 on a bar 240 wide gives x 60 and
    // width 60.
    return {bar.left() + bar.width() * span.from, bar.top(), bar.width() * (span.to - span.from),
            bar.height()};
}

std::vector<QRectF> StateStrip::nightBandRects(const DayStrip& strip, const QRectF& bar,
                                               qreal overhang) {
    std::vector<QRectF> bands;
    bands.reserve(strip.night.size());
    for (const auto& span : strip.night) {
        // Each band grows by the overhang above and below the bar, reaching the widget's top and
        // bottom.
        bands.push_back(spanRect(span, bar).adjusted(0, -overhang, 0, overhang));
    }
    return bands;
}

const AdaptiveColor& StateStrip::fill(const std::optional<PowerState>& state) {
    if (!state) return Palette::noDataFill;
    switch (*state) {
        case PowerState::awake:
            return Palette::awakeFill;
        case PowerState::darkWake:
            return Palette::darkWakeFill;
        case PowerState::asleep:
            return Palette::asleepFill;
    }
    // A value outside the enum's named cases falls through the switch and is drawn as no data.
    return Palette::noDataFill;
}

QSize StateStrip::sizeHint() const {
    // Rounded up so the bands fit: a bar 12 tall with an overhang of 2.5 asks for 17.
    return {240, static_cast<int>(std::ceil(height_ + 2 * overhang_))};
}

QSize StateStrip::minimumSizeHint() const {
    // No minimum width, so the strip never forces its parent wider.
    return {0, sizeHint().height()};
}

void StateStrip::paintEvent(QPaintEvent*) {
    picture_.draw(*this, [this](QPainter& painter) { draw(painter); });
}

void StateStrip::draw(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF bar = barRect(width());

    // The night bands are painted first, so the bar covers them and only their ends above and
    // below stay visible.
    painter.setBrush(Palette::nightFill.resolve());
    for (const QRectF& band : nightBandRects(strip_, bar, overhang_)) {
        painter.drawRoundedRect(band, overhang_, overhang_);
    }

    QPainterPath outline;
    outline.addRoundedRect(bar, radius_, radius_);
    painter.save();
    // Clipping to the rounded outline gives the square segment fills the bar's rounded corners.
    painter.setClipPath(outline);
    // Time covered by no segment shows the no-data colour underneath.
    painter.fillRect(bar, Palette::noDataFill.resolve());
    for (const auto& segment : strip_.segments) {
        painter.fillRect(spanRect(segment.span, bar), fill(segment.state).resolve());
    }
    painter.restore();

    // A stroke inside the edge: a line of 0.5 centred a quarter inside the bar.
    constexpr qreal lineWidth = 0.5;
    // Inset by half the line width, so the stroke's outer edge lies on the bar's edge.
    const QRectF inner = bar.adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2);
    const qreal innerRadius = std::max<qreal>(0, radius_ - lineWidth / 2);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(
        QPen(Palette::stripStroke.resolve(), lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawRoundedRect(inner, innerRadius, innerRadius);
}

TickRow::TickRow(int size, QWidget* parent)
    : QWidget(parent), size_(size), layout_(new QHBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
}

void TickRow::setTicks(const std::vector<DayStrip::Tick>& ticks) {
    // An equal list still rebuilds while the layout holds no items.
    if (ticks == ticks_ && layout_->count() > 0) return;
    ticks_ = ticks;
    clearLayout(layout_);
    for (std::size_t i = 0; i < ticks_.size(); ++i) {
        const auto& tick = ticks_[i];
        auto* label = new TextLabel(QString::fromStdString(tick.label), size_,
                                    tick.isNow ? QFont::DemiBold : QFont::Normal,
                                    tick.isNow ? Palette::primaryText : Palette::secondaryText);
        layout_->addWidget(label, 0, Qt::AlignVCenter);
        // Spacers go only between labels, so the first and last labels touch the edges.
        if (i + 1 < ticks_.size()) {
            addFlexibleSpace(layout_, 8);
        }
    }
}

QList<TextLabel*> TickRow::labels() const {
    // Only direct children are searched; the spacers are layout items, not widgets, so the result
    // holds just the tick labels.
    return findChildren<TextLabel*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace Dormiscope

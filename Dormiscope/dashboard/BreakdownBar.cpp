/*
 * Lays out and paints the day's breakdown bar. setParts stores the parts and asks for a repaint,
 * and paintEvent clips to a capsule and hands them to draw. draw derives each part's visibility
 * from its share, its width through segmentWidths and its start through segmentOffsets, then fills
 * each visible segment. The layout helpers are static and take plain vectors, so they run without
 * a widget.
 */
#include "Dormiscope/dashboard/BreakdownBar.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <set>

#include <QPainter>
#include <QPainterPath>

#include "Dormiscope/views/Palette.h"

namespace Dormiscope {

using DormiscopeCore::DayStory;

BreakdownBar::BreakdownBar(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
}

void BreakdownBar::setParts(std::vector<DayStory::Part> parts) {
    // Equal parts skip the repaint, so handing in the same day again costs nothing.
    if (parts == parts_) return;
    parts_ = std::move(parts);
    update();
}

bool BreakdownBar::isVisible(double share) {
    // A NaN share compares false and so is not visible.
    return share >= minimumShare;
}

std::vector<bool> BreakdownBar::visibility(const std::vector<DayStory::Part>& parts) {
    std::vector<bool> visible;
    visible.reserve(parts.size());
    for (const auto& part : parts) visible.push_back(isVisible(part.share));
    return visible;
}

std::vector<double> BreakdownBar::segmentWidths(const std::vector<double>& shares,
                                                const std::vector<bool>& visible, double width) {
    std::vector<double> widths(shares.size(), 0.0);
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < shares.size() && i < visible.size(); ++i) {
        if (visible[i]) shown.push_back(i);
    }
    if (shown.empty()) return widths;

    // Each gap between two shown segments comes off the width first: three shown parts in 100
    // leave 96. A negative or NaN result counts as no room.
    double available = width - segmentGap * static_cast<double>(shown.size() - 1);
    if (!(available >= 0)) available = 0;

    // Pin every part whose proportional share of the room left would be narrower than the
    // minimum; pinning shrinks that room, so repeat until a pass pins nothing more.
    std::set<std::size_t> pinned;
    // Example, shares 0.9, 0.09 and 0.01 in 96: pass one gives the last part 0.96 and pins it;
    // pass two spreads 92 over 0.99, giving 0.09 about 8.36, so nothing more is pinned.
    for (;;) {
        std::vector<std::size_t> free;
        for (auto i : shown) {
            if (!pinned.contains(i)) free.push_back(i);
        }
        if (free.empty()) break;
        double m = 0;
        for (auto i : free) m += shares[i];
        const double u = available - minimumSegmentWidth * static_cast<double>(pinned.size());
        bool added = false;
        for (auto i : free) {
            if (m <= 0 || shares[i] / m * u < minimumSegmentWidth) {
                pinned.insert(i);
                added = true;
            }
        }
        if (!added) break;
    }

    const auto pinnedCount = static_cast<double>(pinned.size());
    // Once the pinned minimums take all the room, a further pass sees no room left and pins every
    // free part. Here every shown part is therefore pinned, and each gets an equal slice: 3 pinned
    // in 6 gives 2 apiece.
    if (available <= minimumSegmentWidth * pinnedCount) {
        for (auto i : pinned) widths[i] = available / pinnedCount;
        return widths;
    }
    double s = 0;
    for (auto i : shown) {
        if (!pinned.contains(i)) s += shares[i];
    }
    // Continuing the example: 92 over 0.99 gives 83.64 and 8.36, and with the pinned 4 the
    // segments fill exactly 96.
    const double room = available - minimumSegmentWidth * pinnedCount;
    for (auto i : shown) {
        widths[i] = pinned.contains(i) ? minimumSegmentWidth : shares[i] / s * room;
    }
    return widths;
}

std::vector<double> BreakdownBar::segmentOffsets(const std::vector<double>& widths,
                                                 const std::vector<bool>& visible) {
    std::vector<double> offsets;
    offsets.reserve(widths.size());
    double x = 0;
    // Invisible parts get the running x but add nothing to it: widths 83.64, 0 and 8.36 with the
    // middle part hidden start at 0, 85.64 and 85.64.
    for (std::size_t i = 0; i < widths.size(); ++i) {
        offsets.push_back(x);
        if (i < visible.size() && visible[i]) x += widths[i] + segmentGap;
    }
    return offsets;
}

namespace {

QColor fill(const std::optional<DormiscopeCore::PowerState>& state) {
    using DormiscopeCore::PowerState;
    if (!state) return Palette::noDataFill.resolve();
    switch (*state) {
        case PowerState::awake:
            return Palette::awakeFill.resolve();
        case PowerState::darkWake:
            return Palette::darkWakeFill.resolve();
        case PowerState::asleep:
            return Palette::asleepFill.resolve();
    }
    return Palette::noDataFill.resolve();
}

}  // namespace

void BreakdownBar::draw(QPainter& painter, const std::vector<DayStory::Part>& parts, QSizeF size) {
    std::vector<double> shares;
    shares.reserve(parts.size());
    for (const auto& part : parts) shares.push_back(part.share);
    const auto visible = visibility(parts);
    const auto widths = segmentWidths(shares, visible, size.width());
    const auto offsets = segmentOffsets(widths, visible);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!visible[i]) continue;
        const QRectF rect(offsets[i], 0, widths[i], size.height());
        painter.fillRect(rect, fill(parts[i].state));
        // A part without a state is the time not in the log; its hatch goes over the no-data fill.
        if (!parts[i].state) drawHatch(painter, rect, size.height());
    }
}

void BreakdownBar::drawHatch(QPainter& painter, const QRectF& rect, double height) {
    painter.save();
    // Intersecting keeps the capsule clip set by paintEvent; restore then drops this narrower clip
    // and the render hint.
    painter.setClipRect(rect, Qt::IntersectClip);
    QPainterPath path;
    // Starting one bar height left of the segment lets the first line, which climbs one height
    // across, still cross the segment's lower left corner.
    for (double x = rect.left() - height; x < rect.right(); x += hatchSpacing) {
        path.moveTo(x, height);
        path.lineTo(x + height, 0);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(path, QPen(Palette::stripStroke.resolve(), 1));
    painter.restore();
}

QSize BreakdownBar::sizeHint() const {
    return {300, barHeight};
}

QSize BreakdownBar::minimumSizeHint() const {
    return {0, barHeight};
}

void BreakdownBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Both ends of the bar are rounded: the whole bar is clipped to a capsule.
    QPainterPath capsule;
    const QRectF bounds = rect();
    // A radius of half the height, 6 for the 12-pixel bar, turns each end into a half circle.
    capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    painter.setClipPath(capsule);
    draw(painter, parts_, bounds.size());
}

}  // namespace Dormiscope

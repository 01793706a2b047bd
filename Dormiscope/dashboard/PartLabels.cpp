/*
 * A QLayout that places one label per breakdown part. setGeometry collects each item's size hint
 * and passes them, together with the parts and the spacing, to the static place, which returns
 * rectangles in the same order. Items are matched to parts by index, so they must be added in part
 * order. sizeHint reports only the tallest label's height. invalidate also notifies the parent
 * widget, so the layouts around it resize.
 */
#include "Dormiscope/dashboard/PartLabels.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include <QWidget>

#include "Dormiscope/dashboard/BreakdownBar.h"

namespace Dormiscope {

using DormiscopeCore::DayStory;

PartLabels::PartLabels(std::vector<DayStory::Part> parts, double spacing, QWidget* parent)
    : QLayout(parent), parts_(std::move(parts)), spacing_(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

PartLabels::~PartLabels() {
    while (auto* item = takeAt(0)) delete item;
}

void PartLabels::setParts(std::vector<DayStory::Part> parts) {
    parts_ = std::move(parts);
    // Only the parts change here, and the items stay; invalidating makes the next setGeometry
    // place them against the new shares.
    invalidate();
}

std::vector<QRectF> PartLabels::place(const std::vector<QSizeF>& sizes,
                                      const std::vector<DayStory::Part>& parts, double spacing,
                                      const QRectF& bounds) {
    // Labels pair with parts by index, so any mismatch in count places nothing.
    if (sizes.size() != parts.size()) return {};
    const std::size_t count = parts.size();
    const double width = bounds.width();

    std::vector<double> shares;
    shares.reserve(count);
    for (const auto& part : parts) shares.push_back(part.share);
    const auto visible = BreakdownBar::visibility(parts);
    // The label starting points come from BreakdownBar's own width and offset computation, so each
    // label starts at its segment's left edge.
    auto x =
        BreakdownBar::segmentOffsets(BreakdownBar::segmentWidths(shares, visible, width), visible);

    std::vector<double> w;
    w.reserve(count);
    double sum = 0;
    for (const auto& size : sizes) {
        w.push_back(size.width());
        sum += size.width();
    }
    // For example, measured widths 80, 60 and 50 with spacing 10 in a width of 150 need 190 + 20 =
    // 210. Each width is scaled by 130 / 190, giving about 54.7, 41.1 and 34.2, which with the
    // gaps fill exactly 150.
    const double gaps = count > 0 ? static_cast<double>(count - 1) * spacing : 0;
    // Labels that do not fit all shrink by the same factor, so each keeps its proportion and
    // truncates at the tail. When the measured widths add up to nothing there is nothing to
    // shrink.
    if (sum + gaps > width && width > 0 && sum > 0) {
        for (auto& labelWidth : w) labelWidth = labelWidth * std::max(width - gaps, 0.0) / sum;
    }

    // Only the first part without a state is treated this way; any later ones are placed like the
    // others.
    std::optional<std::size_t> noData;
    for (std::size_t i = 0; i < count; ++i) {
        if (!parts[i].state) {
            noData = i;
            break;
        }
    }
    double limit = width;
    if (noData) {
        x[*noData] = width - w[*noData];
        // Every other label must end at least one spacing before the pinned label.
        limit = x[*noData] - spacing;
    }

    std::vector<std::size_t> others;
    for (std::size_t i = 0; i < count; ++i) {
        if (i != noData) others.push_back(i);
    }
    // Forward pass: each label starts no earlier than the previous label's end plus spacing, which
    // pushes crowded labels to the right.
    double previousEnd = -spacing;
    for (auto i : others) {
        x[i] = std::max(x[i], previousEnd + spacing);
        previousEnd = x[i] + w[i];
    }
    // Backward pass, from the last label: each label is pulled left so that it ends before limit,
    // but never past 0. The 0 floor takes precedence over the limit.
    for (auto it = others.rbegin(); it != others.rend(); ++it) {
        const auto i = *it;
        x[i] = std::max(std::min(x[i], limit - w[i]), 0.0);
        limit = x[i] - spacing;
    }

    std::vector<QRectF> placed;
    placed.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double h = sizes[i].height();
        // The pinned label sits at the bottom of the bounds; all others sit at the top.
        const double y = i == noData ? bounds.bottom() - h : bounds.top();
        placed.emplace_back(bounds.left() + x[i], y, w[i], h);
    }
    return placed;
}

void PartLabels::addItem(QLayoutItem* item) {
    items_.append(item);
}

QLayoutItem* PartLabels::itemAt(int index) const {
    // QList::value yields null for an out-of-range index, which is what QLayout expects from
    // itemAt.
    return items_.value(index);
}

QLayoutItem* PartLabels::takeAt(int index) {
    if (index < 0 || index >= items_.size()) return nullptr;
    return items_.takeAt(index);
}

int PartLabels::count() const {
    return static_cast<int>(items_.size());
}

QSize PartLabels::sizeHint() const {
    // The row takes the width it is given; its height is the tallest label's.
    int height = 0;
    // A width of 0 asks for nothing horizontally; the row uses whatever width it is given.
    for (const auto* item : items_) height = std::max(height, item->sizeHint().height());
    return {0, height};
}

QSize PartLabels::minimumSize() const {
    return sizeHint();
}

void PartLabels::invalidate() {
    QLayout::invalidate();
    // New labels may change the row's height, which the layouts around it must hear of.
    if (auto* widget = parentWidget()) widget->updateGeometry();
}

void PartLabels::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    std::vector<QSizeF> sizes;
    sizes.reserve(static_cast<std::size_t>(items_.size()));
    for (const auto* item : items_) sizes.emplace_back(item->sizeHint());
    const auto placed = place(sizes, parts_, spacing_, QRectF(contentsRect()));
    for (std::size_t i = 0; i < placed.size(); ++i) {
        // toAlignedRect rounds outward to whole pixels, so a fractional label width is never cut
        // short by truncation.
        items_[static_cast<qsizetype>(i)]->setGeometry(placed[i].toAlignedRect());
    }
}

}  // namespace Dormiscope

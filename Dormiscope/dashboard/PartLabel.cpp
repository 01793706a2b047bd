/*
 * Paints one part of the breakdown as up to two stacked single-line texts: an optional bold figure
 * above the label. sizeHint measures both with fractional font metrics. paintEvent lays the lines
 * out top-down across the widget's full width, through the TextLine members it keeps. A part with
 * no figure leaves figure_ null, and both methods test for that to drop the figure line and its
 * spacing.
 */
#include "Dormiscope/dashboard/PartLabel.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QPainter>

#include "Dormiscope/views/Fonts.h"
#include "Dormiscope/views/Palette.h"
#include "Dormiscope/views/TextLine.h"

namespace Dormiscope {

namespace {

constexpr int figureSize = 20;
constexpr int labelSize = 13;
constexpr int lineSpacing = 1;

QFont figureFont() {
    return appFont(figureSize, QFont::Bold);
}
QFont labelFont() {
    return appFont(labelSize);
}

}  // namespace

PartLabel::PartLabel(const DormiscopeCore::DayStory::Part& part, QWidget* parent)
    : QWidget(parent),
      figure_(part.figure ? QString::fromStdString(*part.figure) : QString()),
      label_(QString::fromStdString(part.label)) {}

QSize PartLabel::sizeHint() const {
    // Measured in fractions and rounded up, so a label shown at its natural width is never cut.
    const QFontMetricsF label(labelFont());
    double width = label.horizontalAdvance(label_);
    double height = label.height();
    if (!figure_.isNull()) {
        const QFontMetricsF figure(figureFont());
        width = std::max(width, figure.horizontalAdvance(figure_));
        // The line spacing is counted only between two lines, so a label-only part is exactly one
        // label line tall.
        height += figure.height() + lineSpacing;
    }
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

QSize PartLabel::minimumSizeHint() const {
    // A zero minimum width lets the row squeeze the label, which is then cut at the tail; the
    // height always stays the full stacked height.
    return {0, sizeHint().height()};
}

void PartLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double width = this->width();
    double y = 0;
    if (!figure_.isNull()) {
        const QFont font = figureFont();
        const double height = QFontMetrics(font).height();
        // Each line's rectangle is set on every paint, so it follows the widget's current width.
        figureLine_.set(figure_, font, QRectF(0, y, width, height));
        figureLine_.draw(painter, Palette::primaryText.resolve());
        // The label line starts below the figure line plus the gap that sizeHint also counts.
        y += height + lineSpacing;
    }
    const QFont font = labelFont();
    labelLine_.set(label_, font, QRectF(0, y, width, QFontMetrics(font).height()));
    labelLine_.draw(painter, Palette::secondaryText.resolve());
}

}  // namespace Dormiscope

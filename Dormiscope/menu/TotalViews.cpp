/*
 * Draws the two halves of one total: a label with a small rounded colour swatch, and a bold value
 * whose text size the caller can change. TotalLabel paints the 7 px swatch in a left margin it
 * keeps free and reports the width its text needs on one line. TotalValue starts at largestSize
 * and can measure its text at any size without applying it, so a caller can pick a size that fits
 * and then apply it with setTextSize.
 */
#include "Dormiscope/menu/TotalViews.h"

#include <QFontMetrics>
#include <QPainter>

#include "Dormiscope/views/Fonts.h"
#include "Dormiscope/views/Layouts.h"
#include "Dormiscope/views/TextLabel.h"

namespace Dormiscope {

namespace {

constexpr int swatchSize = 7;
constexpr qreal swatchRadius = 2;
constexpr int swatchSpacing = 5;

}  // namespace

TotalLabel::TotalLabel(const QString& label, const AdaptiveColor& color, QWidget* parent)
    : QWidget(parent),
      color_(color),
      label_((new TextLabel(label, 11, QFont::Normal, Palette::secondaryText))->wrapping()) {
    // The swatch is painted in the left margin, its bottom on the label's baseline.
    auto* row = makeRow(0, {swatchSize + swatchSpacing, 0, 0, 0});
    // The label stretches over all but the 12 px left margin (swatch 7 plus spacing 5), which the
    // paint event fills.
    row->addWidget(label_, 1);
    setLayout(row);
}

QString TotalLabel::label() const {
    return label_->text();
}

int TotalLabel::lineWidth() const {
    // The width at which the label fits on one line: the 12 px margin plus its text's advance.
    return swatchSize + swatchSpacing + label_->fontMetrics().horizontalAdvance(label_->text());
}

void TotalLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color_.resolve());
    // The label's top within this widget plus its font's ascent is the first baseline; the
    // swatch's bottom sits on it, its top 7 px higher.
    const int baseline = label_->geometry().top() + QFontMetrics(label_->font()).ascent();
    painter.drawRoundedRect(QRectF(0, baseline - swatchSize, swatchSize, swatchSize), swatchRadius,
                            swatchRadius);
}

TotalValue::TotalValue(const QString& value, QWidget* parent)
    : QWidget(parent),
      value_(
          (new TextLabel(value, largestSize, QFont::DemiBold, Palette::primaryText))->eliding()) {
    auto* row = makeRow(0);
    row->addWidget(value_, 1);
    setLayout(row);
}

QString TotalValue::value() const {
    return value_->text();
}

void TotalValue::setValue(const QString& value) {
    value_->setText(value);
}

void TotalValue::setTextSize(int size) {
    // Skips an unchanged size; otherwise a new font and updateGeometry make the layout ask for the
    // new size hint.
    if (size == size_) return;
    size_ = size;
    value_->setFont(appFont(size, QFont::DemiBold));
    updateGeometry();
}

int TotalValue::widthAt(int size) const {
    // Measures the current text at the given size without changing the label's font.
    return QFontMetrics(appFont(size, QFont::DemiBold)).horizontalAdvance(value_->text());
}

int TotalValue::heightAt(int size) {
    // Depends only on the size, not on the text.
    return QFontMetrics(appFont(size, QFont::DemiBold)).height();
}

}  // namespace Dormiscope

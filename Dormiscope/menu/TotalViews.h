#pragma once

#include <QWidget>

#include "Dormiscope/views/Palette.h"

namespace Dormiscope {

class TextLabel;

/// A legend entry of the totals: a small rounded swatch in `color` and its label.
class TotalLabel : public QWidget {
    Q_OBJECT

public:
    /// `label` is shown as given (already translated).
    TotalLabel(const QString& label, const AdaptiveColor& color, QWidget* parent = nullptr);

    QString label() const;
    const AdaptiveColor& color() const { return color_; }
    /// The width the entry needs to show its label on one line, swatch included.
    int lineWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AdaptiveColor color_;
    TextLabel* label_;
};

/// A duration total: semibold text with digits of equal width, on one line. A value never breaks
/// (not between its number and its unit, nor between its hours and minutes): its grid sets a
/// smaller text size where a column is too narrow for it, and only below the smallest size does
/// the value end in "…".
class TotalValue : public QWidget {
    Q_OBJECT

public:
    /// The text sizes a value is shown at, from its own down to the smallest.
    static constexpr int largestSize = 15;
    static constexpr int smallestSize = 12;

    explicit TotalValue(const QString& value, QWidget* parent = nullptr);

    QString value() const;
    void setValue(const QString& value);

    int textSize() const { return size_; }
    void setTextSize(int size);
    /// The width the value needs on one line at text size `size`.
    int widthAt(int size) const;
    /// The height of the value's line at text size `size`.
    static int heightAt(int size);

private:
    int size_ = largestSize;
    TextLabel* value_;
};

}  // namespace Dormiscope

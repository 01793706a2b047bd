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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AdaptiveColor color_;
    TextLabel* label_;
};

/// A duration total: semibold text of 15 with digits of equal width, wrapping when its column is
/// too narrow for it.
class TotalValue : public QWidget {
    Q_OBJECT

public:
    explicit TotalValue(const QString& value, QWidget* parent = nullptr);

    QString value() const;
    void setValue(const QString& value);

private:
    TextLabel* value_;
};

}  // namespace Dormiscope

#pragma once

#include <QFont>
#include <QLabel>

#include "Dormiscope/views/Palette.h"

namespace Dormiscope {

/// A line or paragraph of text in the application font and a palette colour that follows the
/// appearance. Plain text unless told otherwise, so core texts show verbatim.
class TextLabel : public QLabel {
    Q_OBJECT

public:
    TextLabel(const QString& text, int size, QFont::Weight weight, const AdaptiveColor& color,
              QWidget* parent = nullptr);

    /// Lets the text wrap onto as many lines as it needs; returns the label.
    TextLabel* wrapping() {
        setWordWrap(true);
        return this;
    }

    /// Draws the text in `color` at `opacity` times the colour's own opacity.
    void setColor(const AdaptiveColor& color, qreal opacity = 1);
    /// The colour the text is drawn in now.
    QColor resolvedColor() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColor();

    AdaptiveColor color_;
    qreal opacity_ = 1;
};

}  // namespace Dormiscope

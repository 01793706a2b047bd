#pragma once

#include <QToolButton>

namespace Dormiscope {

/// A tool button showing one of the application's symbols in the primary text colour,
/// following appearance changes.
class SymbolButton : public QToolButton {
    Q_OBJECT

public:
    SymbolButton(const QString& symbol, int symbolSize, QWidget* parent = nullptr);

    /// Only clicks inside the circle inscribed in the button count.
    void setCircularHitArea(bool circular) { circular_ = circular; }
    /// Draws the symbol alone, with no frame or panel under the pointer: dimmed while pressed and
    /// faint while disabled. A focus ring on the hit circle shows while the keyboard has brought
    /// the focus to it.
    void setPlain(bool plain);

    /// The colour the plain symbol is drawn in now.
    QColor symbolColor() const;

protected:
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool hitButton(const QPoint& position) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyIcon();

    QString symbol_;
    bool circular_ = false;
    bool plain_ = false;
    bool keyboardFocus_ = false;
};

}  // namespace Dormiscope

#pragma once

#include <QToolButton>

namespace Dormiscope {

/// A plain tool button showing one of the application's symbols in the primary text colour,
/// following appearance changes.
class SymbolButton : public QToolButton {
    Q_OBJECT

public:
    SymbolButton(const QString& symbol, int symbolSize, QWidget* parent = nullptr);

    /// Only clicks inside the circle inscribed in the button count.
    void setCircularHitArea(bool circular) { circular_ = circular; }

protected:
    void changeEvent(QEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    void applyIcon();

    QString symbol_;
    bool circular_ = false;
};

}  // namespace Dormiscope

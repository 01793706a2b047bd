#pragma once

#include <QAbstractButton>

namespace Dormiscope {

/// A small on/off switch: a rounded track with a knob, drawn in the highlight colour when on.
/// It shows no text; its accessible name says what it switches.
class SwitchToggle : public QAbstractButton {
    Q_OBJECT

public:
    explicit SwitchToggle(const QString& accessibleName, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace Dormiscope

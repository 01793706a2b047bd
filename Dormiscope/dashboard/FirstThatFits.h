#pragma once

#include <QWidget>

namespace Dormiscope {

/// Shows the first of its two children whose natural width fits its own width, else the second.
/// It takes all the width it is offered and is as tall as the taller child.
class FirstThatFits : public QWidget {
    Q_OBJECT

public:
    FirstThatFits(QWidget* first, QWidget* second, QWidget* parent = nullptr);

    /// The child shown at the current width.
    QWidget* shown() const;
    /// Chooses again, after a child's natural width changed.
    void refit();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* first_;
    QWidget* second_;
};

}  // namespace Dormiscope

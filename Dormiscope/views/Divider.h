#pragma once

#include <QWidget>

namespace Dormiscope {

/// A horizontal hairline across the width it is given, inside its contents margins.
class Divider : public QWidget {
    Q_OBJECT

public:
    explicit Divider(QWidget* parent = nullptr, double opacity = 1);

    QSize sizeHint() const override { return {0, 1}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double opacity_;
};

}  // namespace Dormiscope

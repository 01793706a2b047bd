#pragma once

#include <QAbstractButton>

namespace Dormiscope {

/// A button that looks like a link: medium text of 12 in the link colour, no button frame.
class LinkButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit LinkButton(const QString& title, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace Dormiscope

#pragma once

#include <QAbstractButton>

namespace Dormiscope {

/// A button that looks like a link: medium text of 12 in the link colour, no button frame. The
/// keyboard reaches it with Tab and follows it with Space or Return; it is underlined while it
/// has the focus.
class LinkButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit LinkButton(const QString& title, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace Dormiscope

#pragma once

#include <QImage>
#include <QWidget>

namespace DormiscopeTest {

/// `widget` and its children drawn on transparency, without any window background.
inline QImage renderOnTransparency(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

}  // namespace DormiscopeTest

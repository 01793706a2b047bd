#pragma once

#include <functional>

#include <QPixmap>

class QPainter;
class QWidget;

namespace Dormiscope {

/// A widget's drawing kept as a picture: painted again only when the widget's size, its pixel
/// ratio or the application's palette (the appearance) changed, or after `invalidate()`, so a
/// repaint of an unchanged widget only copies it.
class CachedPicture {
public:
    /// Draws the picture at the top-left corner of `widget`, first painting it with `paint` onto
    /// transparency when it is out of date.
    void draw(QWidget& widget, const std::function<void(QPainter&)>& paint);
    /// Marks the picture out of date, for a change of what it shows.
    void invalidate() { pixmap_ = QPixmap(); }

private:
    QPixmap pixmap_;
    qint64 palette_ = 0;
};

}  // namespace Dormiscope

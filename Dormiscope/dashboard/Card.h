#pragma once

#include <QRectF>
#include <QWidget>

#include "Dormiscope/views/CachedPicture.h"

class QPainter;

namespace Dormiscope {

/// Paints the dashboard's card look into `rect`: a rounded rectangle of `radius` filled with the
/// card colour, with a 1-pixel border drawn inside its edge.
void cardBackground(QPainter& painter, const QRectF& rect, double radius);

/// A widget drawn with the card look behind its children. The look is painted once per size and
/// appearance and kept as a picture, so a repaint only copies it.
class Card : public QWidget {
    Q_OBJECT

public:
    static constexpr double cornerRadius = 12;

    explicit Card(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CachedPicture background_;
};

}  // namespace Dormiscope

#pragma once

#include <QRectF>
#include <QWidget>

class QPainter;

namespace Dormiscope {

/// Paints the dashboard's card look into `rect`: a rounded rectangle of `radius` filled with the
/// card colour, with a 1-pixel border drawn inside its edge.
void cardBackground(QPainter& painter, const QRectF& rect, double radius);

/// A widget drawn with the card look behind its children.
class Card : public QWidget {
    Q_OBJECT

public:
    static constexpr double cornerRadius = 12;

    explicit Card(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace Dormiscope

#pragma once

#include <vector>

#include <QColor>
#include <QRectF>
#include <QWidget>

#include "Dormiscope/views/CachedPicture.h"
#include "DormiscopeCore/lines/DayStrip.h"

class QPainter;

namespace Dormiscope {

/// One holder's lane: its spans as small bars over the day's dark-wake shading, on the same time
/// axis as the day's strip. The lane is drawn once per size, spans and appearance and kept as a
/// picture, so a repaint only copies it.
class LaneBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int laneHeight = 22;
    static constexpr double barHeight = 12;
    static constexpr double radius = 6;
    static constexpr double barRadius = 3;
    /// A span of zero length is still drawn this wide.
    static constexpr double minimumBarWidth = 2;

    explicit LaneBar(QWidget* parent = nullptr);

    /// `spans` over `shading`, in the strong lane colour when `emphasized`.
    void setLane(std::vector<DormiscopeCore::DayStrip::Span> spans,
                 std::vector<DormiscopeCore::DayStrip::Span> shading, bool emphasized);
    /// The colour the spans are drawn in, in the current appearance.
    QColor color() const;

    /// The shading rectangle of `span` in a lane `width` wide: the lane's full height, nothing
    /// for a span of zero length.
    static QRectF shadeRect(DormiscopeCore::DayStrip::Span span, double width);
    /// The bar of a holder's `span` in a lane `width` wide, centred vertically.
    static QRectF spanBar(DormiscopeCore::DayStrip::Span span, double width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// Draws the track, the shading and the spans.
    void draw(QPainter& painter) const;

    std::vector<DormiscopeCore::DayStrip::Span> spans_;
    std::vector<DormiscopeCore::DayStrip::Span> shading_;
    bool emphasized_ = false;
    CachedPicture picture_;
};

}  // namespace Dormiscope

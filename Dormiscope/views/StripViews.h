#pragma once

#include <vector>

#include <QRectF>
#include <QWidget>

#include "Dormiscope/views/CachedPicture.h"
#include "Dormiscope/views/Palette.h"
#include "DormiscopeCore/lines/DayStrip.h"

class QHBoxLayout;
class QPainter;

namespace Dormiscope {

class TextLabel;

/// One 24-hour window as a rounded bar of state segments, with the night hours as tinted bands
/// that reach `overhang` above and below the bar. The widget is the bar plus that room: it is
/// `height` + 2 × `overhang` tall and as wide as its layout makes it. The drawing is kept as a
/// picture until the strip, the size or the appearance changes.
class StateStrip : public QWidget {
    Q_OBJECT

public:
    StateStrip(qreal height, qreal radius, qreal overhang, QWidget* parent = nullptr);

    /// Draws `strip`; repaints only when it differs from the one drawn.
    void setStrip(const DormiscopeCore::DayStrip& strip);
    const DormiscopeCore::DayStrip& strip() const { return strip_; }

    /// Where the bar lies in a widget of `width`.
    QRectF barRect(qreal width) const;

    /// The rectangle of `span` on `bar`, full height of the bar.
    static QRectF spanRect(const DormiscopeCore::DayStrip::Span& span, const QRectF& bar);
    /// The night bands of `strip` over `bar`, each reaching `overhang` above and below it.
    static std::vector<QRectF> nightBandRects(const DormiscopeCore::DayStrip& strip,
                                              const QRectF& bar, qreal overhang);
    /// The colour of a segment in `state`; no state is the colour of time not in the log.
    static const AdaptiveColor& fill(const std::optional<DormiscopeCore::PowerState>& state);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void draw(QPainter& painter) const;

    DormiscopeCore::DayStrip strip_;
    qreal height_;
    qreal radius_;
    qreal overhang_;
    CachedPicture picture_;
};

/// The clock labels of a strip in one line: the first at the leading edge, the last at the
/// trailing edge, the others spread between them with equal gaps of at least 8.
class TickRow : public QWidget {
    Q_OBJECT

public:
    explicit TickRow(int size, QWidget* parent = nullptr);

    /// Shows `ticks`; rebuilds only when they differ from those shown.
    void setTicks(const std::vector<DormiscopeCore::DayStrip::Tick>& ticks);
    const std::vector<DormiscopeCore::DayStrip::Tick>& ticks() const { return ticks_; }
    /// The label of each tick, in order.
    QList<TextLabel*> labels() const;

private:
    std::vector<DormiscopeCore::DayStrip::Tick> ticks_;
    int size_;
    QHBoxLayout* layout_;
};

}  // namespace Dormiscope

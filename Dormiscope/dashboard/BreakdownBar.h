#pragma once

#include <vector>

#include <QWidget>

#include "DormiscopeCore/lines/DayStory.h"

class QPainter;

namespace Dormiscope {

/// A thin bar that divides its width between the parts of a day in proportion to their shares:
/// one segment per visible part, 2 points apart, the part not in the log hatched.
class BreakdownBar : public QWidget {
    Q_OBJECT

public:
    /// Half a minute out of 1440: a part with a smaller share (or one that is not a number) is
    /// not visible.
    static constexpr double minimumShare = 1.0 / 2880.0;
    static constexpr double segmentGap = 2;
    /// The narrowest segment, as long as the bar has room for it.
    static constexpr double minimumSegmentWidth = 4;
    /// The horizontal distance between the diagonal lines of the no-data hatch.
    static constexpr double hatchSpacing = 4;
    static constexpr int barHeight = 12;

    explicit BreakdownBar(QWidget* parent = nullptr);

    void setParts(std::vector<DormiscopeCore::DayStory::Part> parts);
    const std::vector<DormiscopeCore::DayStory::Part>& parts() const { return parts_; }

    /// Whether a part with this share gets a segment.
    static bool isVisible(double share);
    /// The visibility of every part, in order.
    static std::vector<bool> visibility(const std::vector<DormiscopeCore::DayStory::Part>& parts);

    /// One width per part (0 for an invisible one). The visible widths and a gap between each two
    /// of them fill `width` whenever it holds the gaps; a visible part whose proportional width
    /// would fall under the minimum is pinned to it, and when even the pinned minimums do not fit,
    /// the pinned parts share what room there is equally.
    static std::vector<double> segmentWidths(const std::vector<double>& shares,
                                             const std::vector<bool>& visible, double width);
    /// The x at which each part's segment starts. An invisible part takes no room: it gets the x
    /// where the next visible segment starts (or where the last one ends plus a gap).
    static std::vector<double> segmentOffsets(const std::vector<double>& widths,
                                              const std::vector<bool>& visible);

    /// Paints the segments of `parts` into a bar of `size`, gaps left transparent.
    static void draw(QPainter& painter, const std::vector<DormiscopeCore::DayStory::Part>& parts,
                     QSizeF size);
    /// The no-data hatch over `rect`: lines rising to the right at 45 degrees from the bar's
    /// bottom edge (at `height`) to its top, `hatchSpacing` apart, clipped to `rect`.
    static void drawHatch(QPainter& painter, const QRectF& rect, double height);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<DormiscopeCore::DayStory::Part> parts_;
};

}  // namespace Dormiscope

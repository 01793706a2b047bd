#pragma once

#include <cmath>

namespace Dormiscope {

/// The widths of the holder table's columns, shared by the state row, the column header and every
/// holder row so that the strip, the ticks and the lanes lie on one time axis.
struct ColumnWidths {
    double label = 190;
    double percent = 40;
    double time = 76;
    double holds = 40;

    /// Between two number columns.
    static constexpr double numberSpacing = 8;
    /// Between the middle column and its neighbours.
    static constexpr double columnSpacing = 12;

    /// The width of the three number columns with the spaces between them.
    constexpr double numbers() const {
        return percent + numberSpacing + time + numberSpacing + holds;
    }
    /// What the state row keeps free at its trailing edge, so that its strip ends where the lanes
    /// end.
    constexpr double trailingInset() const { return numbers() + columnSpacing; }

    /// These widths with the holds column as wide as `widestHolds` (the widest text the column
    /// shows, in pixels), rounded up to a whole pixel, and never narrower than `holds`: the
    /// column grows for counts that need it, the lanes give up that room.
    ColumnWidths fittingHolds(double widestHolds) const {
        ColumnWidths fitted = *this;
        if (widestHolds > holds) fitted.holds = std::ceil(widestHolds);
        return fitted;
    }

    bool operator==(const ColumnWidths&) const = default;
};

}  // namespace Dormiscope

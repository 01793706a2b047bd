#pragma once

namespace Dormiscope {

/// The fixed widths of the holder table's columns, shared by the state row, the column header and
/// every holder row so that the strip, the ticks and the lanes lie on one time axis.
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
};

}  // namespace Dormiscope

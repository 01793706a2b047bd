#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include <QWidget>

namespace Dormiscope {

class TotalLabel;
class TotalValue;

/// The totals of the menu's day: three legend entries over their durations, in three columns
/// 6 apart, the rows 1 apart and each cell at the top of its row. A duration never breaks: where
/// a column is too narrow for its duration, the three durations step down in size together until
/// each fits its column. A legend entry that its column is too narrow for wraps, and the grid is
/// as tall as its rows at its width.
class TotalsGrid : public QWidget {
    Q_OBJECT

public:
    explicit TotalsGrid(QWidget* parent = nullptr);

    /// Shows the three durations: asleep, dark wake, awake.
    void setValues(const QString& asleep, const QString& darkWake, const QString& awake);

    const std::array<TotalLabel*, 3>& legend() const { return legend_; }
    const std::array<TotalValue*, 3>& values() const { return values_; }

    /// The widths of the three columns that share `room` (the gaps left out), for columns whose
    /// cells need `naturals`: equal shares, except that a column keeps the width it needs where
    /// that is wider than an equal share of what the wider columns leave. Where the room is too
    /// small for all, the narrower columns keep their widths and the wider ones share the rest,
    /// so only those wrap.
    static std::array<int, 3> columnWidths(const std::array<int, 3>& naturals, int room);

    /// How the grid is laid out: the columns' widths, and which of the value sizes tried the
    /// durations are shown at (an index into them).
    struct Fit {
        std::array<int, 3> columns{};
        std::size_t step = 0;
    };
    /// The grid in `room` (the gaps left out), for legend entries `legends` wide on one line and
    /// durations as wide as `values` gives at each size tried, largest first: the first size at
    /// which every duration fits its column, the columns given by `columnWidths` for the wider of
    /// each legend and duration; the last size tried where none is.
    static Fit fit(const std::array<int, 3>& legends, const std::vector<std::array<int, 3>>& values,
                   int room);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /// The layout of a grid `width` wide.
    Fit fitAt(int width) const;
    /// The text size of the durations at `step`.
    static int valueSize(std::size_t step);
    /// The heights of the two rows of `fit`.
    std::array<int, 2> rows(const Fit& fit) const;
    void place();

    std::array<TotalLabel*, 3> legend_{};
    std::array<TotalValue*, 3> values_{};
};

}  // namespace Dormiscope

#pragma once

#include <array>

#include <QWidget>

namespace Dormiscope {

class TotalLabel;
class TotalValue;

/// The totals of the menu's day: three legend entries over their durations, in three columns
/// 6 apart, the rows 1 apart and each cell at the top of its row. A cell that its column is too
/// narrow for wraps, and the grid is as tall as its rows at its width.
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

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /// The columns' widths in a grid `width` wide.
    std::array<int, 3> columns(int width) const;
    /// The heights of the two rows with columns of `widths`.
    std::array<int, 2> rows(const std::array<int, 3>& widths) const;
    void place();

    std::array<TotalLabel*, 3> legend_{};
    std::array<TotalValue*, 3> values_{};
};

}  // namespace Dormiscope

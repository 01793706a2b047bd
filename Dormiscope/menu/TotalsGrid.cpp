/*
 * Lays out the day's totals as three columns, each a legend entry above its duration. `fitAt`
 * measures every legend on one line and every duration at each text size from largest to smallest,
 * then `fit` and `columnWidths` choose the column widths and one shared size. `rows` turns that
 * choice into two row heights, and `place` sets the children's geometry from it. `heightForWidth`,
 * the size hints and `place` all recompute the layout from the current text, so no layout state is
 * kept between calls.
 */
#include "Dormiscope/menu/TotalsGrid.h"

#include <algorithm>
#include <numeric>

#include "Dormiscope/menu/TotalViews.h"

namespace Dormiscope {

namespace {

constexpr int columnSpacing = 6;
constexpr int rowSpacing = 1;

}  // namespace

// The legend order (asleep, dark wake, awake) matches the argument order of `setValues`, so index
// `i` pairs a legend with its duration. The durations start empty until `setValues` is called.
TotalsGrid::TotalsGrid(QWidget* parent)
    : QWidget(parent),
      legend_{new TotalLabel(tr("Asleep"), Palette::asleepFill, this),
              new TotalLabel(tr("Dark wake"), Palette::darkWakeFill, this),
              new TotalLabel(tr("Awake"), Palette::awakeFill, this)},
      values_{new TotalValue(QString(), this), new TotalValue(QString(), this),
              new TotalValue(QString(), this)} {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void TotalsGrid::setValues(const QString& asleep, const QString& darkWake, const QString& awake) {
    values_[0]->setValue(asleep);
    values_[1]->setValue(darkWake);
    values_[2]->setValue(awake);
    // New text changes the size hints, so the parent layout is told. `place` runs as well, because
    // the widget's own size may stay the same and then no `resizeEvent` would come.
    updateGeometry();
    place();
}

std::array<int, 3> TotalsGrid::columnWidths(const std::array<int, 3>& naturals, int room) {
    // A negative room, from a grid narrower than its two gaps, gives every column zero.
    room = std::max(room, 0);
    const bool fits = std::accumulate(naturals.begin(), naturals.end(), 0) <= room;
    // Where all fit, the widest columns are settled first, each keeping its width where an equal
    // share would be narrower; where they do not, the narrowest first, each keeping its width
    // where an equal share would be wider. The columns left share what remains equally.
    std::array<std::size_t, 3> order{0, 1, 2};
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return fits ? naturals[a] > naturals[b] : naturals[a] < naturals[b];
    });
    std::array<int, 3> widths{};
    int left = room;
    std::size_t settled = 0;
    for (; settled < order.size(); ++settled) {
        const std::size_t column = order[settled];
        // Example with naturals {50, 30, 20} and room 120, which fit: column 0 keeps 50 because 50
        // > 120/3. Then 30 <= 70/2 stops the loop, and columns 1 and 2 get 35 each. Without fit,
        // {20, 60, 80} in 120: 20 <= 40 keeps 20, then 60 > 100/2 stops, and the others get 50
        // each.
        const int share = left / static_cast<int>(order.size() - settled);
        if (fits ? naturals[column] <= share : naturals[column] > share) break;
        widths[column] = naturals[column];
        left -= naturals[column];
    }
    for (std::size_t i = settled; i < order.size(); ++i) {
        // Each share is taken from `left` before the next is computed, so the last column gets the
        // remainder of the integer division and the widths always sum to `room`. For example, 71
        // over two columns gives 35 and 36.
        const int share = left / static_cast<int>(order.size() - i);
        widths[order[i]] = share;
        left -= share;
    }
    return widths;
}

TotalsGrid::Fit TotalsGrid::fit(const std::array<int, 3>& legends,
                                const std::vector<std::array<int, 3>>& values, int room) {
    Fit fit;
    for (fit.step = 0; fit.step < values.size(); ++fit.step) {
        const auto& durations = values[fit.step];
        std::array<int, 3> naturals{};
        for (std::size_t column = 0; column < 3; ++column) {
            naturals[column] = std::max(legends[column], durations[column]);
        }
        fit.columns = columnWidths(naturals, room);
        bool fits = true;
        for (std::size_t column = 0; column < 3; ++column) {
            fits = fits && durations[column] <= fit.columns[column];
        }
        // The last size is returned even when a duration still does not fit; that duration then
        // ends in "…".
        if (fits || fit.step + 1 == values.size()) return fit;
    }
    // Reached only when `values` is empty: the columns then follow the legends alone, and `step`
    // stays 0.
    fit.columns = columnWidths(legends, room);
    return fit;
}

int TotalsGrid::heightForWidth(int width) const {
    const auto heights = rows(fitAt(width));
    return heights[0] + rowSpacing + heights[1];
}

QSize TotalsGrid::sizeHint() const {
    // The natural width is each column's wider cell at the largest value size, plus the two gaps.
    // `fit` then gives every column its natural width, so the hint's height has no wrapped legend.
    int width = 2 * columnSpacing;
    for (std::size_t column = 0; column < 3; ++column) {
        width += std::max(legend_[column]->lineWidth(),
                          values_[column]->widthAt(TotalValue::largestSize));
    }
    return {width, heightForWidth(width)};
}

QSize TotalsGrid::minimumSizeHint() const {
    int width = 2 * columnSpacing;
    for (std::size_t column = 0; column < 3; ++column) {
        width += std::max(legend_[column]->minimumSizeHint().width(),
                          values_[column]->minimumSizeHint().width());
    }
    return {width, heightForWidth(width)};
}

void TotalsGrid::resizeEvent(QResizeEvent*) {
    place();
}

int TotalsGrid::valueSize(std::size_t step) {
    return TotalValue::largestSize - static_cast<int>(step);
}

TotalsGrid::Fit TotalsGrid::fitAt(int width) const {
    std::array<int, 3> legends{};
    for (std::size_t column = 0; column < 3; ++column) {
        legends[column] = legend_[column]->lineWidth();
    }
    std::vector<std::array<int, 3>> values;
    // Sizes 15 down to 12 give four steps, with index `step` at size `largestSize - step`, which
    // matches `valueSize`.
    for (int size = TotalValue::largestSize; size >= TotalValue::smallestSize; --size) {
        std::array<int, 3>& widths = values.emplace_back();
        for (std::size_t column = 0; column < 3; ++column) {
            widths[column] = values_[column]->widthAt(size);
        }
    }
    // The two gaps are taken off the room before the columns share it.
    return fit(legends, values, width - 2 * columnSpacing);
}

std::array<int, 2> TotalsGrid::rows(const Fit& fit) const {
    std::array<int, 2> heights{0, TotalValue::heightAt(valueSize(fit.step))};
    for (std::size_t column = 0; column < 3; ++column) {
        heights[0] = std::max(heights[0], legend_[column]->heightForWidth(fit.columns[column]));
    }
    return heights;
}

void TotalsGrid::place() {
    const Fit fit = fitAt(width());
    const auto heights = rows(fit);
    const int valuesTop = heights[0] + rowSpacing;
    int x = 0;
    for (std::size_t column = 0; column < 3; ++column) {
        const int w = fit.columns[column];
        // Each legend gets its own wrapped height, while every duration gets the common second-row
        // height and the same text size.
        legend_[column]->setGeometry(x, 0, w, legend_[column]->heightForWidth(w));
        values_[column]->setTextSize(valueSize(fit.step));
        values_[column]->setGeometry(x, valuesTop, w, heights[1]);
        x += w + columnSpacing;
    }
}

}  // namespace Dormiscope

#include "Dormiscope/menu/TotalsGrid.h"

#include <algorithm>
#include <numeric>

#include "Dormiscope/menu/TotalViews.h"

namespace Dormiscope {

namespace {

constexpr int columnSpacing = 6;
constexpr int rowSpacing = 1;

}  // namespace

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
    updateGeometry();
    place();
}

std::array<int, 3> TotalsGrid::columnWidths(const std::array<int, 3>& naturals, int room) {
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
        const int share = left / static_cast<int>(order.size() - settled);
        if (fits ? naturals[column] <= share : naturals[column] > share) break;
        widths[column] = naturals[column];
        left -= naturals[column];
    }
    for (std::size_t i = settled; i < order.size(); ++i) {
        const int share = left / static_cast<int>(order.size() - i);
        widths[order[i]] = share;
        left -= share;
    }
    return widths;
}

int TotalsGrid::heightForWidth(int width) const {
    const auto heights = rows(columns(width));
    return heights[0] + rowSpacing + heights[1];
}

QSize TotalsGrid::sizeHint() const {
    int width = 2 * columnSpacing;
    for (std::size_t column = 0; column < 3; ++column) {
        width += std::max(legend_[column]->sizeHint().width(), values_[column]->sizeHint().width());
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

std::array<int, 3> TotalsGrid::columns(int width) const {
    std::array<int, 3> naturals{};
    for (std::size_t column = 0; column < 3; ++column) {
        naturals[column] =
            std::max(legend_[column]->sizeHint().width(), values_[column]->sizeHint().width());
    }
    return columnWidths(naturals, width - 2 * columnSpacing);
}

std::array<int, 2> TotalsGrid::rows(const std::array<int, 3>& widths) const {
    std::array<int, 2> heights{};
    for (std::size_t column = 0; column < 3; ++column) {
        heights[0] = std::max(heights[0], legend_[column]->heightForWidth(widths[column]));
        heights[1] = std::max(heights[1], values_[column]->heightForWidth(widths[column]));
    }
    return heights;
}

void TotalsGrid::place() {
    const auto widths = columns(width());
    const int valuesTop = rows(widths)[0] + rowSpacing;
    int x = 0;
    for (std::size_t column = 0; column < 3; ++column) {
        const int w = widths[column];
        legend_[column]->setGeometry(x, 0, w, legend_[column]->heightForWidth(w));
        values_[column]->setGeometry(x, valuesTop, w, values_[column]->heightForWidth(w));
        x += w + columnSpacing;
    }
}

}  // namespace Dormiscope

#include "Dormiscope/views/RowsThatFit.h"

#include <algorithm>
#include <cstdint>

#include <QBoxLayout>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "Dormiscope/views/Layouts.h"

namespace Dormiscope {

int RowsThatFit::shown(int count, int room, int row, int spacing, int countLine) {
    if (count <= 0) return 0;
    // In 64 bits: a list of thousands of rows is taller than an int holds only in theory, a room
    // of "no limit" is the largest int.
    const std::int64_t rows = count;
    const std::int64_t pitch = std::int64_t{row} + spacing;
    if (rows * pitch - spacing <= room) return count;
    const std::int64_t fitting = pitch > 0 ? (std::int64_t{room} - countLine) / pitch : rows;
    return static_cast<int>(
        std::clamp<std::int64_t>(fitting, std::min(rows, std::int64_t{atLeast}), rows));
}

int RowsThatFit::shownIn(const Column& column, int count, QSize room) {
    const QLayout* layout = column.widget->layout();
    const QMargins margins = layout->contentsMargins();
    const int width = room.width() - margins.left() - margins.right();
    // The largest count the line can show, for its height; it stands as far below the last row
    // as the parts stand apart, not the rows.
    column.more->setText(moreText(count));
    const int countLine =
        column.more->heightForWidth(width) + column.partsSpacing - column.rowSpacing;
    // Everything but the rows and the count line keeps its height, whatever the number of rows.
    activateLayouts(column.widget);
    const auto heightOf = [&](QWidget* part) {
        return heightAt(column.column->itemAt(column.column->indexOf(part)), width);
    };
    int others = heightAt(layout, room.width()) - heightOf(column.rows);
    if (column.more->isVisibleTo(column.widget)) {
        others -= heightOf(column.more) + column.partsSpacing;
    }
    return shown(count, room.height() - others, column.rowHeight, column.rowSpacing, countLine);
}

QString RowsThatFit::moreText(int rest) {
    // %Ln is the number in the locale's grouping: a comma, a point, an apostrophe or a no-break
    // space, none of which a line breaks at.
    return QCoreApplication::translate("Dormiscope::RowsThatFit", "and %Ln more", nullptr, rest);
}

int RowsThatFit::mostShown(int count, int row, int spacing, int room) {
    int tallest = room;
    for (const QScreen* screen : QGuiApplication::screens()) {
        tallest = std::max(tallest, screen->availableGeometry().height());
    }
    return shown(count, tallest, row, spacing, 0);
}

bool RowsThatFit::keepFirstRows(std::optional<DormiscopeCore::RightNow>& kept,
                                const DormiscopeCore::RightNow& now, std::size_t rows) {
    rows = std::min(rows, now.rows.size());
    const auto first = now.rows.begin();
    const auto last = first + static_cast<std::ptrdiff_t>(rows);
    if (kept && kept->style == now.style && kept->title == now.title &&
        kept->subtitle == now.subtitle && kept->chip == now.chip &&
        kept->footnote == now.footnote &&
        std::equal(kept->rows.begin(), kept->rows.end(), first, last)) {
        return false;
    }
    if (!kept) kept.emplace(DormiscopeCore::LiveStatus(), icu::Locale::getRoot());
    kept->style = now.style;
    kept->title = now.title;
    kept->subtitle = now.subtitle;
    kept->chip = now.chip;
    kept->footnote = now.footnote;
    kept->rows.assign(first, last);
    return true;
}

}  // namespace Dormiscope

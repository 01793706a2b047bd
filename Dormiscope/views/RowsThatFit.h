#pragma once

#include <cstddef>
#include <optional>

#include <QString>

class QBoxLayout;
class QLabel;
class QSize;
class QWidget;

#include "DormiscopeCore/lines/RightNow.h"

namespace Dormiscope {

/// How a list that comes from outside is laid out: only the rows that fit its room, then one line
/// that counts the rest. Any local user may hold thousands of inhibitor locks, and each is a live
/// holder: the main thread's work and the window's height follow the room, not the list.
class RowsThatFit {
public:
    /// The rows shown however little room there is, when the list has as many.
    static constexpr int atLeast = 3;

    /// How many of `count` rows a column `room` tall shows, each row `row` tall and `spacing`
    /// from the next: every row when they all fit; otherwise as many as fit above the line that
    /// counts the rest, `countLine` tall and `spacing` below the last row shown, but at least
    /// `atLeast`, and the count line still follows them.
    static int shown(int count, int room, int row, int spacing, int countLine);

    /// Where a widget shows such a list: `rows`, the box of the rows, `rowSpacing` apart and each
    /// `rowHeight` tall, and `more`, the line that counts the rest, are both in `column`,
    /// `partsSpacing` from the parts around them; `column` is in the widget's own layout.
    struct Column {
        QWidget* widget;
        QBoxLayout* column;
        QWidget* rows;
        QLabel* more;
        int rowHeight;
        int rowSpacing;
        int partsSpacing;
    };

    /// How many of `count` rows `column` shows when its widget has `room`, as `shown` counts them:
    /// the widget's other parts keep the heights they have now, and the count line is measured
    /// with the largest count it can show (which it is left showing).
    static int shownIn(const Column& column, int count, QSize room);

    /// The line that counts `rest` rows not shown, "and 7,990 more", the number in the grouping
    /// of the default locale, whose separators never let a line break inside it.
    static QString moreText(int rest);

    /// The most of `count` rows, each at least `row` tall and `spacing` apart, that a column as
    /// tall as the work area of the tallest screen shows, or one `room` tall when that is taller.
    static int mostShown(int count, int row, int spacing, int room = 0);

    /// Makes `kept` the right-now block `now` with only its first `rows` rows, and answers
    /// whether that changed it. Field by field: a copy of the whole block copies every row.
    static bool keepFirstRows(std::optional<DormiscopeCore::RightNow>& kept,
                              const DormiscopeCore::RightNow& now, std::size_t rows);
};

}  // namespace Dormiscope

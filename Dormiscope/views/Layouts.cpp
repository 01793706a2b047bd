#include "Dormiscope/views/Layouts.h"

#include <QLayoutItem>
#include <QWidget>

namespace Dormiscope {

QHBoxLayout* makeRow(int spacing, const QMargins& margins) {
    auto* row = new QHBoxLayout;
    row->setSpacing(spacing);
    row->setContentsMargins(margins);
    return row;
}

QVBoxLayout* makeColumn(int spacing, const QMargins& margins) {
    auto* column = new QVBoxLayout;
    column->setSpacing(spacing);
    column->setContentsMargins(margins);
    return column;
}

void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QLayout* nested = item->layout()) clearLayout(nested);
        delete item->widget();
        delete item;
    }
}

void addFlexibleSpace(QBoxLayout* layout, int minimum) {
    const bool horizontal = layout->direction() == QBoxLayout::LeftToRight ||
                            layout->direction() == QBoxLayout::RightToLeft;
    layout->addItem(
        horizontal ? new QSpacerItem(minimum, 0, QSizePolicy::Expanding, QSizePolicy::Minimum)
                   : new QSpacerItem(0, minimum, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

}  // namespace Dormiscope

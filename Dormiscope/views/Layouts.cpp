/*
 * Helpers that build box layouts, empty them, add stretch and measure heights. activateLayouts
 * forces pending layout work to happen at once, so the height helpers read current numbers right
 * after content changes.
 */
#include "Dormiscope/views/Layouts.h"

#include <QLayoutItem>
#include <QScreen>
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
    // takeAt(0) returns null once the layout is empty, which ends the loop; items are always taken
    // from the front.
    while (QLayoutItem* item = layout->takeAt(0)) {
        // A nested layout is emptied first, so its widgets are deleted too, not just its item.
        if (QLayout* nested = item->layout()) clearLayout(nested);
        // Deleting a null pointer does nothing, so spacer and layout items pass through here
        // harmlessly.
        delete item->widget();
        delete item;
    }
}

void addFlexibleSpace(QBoxLayout* layout, int minimum) {
    // The spacer stretches only along the box's direction and stays at its minimum across it.
    const bool horizontal = layout->direction() == QBoxLayout::LeftToRight ||
                            layout->direction() == QBoxLayout::RightToLeft;
    layout->addItem(
        horizontal ? new QSpacerItem(minimum, 0, QSizePolicy::Expanding, QSizePolicy::Minimum)
                   : new QSpacerItem(0, minimum, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void activateLayouts(QWidget* root) {
    // Found parents first: backwards, every widget comes after the widgets inside it.
    const auto widgets = root->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        // Qt shows a widget that a layout takes into a shown parent on the next turn of the event
        // loop, and lays it out as hidden until then.
        if (widget->isHidden() && !widget->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
            !widget->isWindow() && widget->parentWidget()->isVisible()) {
            widget->show();
        }
    }
    // In reverse, each inner widget's layout activates before the layouts of the widgets holding
    // it, so outer layouts read settled hints.
    for (auto widget = widgets.crbegin(); widget != widgets.crend(); ++widget) {
        if (QLayout* layout = (*widget)->layout()) layout->activate();
    }
    if (QLayout* layout = root->layout()) layout->activate();
}

int heightAt(const QLayout* layout, int width) {
    // Without height-for-width, the height is the same at every width.
    return layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                       : layout->totalSizeHint().height();
}

int heightAt(const QLayoutItem* item, int width) {
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

QSize screenWorkArea(const QWidget* widget) {
    const QScreen* shown = widget->screen();
    // A widget not yet on a screen gets a fixed 640 × 480 area.
    return shown ? shown->availableGeometry().size() : QSize(640, 480);
}

}  // namespace Dormiscope

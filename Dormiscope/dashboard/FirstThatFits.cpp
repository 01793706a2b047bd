/*
 * Switches between two children by width. `shown()` picks the first child while its size-hint
 * width fits the widget. `refit()` runs at construction and on each resize; it hides the other
 * child and stretches the chosen one over the whole widget.
 */
#include "Dormiscope/dashboard/FirstThatFits.h"

#include <algorithm>

namespace Dormiscope {

FirstThatFits::FirstThatFits(QWidget* first, QWidget* second, QWidget* parent)
    : QWidget(parent), first_(first), second_(second) {
    first_->setParent(this);
    second_->setParent(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    refit();
}

QWidget* FirstThatFits::shown() const {
    // Ties go to the first child: a first child 300 wide is still chosen at a width of exactly
    // 300.
    return first_->sizeHint().width() <= width() ? first_ : second_;
}

QSize FirstThatFits::sizeHint() const {
    return {first_->sizeHint().width(),
            std::max(first_->sizeHint().height(), second_->sizeHint().height())};
}

QSize FirstThatFits::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void FirstThatFits::resizeEvent(QResizeEvent*) {
    refit();
}

void FirstThatFits::refit() {
    auto* visible = shown();
    auto* hidden = visible == first_ ? second_ : first_;
    hidden->hide();
    visible->setGeometry(rect());
    visible->show();
    // A child's new content may change the height this widget asks for.
    updateGeometry();
}

}  // namespace Dormiscope

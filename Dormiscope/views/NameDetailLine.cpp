/*
 * A widget that places two eliding labels on one line by hand, not through a layout. Each label's
 * one-line size is measured only when its text changes. widths splits the line between the two
 * sizes, and place sets both geometries on every resize or text change. A detail with empty text
 * is hidden, and it then takes neither width nor the gap.
 */
#include "Dormiscope/views/NameDetailLine.h"

#include <algorithm>

#include <QFontMetrics>

#include "Dormiscope/views/TextLabel.h"

namespace Dormiscope {

NameDetailLine::NameDetailLine(TextLabel* name, TextLabel* detail, int gap, QWidget* parent)
    : QWidget(parent), name_(name), detail_(detail), gap_(gap) {
    name_->setParent(this);
    detail_->setParent(this);
    // The labels' eliding setting lets them cut their text with an ellipsis when place gives them
    // less than their natural width.
    name_->eliding();
    detail_->eliding();
    detail_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // An empty detail is hidden, so gap() and the size hints leave it out.
    detail_->setVisible(!detail_->text().isEmpty());
    name_natural_ = naturalSize(*name_);
    detail_natural_ = naturalSize(*detail_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize NameDetailLine::naturalSize(const TextLabel& label) {
    const QMargins margins = label.contentsMargins();
    // QLabel's margin applies on every side, so it counts twice in each direction.
    const int extra = 2 * label.margin();
    const QFontMetrics metrics = label.fontMetrics();
    return {metrics.horizontalAdvance(label.text()) + margins.left() + margins.right() + extra,
            metrics.height() + margins.top() + margins.bottom() + extra};
}

void NameDetailLine::setTexts(const QString& name, const QString& detail) {
    // Unchanged texts return early, so the costly measuring and relayout run only on a real
    // change.
    if (name == name_->text() && detail == detail_->text()) return;
    name_->setText(name);
    detail_->setText(detail);
    name_natural_ = naturalSize(*name_);
    detail_natural_ = naturalSize(*detail_);
    detail_->setVisible(!detail.isEmpty());
    updateGeometry();
    place();
}

std::pair<int, int> NameDetailLine::widths(int name, int detail, int gap, int width) {
    // A line narrower than the gap leaves no room, not a negative width.
    const int room = std::max(width - gap, 0);
    if (name + detail <= room) return {name, detail};
    // Example: width 100 and gap 10 leave room 90; a name of 70 and a detail of 40 need 110; half
    // is 45; the name exceeds it, the detail does not, so the result is {50, 40}.
    const int half = room / 2;
    if (name <= half) return {name, room - name};
    if (detail <= half) return {room - detail, detail};
    return {half, room - half};
}

QSize NameDetailLine::sizeHint() const {
    const QSize name = name_natural_;
    // A hidden detail adds neither its width nor the gap.
    const QSize detail = detail_->isVisibleTo(this) ? detail_natural_ : QSize(0, 0);
    return {name.width() + gap() + detail.width(), std::max(name.height(), detail.height())};
}

QSize NameDetailLine::minimumSizeHint() const {
    const QSize name = name_->minimumSizeHint();
    const QSize detail = detail_->isVisibleTo(this) ? detail_->minimumSizeHint() : QSize(0, 0);
    // The height stays the natural one; only the width shrinks to the labels' minimums.
    return {name.width() + gap() + detail.width(), sizeHint().height()};
}

void NameDetailLine::resizeEvent(QResizeEvent*) {
    place();
}

int NameDetailLine::gap() const {
    return detail_->isVisibleTo(this) ? gap_ : 0;
}

void NameDetailLine::place() {
    const bool withDetail = detail_->isVisibleTo(this);
    const auto [name, detail] =
        widths(name_natural_.width(), withDetail ? detail_natural_.width() : 0, gap(), width());
    // Each label is centred vertically on its own natural height, so labels of different fonts
    // line up on the middle.
    auto centred = [this](QSize natural) { return (height() - natural.height()) / 2; };
    name_->setGeometry(0, centred(name_natural_), name, name_natural_.height());
    // The detail is set against the trailing edge; without a detail its width is 0.
    detail_->setGeometry(width() - detail, centred(detail_natural_), detail,
                         detail_natural_.height());
}

}  // namespace Dormiscope

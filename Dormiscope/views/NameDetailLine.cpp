#include "Dormiscope/views/NameDetailLine.h"

#include <algorithm>

#include "Dormiscope/views/TextLabel.h"

namespace Dormiscope {

NameDetailLine::NameDetailLine(TextLabel* name, TextLabel* detail, int gap, QWidget* parent)
    : QWidget(parent), name_(name), detail_(detail), gap_(gap) {
    name_->setParent(this);
    detail_->setParent(this);
    name_->eliding();
    detail_->eliding();
    detail_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    detail_->setVisible(!detail_->text().isEmpty());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void NameDetailLine::setTexts(const QString& name, const QString& detail) {
    if (name == name_->text() && detail == detail_->text()) return;
    name_->setText(name);
    detail_->setText(detail);
    detail_->setVisible(!detail.isEmpty());
    updateGeometry();
    place();
}

std::pair<int, int> NameDetailLine::widths(int name, int detail, int gap, int width) {
    const int room = std::max(width - gap, 0);
    if (name + detail <= room) return {name, detail};
    const int half = room / 2;
    if (name <= half) return {name, room - name};
    if (detail <= half) return {room - detail, detail};
    return {half, room - half};
}

QSize NameDetailLine::sizeHint() const {
    const QSize name = name_->sizeHint();
    const QSize detail = detail_->isVisibleTo(this) ? detail_->sizeHint() : QSize(0, 0);
    return {name.width() + gap() + detail.width(), std::max(name.height(), detail.height())};
}

QSize NameDetailLine::minimumSizeHint() const {
    const QSize name = name_->minimumSizeHint();
    const QSize detail = detail_->isVisibleTo(this) ? detail_->minimumSizeHint() : QSize(0, 0);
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
    const auto [name, detail] = widths(
        name_->sizeHint().width(), withDetail ? detail_->sizeHint().width() : 0, gap(), width());
    auto centred = [this](const TextLabel* label) {
        return (height() - label->sizeHint().height()) / 2;
    };
    name_->setGeometry(0, centred(name_), name, name_->sizeHint().height());
    detail_->setGeometry(width() - detail, centred(detail_), detail, detail_->sizeHint().height());
}

}  // namespace Dormiscope

#include "Dormiscope/dashboard/OverlayScrollers.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>

namespace Dormiscope {

namespace {

class TransientStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ScrollBar_Transient) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

OverlayScrollers* OverlayScrollers::install(QAbstractScrollArea* area) {
    return new OverlayScrollers(area);
}

OverlayScrollers::OverlayScrollers(QAbstractScrollArea* area) : QObject(area), area_(area) {
    apply();
    // The application's style change reaches every widget as a style change event; the scroll
    // bars keep their own style, so the area's own event is the signal to follow.
    area->installEventFilter(this);
}

bool OverlayScrollers::eventFilter(QObject* watched, QEvent* event) {
    if (watched == area_ && event->type() == QEvent::StyleChange && !applying_) apply();
    return QObject::eventFilter(watched, event);
}

void OverlayScrollers::apply() {
    applying_ = true;
    // The proxy owns a fresh instance of the application's current style; the bar owns neither,
    // so each proxy is parented to its bar and goes with it.
    for (auto* bar : {area_->verticalScrollBar(), area_->horizontalScrollBar()}) {
        auto* base = QStyleFactory::create(QApplication::style()->name());
        auto* style = new TransientStyle(base);
        auto* previous = bar->style();
        style->setParent(bar);
        bar->setStyle(style);
        if (dynamic_cast<TransientStyle*>(previous) != nullptr) previous->deleteLater();
    }
    // The area lays its bars out over the viewport or beside it by the bars' style; tell it the
    // style changed.
    QEvent changed(QEvent::StyleChange);
    QCoreApplication::sendEvent(area_, &changed);
    applying_ = false;
}

}  // namespace Dormiscope

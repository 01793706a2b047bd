#include "Dormiscope/app/ModelBridge.h"

#include <mutex>

namespace Dormiscope {

using DormiscopeCore::MenuModel;

/// Where a read's worker thread posts its outcome. The bridge empties it when it goes, under the
/// lock, so a worker either posts while the bridge still exists (and Qt drops the posted call
/// with the bridge) or finds nobody.
struct ModelBridge::Mailbox {
    std::mutex mutex;
    QObject* receiver;
};

ModelBridge::ModelBridge(DormiscopeCore::SystemReads reads, DormiscopeCore::Calendar calendar,
                         icu::Locale locale, std::chrono::milliseconds tick, QObject* parent)
    : QObject(parent), mailbox_(std::make_shared<Mailbox>()) {
    mailbox_->receiver = this;
    model_ = MenuModel::create(std::move(reads), std::move(calendar), std::move(locale),
                               [mailbox = mailbox_](std::function<void()> task) {
                                   const std::lock_guard lock(mailbox->mutex);
                                   if (!mailbox->receiver) return;
                                   QMetaObject::invokeMethod(mailbox->receiver, std::move(task),
                                                             Qt::QueuedConnection);
                               });
    for (const auto property :
         {MenuModel::Property::live, MenuModel::Property::refresh, MenuModel::Property::dayIndex}) {
        model_->observe(property, [this] { scheduleChanged(); });
    }
    timer_.setInterval(tick);
    // The tick may come a little late so that the system can bundle it with other wake-ups.
    timer_.setTimerType(Qt::CoarseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        model_->tick();
        emit ticked();
    });
}

ModelBridge::~ModelBridge() {
    const std::lock_guard lock(mailbox_->mutex);
    mailbox_->receiver = nullptr;
}

void ModelBridge::start() {
    model_->start();
    timer_.start();
}

void ModelBridge::scheduleChanged() {
    if (changePending_) return;
    changePending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            changePending_ = false;
            emit changed();
        },
        Qt::QueuedConnection);
}

}  // namespace Dormiscope

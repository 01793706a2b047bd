#include "Dormiscope/platform/linux/LogindWakeObserver.h"

#include <mutex>
#include <string>
#include <thread>

#include "DormiscopeCore/platform/linux/BusConnection.h"

namespace Dormiscope {

/// Where the connecting thread hands the bus over. The observer empties it when it goes, under
/// the lock, so the thread either hands over while the observer still exists (and Qt drops the
/// posted call with the observer) or finds nobody.
struct LogindWakeObserver::Mailbox {
    std::mutex mutex;
    LogindWakeObserver* receiver;
};

LogindWakeObserver::LogindWakeObserver(QObject* parent)
    : WakeObserver(parent), mailbox_(std::make_shared<Mailbox>()) {
    mailbox_->receiver = this;
    std::thread([mailbox = mailbox_, address = DormiscopeCore::platform::systemBusAddress()] {
        // NOTE: Qt connects all its buses on one thread of its own, where it waits without a
        // time limit for a bus that takes the connection and never answers; every later
        // connection of the program, and the program's end, would wait behind it. So the bus first
        // has to greet a connection of our own within the deadline.
        if (!DormiscopeCore::platform::BusConnection(address).connect()) return;
        // Under the lock: the observer, and the application with it, waits to go until Qt has
        // connected, which takes milliseconds on a bus that has just answered.
        const std::lock_guard lock(mailbox->mutex);
        if (!mailbox->receiver) return;
        const auto bus = QDBusConnection::connectToBus(QString::fromStdString(address),
                                                       QStringLiteral("dormiscope-system-bus"));
        QMetaObject::invokeMethod(
            mailbox->receiver, [observer = mailbox->receiver, bus] { observer->listen(bus); },
            Qt::QueuedConnection);
    }).detach();
}

LogindWakeObserver::LogindWakeObserver(QDBusConnection bus, QObject* parent)
    : WakeObserver(parent) {
    listen(std::move(bus));
}

LogindWakeObserver::~LogindWakeObserver() {
    if (!mailbox_) return;
    const std::lock_guard lock(mailbox_->mutex);
    mailbox_->receiver = nullptr;
}

void LogindWakeObserver::listen(QDBusConnection bus) {
    // Only the owner of logind's name can send under it, so the signal is logind's own.
    listening_ = bus.isConnected() &&
                 bus.connect(QStringLiteral("org.freedesktop.login1"),
                             QStringLiteral("/org/freedesktop/login1"),
                             QStringLiteral("org.freedesktop.login1.Manager"),
                             QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
}

void LogindWakeObserver::prepareForSleep(bool goingToSleep) {
    if (!goingToSleep) emit didWake();
}

}  // namespace Dormiscope

#include "Dormiscope/platform/linux/LogindWakeObserver.h"

namespace Dormiscope {

LogindWakeObserver::LogindWakeObserver(QDBusConnection bus, QObject* parent)
    : WakeObserver(parent) {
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

#pragma once

#include <QDBusConnection>

#include "Dormiscope/platform/WakeObserver.h"

namespace Dormiscope {

/// Hears of a wake from logind: its `PrepareForSleep` signal with `false` (resuming) on the
/// system bus. `true` (about to sleep) is ignored. Without a bus it never tells anything.
class LogindWakeObserver : public WakeObserver {
    Q_OBJECT

public:
    explicit LogindWakeObserver(QDBusConnection bus = QDBusConnection::systemBus(),
                                QObject* parent = nullptr);

    /// Whether the observer listens on a bus.
    bool isListening() const { return listening_; }

private slots:
    void prepareForSleep(bool goingToSleep);

private:
    bool listening_ = false;
};

}  // namespace Dormiscope

#pragma once

#include <memory>

#include <QDBusConnection>

#include "Dormiscope/platform/WakeObserver.h"

namespace Dormiscope {

/// Hears of a wake from logind: its `PrepareForSleep` signal with `false` (resuming) on the
/// system bus. `true` (about to sleep) is ignored. Without a bus it never tells anything.
class LogindWakeObserver : public WakeObserver {
    Q_OBJECT

public:
    /// Listens on the system bus once connected to it. It connects on a thread of its own, so that
    /// nobody waits for a bus that is slow or stuck: one that has not greeted a connection within
    /// five seconds is given up, and the observer never tells anything.
    explicit LogindWakeObserver(QObject* parent = nullptr);
    /// Listens on `bus` at once.
    explicit LogindWakeObserver(QDBusConnection bus, QObject* parent = nullptr);
    ~LogindWakeObserver() override;

    /// Whether the observer listens on a bus.
    bool isListening() const { return listening_; }

private slots:
    void prepareForSleep(bool goingToSleep);

private:
    struct Mailbox;

    void listen(QDBusConnection bus);

    std::shared_ptr<Mailbox> mailbox_;
    bool listening_ = false;
};

}  // namespace Dormiscope

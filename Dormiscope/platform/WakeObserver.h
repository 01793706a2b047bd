#pragma once

#include <QObject>

namespace Dormiscope {

/// Tells when the computer has woken from sleep.
class WakeObserver : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    /// The computer woke from sleep. Emitted on the main thread, once per wake.
    void didWake();
};

}  // namespace Dormiscope

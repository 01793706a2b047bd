#pragma once

#include <chrono>
#include <memory>

#include <QObject>
#include <QTimer>

#include "DormiscopeCore/model/MenuModel.h"

namespace Dormiscope {

/// The one link between the menu model and Qt: owns the model, runs its live-status tick, brings
/// its finished reads back to the main thread and turns its observers into one signal.
class ModelBridge : public QObject {
    Q_OBJECT

public:
    /// How often the live status is read again.
    static constexpr std::chrono::milliseconds tickInterval{15000};

    /// Creates the model; nothing starts until `start()`.
    ModelBridge(DormiscopeCore::SystemReads reads, DormiscopeCore::Calendar calendar,
                icu::Locale locale, std::chrono::milliseconds tick = tickInterval,
                QObject* parent = nullptr);
    /// Releases the model. A log read still running is left to finish on its own; its outcome is
    /// dropped.
    ~ModelBridge() override;

    DormiscopeCore::MenuModel& model() { return *model_; }
    const DormiscopeCore::MenuModel& model() const { return *model_; }

    /// The launch refresh, then the repeating live-status tick.
    void start();

signals:
    /// The live status, the report or the selected day changed; emitted at most once per turn of
    /// the event loop, after the changes of that turn.
    void changed();
    /// The live-status tick fired: texts that follow the clock are due again.
    void ticked();

private:
    struct Mailbox;

    void scheduleChanged();

    std::shared_ptr<Mailbox> mailbox_;
    std::shared_ptr<DormiscopeCore::MenuModel> model_;
    QTimer timer_;
    bool changePending_ = false;
};

}  // namespace Dormiscope

#pragma once

#include <optional>

#include <QWidget>

#include "Dormiscope/menu/MenuActions.h"

namespace Dormiscope {

class LinkButton;
class SwitchToggle;
class TextLabel;

/// The "Open at Login" switch. It shows the login-item status it read last (not the value the
/// user asked for), says when a change or the opening of the login-item settings failed, with the
/// failure's description under that message and as the row's tooltip, or when approval is
/// needed, and acts only through the menu's actions.
class LoginItemRow : public QWidget {
    Q_OBJECT

public:
    explicit LoginItemRow(MenuActions actions, QWidget* parent = nullptr);

    /// The status is enabled.
    bool isOn() const;
    /// The user flipped the switch to `on`.
    void setOn(bool on);
    /// "Could not change this setting." after a refused change or settings that did not open,
    /// "Needs approval in System Settings." while approval is pending, otherwise nothing.
    std::optional<QString> message() const;
    /// Forgets the last failure and reads the status again; called each time the row is shown.
    void refresh();

    LoginItemStatus status() const { return status_; }
    std::optional<QString> failure() const { return failure_; }

    /// The parts, for the tests.
    SwitchToggle* toggle() const { return toggle_; }
    QWidget* messageBlock() const { return messageBlock_; }
    /// The failure's description under the message, shown while there is a failure.
    TextLabel* failureLabel() const { return failureLabel_; }

private:
    void openSettings();
    void showState();

    MenuActions actions_;
    LoginItemStatus status_ = LoginItemStatus::notRegistered;
    std::optional<QString> failure_;

    SwitchToggle* toggle_;
    QWidget* messageBlock_;
    TextLabel* messageLabel_;
    TextLabel* failureLabel_;
};

}  // namespace Dormiscope

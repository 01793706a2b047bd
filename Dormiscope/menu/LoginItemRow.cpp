/*
 * A row with an "Open at Login" switch and, under it, a message block with a failure text and a
 * link to the login-item settings. Flipping the switch, following the link and refresh each end in
 * showState, which sets the switch, message, failure text and tooltip from status_ and failure_
 * alone. Because of that, the switch shows the status last read from the system, not the position
 * the user clicked. Every effect goes through the MenuActions closures, and any std::exception
 * they throw becomes failure_.
 */
#include "Dormiscope/menu/LoginItemRow.h"

#include <exception>

#include "Dormiscope/views/Layouts.h"
#include "Dormiscope/views/LinkButton.h"
#include "Dormiscope/views/SwitchToggle.h"
#include "Dormiscope/views/TextLabel.h"

namespace Dormiscope {

namespace {

constexpr int minimumSwitchRowHeight = 28;

}  // namespace

LoginItemRow::LoginItemRow(MenuActions actions, QWidget* parent)
    : QWidget(parent),
      actions_(std::move(actions)),
      toggle_(new SwitchToggle(tr("Open at Login"))),
      messageBlock_(new QWidget),
      messageLabel_(
          (new TextLabel(QString(), 12, QFont::Normal, Palette::secondaryText))->wrapping()),
      failureLabel_(
          (new TextLabel(QString(), 11, QFont::Normal, Palette::secondaryText))->wrapping()) {
    auto* stack = makeColumn(2);
    setLayout(stack);

    auto* switchRow = new QWidget;
    switchRow->setMinimumHeight(minimumSwitchRowHeight);
    auto* switchLayout = makeRow(-1, {10, 0, 10, 0});
    switchRow->setLayout(switchLayout);
    switchLayout->addWidget(
        (new TextLabel(tr("Open at Login"), 13, QFont::Normal, Palette::primaryText))->wrapping(),
        1, Qt::AlignVCenter);
    switchLayout->addWidget(toggle_, 0, Qt::AlignVCenter);
    stack->addWidget(switchRow);

    auto* messageLayout = makeColumn(2, {10, 0, 10, 4});
    messageBlock_->setLayout(messageLayout);
    messageLayout->addWidget(messageLabel_);
    messageLayout->addWidget(failureLabel_);
    auto* settings = new LinkButton(tr("Open Login Items & Extensions…"));
    // Aligned, so the link's fixed width does not narrow the message above it.
    messageLayout->addWidget(settings, 0, Qt::AlignLeft);
    stack->addWidget(messageBlock_);

    // clicked carries the toggle's new checked state; setOn then puts the switch back to whatever
    // status it reads.
    connect(toggle_, &QAbstractButton::clicked, this, &LoginItemRow::setOn);
    connect(settings, &QAbstractButton::clicked, this, [this] {
        openSettings();
        // The status is not read again here, but a failure to open the settings shows at once.
        showState();
    });
    showState();
}

bool LoginItemRow::isOn() const {
    return status_ == LoginItemStatus::enabled;
}

void LoginItemRow::setOn(bool on) {
    // Turning on while approval is pending opens the settings rather than registering again;
    // turning off still goes through setOpenAtLogin.
    if (on && status_ == LoginItemStatus::requiresApproval) {
        openSettings();
    } else {
        try {
            actions_.setOpenAtLogin(on);
            // Only a change that succeeds clears an earlier failure.
            failure_.reset();
        } catch (const std::exception& error) {
            failure_ = QString::fromUtf8(error.what());
        }
    }
    // Read again even after a failure, so the switch shows the actual state.
    status_ = actions_.loginItemStatus();
    showState();
}

std::optional<QString> LoginItemRow::message() const {
    if (failure_) return tr("Could not change this setting.");
    if (status_ == LoginItemStatus::requiresApproval) {
        return tr("Needs approval in System Settings.");
    }
    return std::nullopt;
}

void LoginItemRow::refresh() {
    failure_.reset();
    status_ = actions_.loginItemStatus();
    showState();
}

void LoginItemRow::openSettings() {
    // Without the closure nothing happens and any earlier failure stays.
    if (!actions_.openLoginItemsSettings) return;
    // A failure shows as a refused change does; showing the settings clears none.
    try {
        actions_.openLoginItemsSettings();
    } catch (const std::exception& error) {
        failure_ = QString::fromUtf8(error.what());
    }
}

void LoginItemRow::showState() {
    toggle_->setChecked(isOn());
    const auto text = message();
    messageLabel_->setText(text.value_or(QString()));
    messageBlock_->setVisible(text.has_value());
    failureLabel_->setText(failure_.value_or(QString()));
    // A failure whose description is empty still shows the generic message, but hides the empty
    // label under it.
    failureLabel_->setVisible(failure_.has_value() && !failure_->isEmpty());
    setToolTip(failure_.value_or(QString()));
}

}  // namespace Dormiscope

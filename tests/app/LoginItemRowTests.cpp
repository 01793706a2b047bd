/*
 * Exercises LoginItemRow against a scripted login-item service. FakeService gives the row a
 * MenuActions whose callbacks log each call by name and return the scripted status. An accepted
 * change applies the follow-up status, and a set refusal or settings-failure text makes the
 * callback throw std::runtime_error. The tests flip the switch with the mouse or with setOn, or
 * open the settings by the switch or the link button. They then compare the call log, the switch
 * state, the message, the tooltip and the texts visible under the switch. The row reads the status
 * on refresh, so each test calls refresh before acting.
 */
#include <stdexcept>

#include <QTest>

#include "Dormiscope/menu/LoginItemRow.h"
#include "Dormiscope/views/LinkButton.h"
#include "Dormiscope/views/SwitchToggle.h"
#include "Dormiscope/views/TextLabel.h"

using namespace Dormiscope;

// Registering the enum lets it serve as a QTest data column and a QFETCH target.
Q_DECLARE_METATYPE(Dormiscope::LoginItemStatus)

namespace {

/// A login-item service with a scripted status, recording every call.
struct FakeService {
    // Returned by loginItemStatus until an accepted change replaces it with statusAfterChange.
    LoginItemStatus status = LoginItemStatus::notRegistered;
    /// The status after a change the service accepts.
    LoginItemStatus statusAfterChange = LoginItemStatus::notRegistered;
    /// Refuse changes with this message, when set.
    QString refusal;
    // Call names in the order made: "status", "register", "unregister" or "settings".
    QStringList calls;
    /// Fail to show the settings with this message, when set.
    QString settingsFailure = {};

    // The lambdas capture this, so the service must outlive the row holding them; each test
    // declares the service before the row, so it is destroyed after it.
    MenuActions actions() {
        MenuActions actions;
        actions.loginItemStatus = [this] {
            calls.append("status");
            return status;
        };
        actions.setOpenAtLogin = [this](bool on) {
            calls.append(on ? "register" : "unregister");
            // Throwing before the assignment leaves the status as it was, so a refused change
            // reads back unchanged.
            if (!refusal.isEmpty()) throw std::runtime_error(refusal.toStdString());
            status = statusAfterChange;
        };
        actions.openLoginItemsSettings = [this] {
            calls.append("settings");
            if (!settingsFailure.isEmpty()) throw std::runtime_error(settingsFailure.toStdString());
        };
        return actions;
    }
};

// Expected message after any refused change or failed attempt to open the settings.
const QString couldNotChange = QStringLiteral("Could not change this setting.");

/// The texts the row shows under its switch, top to bottom.
QStringList shownMessages(const LoginItemRow& row) {
    QStringList shown;
    // Visibility is taken relative to the row, so this also works when the row itself was never
    // shown.
    if (!row.messageBlock()->isVisibleTo(&row)) return shown;
    for (const auto* label : row.messageBlock()->findChildren<TextLabel*>()) {
        if (label->isVisibleTo(&row)) shown << label->text();
    }
    return shown;
}
// Expected message while the status is requiresApproval.
const QString needsApproval = QStringLiteral("Needs approval in System Settings.");

}  // namespace

class LoginItemRowTests : public QObject {
    Q_OBJECT

private slots:
    void flippingTheSwitch_data();
    void flippingTheSwitch();
    void showingAgainClearsAFailure();
    void newRowWaitsUntilShown();
    void openingTheSettings_data();
    void openingTheSettings();
};

void LoginItemRowTests::flippingTheSwitch_data() {
    // Columns: starting status, status after an accepted change, refusal text, expected call log,
    // expected switch state, expected message and expected tooltip.
    QTest::addColumn<LoginItemStatus>("status");
    QTest::addColumn<LoginItemStatus>("after");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("tooltip");
    using S = LoginItemStatus;
    QTest::addRow("enabled, turned off")
        << S::enabled << S::notRegistered << QString()
        << QStringList{"status", "unregister", "status"} << false << QString() << QString();
    QTest::addRow("not registered, turned on")
        << S::notRegistered << S::enabled << QString()
        << QStringList{"status", "register", "status"} << true << QString() << QString();
    QTest::addRow("not found, turned on")
        << S::notFound << S::enabled << QString() << QStringList{"status", "register", "status"}
        << true << QString() << QString();
    // The registration is accepted but leaves the status at requiresApproval, so the switch reads
    // back off with the approval message.
    QTest::addRow("registration left pending")
        << S::notRegistered << S::requiresApproval << QString()
        << QStringList{"status", "register", "status"} << false << needsApproval << QString();
    // While approval is pending, a click opens the settings instead of registering, so "settings"
    // takes the place of "register" and the status stays pending.
    QTest::addRow("pending, turned on: settings only")
        << S::requiresApproval << S::enabled << QString()
        << QStringList{"status", "settings", "status"} << false << needsApproval << QString();
    // A refusal keeps notRegistered, so the switch stays off; the exception text becomes the
    // tooltip and shows under the generic message.
    QTest::addRow("registration refused")
        << S::notRegistered << S::enabled << QStringLiteral("Permission denied")
        << QStringList{"status", "register", "status"} << false << couldNotChange
        << QStringLiteral("Permission denied");
    // A refused unregistration keeps the status enabled, so the switch stays on.
    QTest::addRow("unregistration refused while enabled")
        << S::enabled << S::notRegistered << QStringLiteral("Operation not permitted")
        << QStringList{"status", "unregister", "status"} << true << couldNotChange
        << QStringLiteral("Operation not permitted");
}

void LoginItemRowTests::flippingTheSwitch() {
    QFETCH(LoginItemStatus, status);
    QFETCH(LoginItemStatus, after);
    QFETCH(QString, refusal);
    QFETCH(QStringList, calls);
    QFETCH(bool, on);
    QFETCH(QString, message);
    QFETCH(QString, tooltip);
    // Aggregate order is status, statusAfterChange, refusal, calls; settingsFailure keeps its
    // empty default.
    FakeService service{status, after, refusal, {}};
    LoginItemRow row(service.actions());
    row.show();
    // This refresh makes the first "status" call in every expected log.
    row.refresh();
    QCOMPARE(row.isOn(), status == LoginItemStatus::enabled);
    QCOMPARE(row.toggle()->isChecked(), row.isOn());

    QTest::mouseClick(row.toggle(), Qt::LeftButton);
    // The last "status" in each expected log is the row reading the status again after the change.
    QCOMPARE(service.calls, calls);
    QCOMPARE(row.isOn(), on);
    // The switch shows the status read last, not the value asked for.
    QCOMPARE(row.toggle()->isChecked(), on);
    QCOMPARE(row.message().value_or(QString()), message);
    QCOMPARE(row.messageBlock()->isVisibleTo(&row), !message.isEmpty());
    QCOMPARE(row.toolTip(), tooltip);
    // A failure's description shows under the message, not only as the tooltip.
    QStringList shown;
    if (!message.isEmpty()) shown << message;
    if (!tooltip.isEmpty()) shown << tooltip;
    // The message comes first and any failure description after it.
    QCOMPARE(shownMessages(row), shown);
}

void LoginItemRowTests::showingAgainClearsAFailure() {
    // This service refuses every change and stays at requiresApproval throughout.
    FakeService service{LoginItemStatus::requiresApproval,
                        LoginItemStatus::requiresApproval,
                        QStringLiteral("Permission denied"),
                        {}};
    LoginItemRow row(service.actions());
    row.refresh();
    // setOn is used directly, without a click or show, and the refusal makes it throw.
    row.setOn(false);
    // A failure wins over a pending approval.
    QCOMPARE(row.message(), couldNotChange);
    // A refresh drops the failure: the message falls back to the pending approval and the tooltip
    // empties.
    row.refresh();
    QCOMPARE(row.message(), needsApproval);
    QCOMPARE(row.toolTip(), QString());
    QCOMPARE(shownMessages(row), QStringList{needsApproval});

    // Changing the scripted status between refreshes makes the next refresh read notRegistered.
    service.status = LoginItemStatus::notRegistered;
    row.refresh();
    row.setOn(true);
    QCOMPARE(row.message(), couldNotChange);
    row.refresh();
    // With notRegistered and no failure there is no message at all, and the block hides.
    QCOMPARE(row.message(), std::nullopt);
    QVERIFY(!row.messageBlock()->isVisibleTo(&row));
}

void LoginItemRowTests::newRowWaitsUntilShown() {
    FakeService service{LoginItemStatus::enabled, LoginItemStatus::enabled, QString(), {}};
    LoginItemRow row(service.actions());
    // Before its first refresh the row reports notRegistered and has not called the service.
    QCOMPARE(row.status(), LoginItemStatus::notRegistered);
    QVERIFY(service.calls.isEmpty());
    row.refresh();
    QCOMPARE(row.status(), LoginItemStatus::enabled);
    QVERIFY(row.isOn());
}

void LoginItemRowTests::openingTheSettings_data() {
    QTest::addColumn<bool>("bySwitch");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message");
    QTest::addRow("the button") << false << QString() << needsApproval;
    QTest::addRow("the switch") << true << QString() << needsApproval;
    // When nothing opens, the row says so as it does for a refused change.
    QTest::addRow("the button, nothing opens")
        << false << QStringLiteral("Nothing could open the folder /a.") << couldNotChange;
    QTest::addRow("the switch, nothing opens")
        << true << QStringLiteral("Nothing could open the folder /a.") << couldNotChange;
}

void LoginItemRowTests::openingTheSettings() {
    QFETCH(bool, bySwitch);
    QFETCH(QString, failure);
    QFETCH(QString, message);
    // A pending approval shows the message block with its link; statusAfterChange is never
    // applied, since only setOpenAtLogin applies it.
    FakeService service{LoginItemStatus::requiresApproval, LoginItemStatus::enabled, QString(), {}};
    service.settingsFailure = failure;
    LoginItemRow row(service.actions());
    row.show();
    row.refresh();
    auto* button = row.messageBlock()->findChild<LinkButton*>();
    QCOMPARE(button->text(), QStringLiteral("Open Login Items & Extensions…"));
    // The cast gives the conditional operator a common pointer type for SwitchToggle and
    // LinkButton.
    QTest::mouseClick(bySwitch ? static_cast<QWidget*>(row.toggle()) : button, Qt::LeftButton);
    // Only the first two calls are compared, so any later status read does not matter.
    QCOMPARE(service.calls.mid(0, 2), (QStringList{"status", "settings"}));
    QCOMPARE(row.message(), message);
    const QStringList shown =
        failure.isEmpty() ? QStringList{message} : QStringList{message, failure};
    QCOMPARE(shownMessages(row), shown);
    QCOMPARE(row.toolTip(), failure);
    // No change was made, so the status stays requiresApproval and the switch stays off.
    QVERIFY(!row.isOn());
}

QTEST_MAIN(LoginItemRowTests)
#include "LoginItemRowTests.moc"

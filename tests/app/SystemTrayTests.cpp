/*
 * Tests SystemTray's context menu and how clicks on its icon become Tray::activated. The menu
 * holds a show entry, a separator and a quit entry, and each entry emits its own signal. The data
 * rows feed activation reasons straight into the icon's activated signal and count the tray's
 * emissions.
 */
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "Dormiscope/platform/linux/SystemTray.h"

using Dormiscope::SystemTray;
using Dormiscope::Tray;

class SystemTrayTests : public QObject {
    Q_OBJECT

private slots:
    void theContextMenuOffersTheMenuWindowAndQuitting() {
        SystemTray tray;
        QSignalSpy menuWindow(&tray, &Tray::menuWindowRequested);
        QSignalSpy quit(&tray, &Tray::quitRequested);
        const auto actions = tray.contextMenu().actions();
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions[0]->text(), QStringLiteral("Show Dormiscope"));
        QVERIFY(actions[1]->isSeparator());
        QCOMPARE(actions[2]->text(), QStringLiteral("Quit Dormiscope"));
        actions[0]->trigger();
        // Showing emits only menuWindowRequested, never quitRequested.
        QCOMPARE(menuWindow.count(), 1);
        QCOMPARE(quit.count(), 0);
        actions[2]->trigger();
        QCOMPARE(quit.count(), 1);
    }

    void clicksOnTheIcon_data() {
        QTest::addColumn<QList<QSystemTrayIcon::ActivationReason>>("reasons");
        QTest::addColumn<int>("clicks");
        QTest::addRow("a click") << QList{QSystemTrayIcon::Trigger} << 1;
        // A double click arrives as Trigger then DoubleClick and still counts as one activation.
        QTest::addRow("a double click")
            << QList{QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick} << 1;
        // Its first click went to the open menu window and closed it.
        QTest::addRow("a double click that closed the menu window")
            << QList{QSystemTrayIcon::DoubleClick} << 1;
        // A right click opens the context menu and emits no activation.
        QTest::addRow("a right click") << QList{QSystemTrayIcon::Context} << 0;
    }
    void clicksOnTheIcon() {
        QFETCH(QList<QSystemTrayIcon::ActivationReason>, reasons);
        QFETCH(int, clicks);
        SystemTray tray;
        QSignalSpy activated(&tray, &Tray::activated);
        // Emitting QSystemTrayIcon::activated by hand feeds each reason to the tray without a real
        // click.
        for (const auto reason : reasons) emit tray.icon().activated(reason);
        QCOMPARE(activated.count(), clicks);
    }
};

QTEST_MAIN(SystemTrayTests)
#include "SystemTrayTests.moc"

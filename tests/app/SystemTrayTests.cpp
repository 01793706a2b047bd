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
        QCOMPARE(menuWindow.count(), 1);
        QCOMPARE(quit.count(), 0);
        actions[2]->trigger();
        QCOMPARE(quit.count(), 1);
    }
};

QTEST_MAIN(SystemTrayTests)
#include "SystemTrayTests.moc"

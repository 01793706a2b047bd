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

    void theIconReadsOnLightAndDarkPanels_data() {
        QTest::addColumn<QString>("symbol");
        QTest::addRow("asleep") << "moon.zzz";
        QTest::addRow("kept awake") << "cup.and.heat.waves";
    }
    void theIconReadsOnLightAndDarkPanels() {
        QFETCH(QString, symbol);
        SystemTray tray;
        tray.setSymbol(symbol);
        const QImage image = tray.icon().pixmap(QSize(22, 22), 1.0).toImage();
        QCOMPARE(image.size(), QSize(22, 22));
        int white = 0;
        int dark = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() == 255 && pixel.lightness() == 255) ++white;
                if (pixel.alpha() >= 128 && pixel.lightness() < 64) ++dark;
            }
        }
        // A white face for dark panels, its dark outline for light ones.
        QVERIFY2(white >= 10, qPrintable(QString::number(white)));
        QVERIFY2(dark >= 10, qPrintable(QString::number(dark)));
    }

    void anUnknownSymbolHasNoIcon() { QVERIFY(SystemTray::symbolIcon("no.such.symbol").isNull()); }
};

QTEST_MAIN(SystemTrayTests)
#include "SystemTrayTests.moc"

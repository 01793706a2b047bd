/*
 * Checks the Icons drawing helpers with Qt Test data-driven slots. Each `*_data` slot fills the
 * rows that its matching slot reads with QFETCH. The tests render each named symbol and check its
 * opaque pixels for the tint and for how much is covered. They also check that a scale factor
 * doubles the physical size but keeps the logical size. Tray icons must hold both pure white and
 * dark pixels, and names outside the known set must give null pixmaps and icons.
 */
#include <QImage>
#include <QTest>

#include "Dormiscope/views/Icons.h"

using Dormiscope::Icons;

class IconsTests : public QObject {
    Q_OBJECT

private slots:
    void everySymbolDrawsInItsColour_data();
    void everySymbolDrawsInItsColour();
    void sharpOnDenseScreens();
    void trayIconsReadOnLightAndDarkPanels_data();
    void trayIconsReadOnLightAndDarkPanels();
    void unknownNamesDrawNothing_data();
    void unknownNamesDrawNothing();
};

void IconsTests::everySymbolDrawsInItsColour_data() {
    QTest::addColumn<QString>("name");
    // These ten names must each be listed by Icons::names() as well as draw in the tint.
    for (const char* name : {"moon.zzz", "cup.and.heat.waves", "terminal", "checkmark",
                             "questionmark", "exclamationmark.triangle", "thermometer.high",
                             "chevron.left", "chevron.right", "arrow.clockwise"}) {
        QTest::addRow("%s", name) << QString::fromLatin1(name);
    }
}

void IconsTests::everySymbolDrawsInItsColour() {
    QFETCH(QString, name);
    QVERIFY(Icons::names().contains(name));
    const QColor tint(178, 94, 0);
    // Converting to ARGB32 gives pixelColor a known format, whatever the pixmap's native one is,
    // so alpha and colour compare reliably.
    const QImage image =
        Icons::pixmap(name, tint, 24).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(24, 24));
    int covered = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Antialiased edge pixels are partly transparent and blend the tint, so only fully
            // opaque pixels are held to the exact colour.
            if (pixel.alpha() < 255) continue;
            ++covered;
            QCOMPARE(pixel, tint);
        }
    }
    // Something is drawn, and it is not a filled square.
    QVERIFY(covered > 10);
    // The limit is 24 * 24 * 3 / 4 = 432 of 576 pixels; coverage at or above it would mean a
    // nearly filled square.
    QVERIFY(covered < 24 * 24 * 3 / 4);
    QVERIFY(!Icons::icon(name, tint).isNull());
}

void IconsTests::sharpOnDenseScreens() {
    // The fourth argument is a device pixel ratio of 2, so 13 logical pixels become a 26 by 26
    // pixmap.
    const QPixmap pixmap = Icons::pixmap(QStringLiteral("checkmark"), Qt::black, 13, 2);
    QCOMPARE(pixmap.size(), QSize(26, 26));
    QCOMPARE(pixmap.deviceIndependentSize(), QSizeF(13, 13));
}

void IconsTests::trayIconsReadOnLightAndDarkPanels_data() {
    QTest::addColumn<QString>("symbol");
    QTest::addRow("asleep") << "moon.zzz";
    QTest::addRow("kept awake") << "cup.and.heat.waves";
}

void IconsTests::trayIconsReadOnLightAndDarkPanels() {
    QFETCH(QString, symbol);
    // Asking for ratio 1.0 keeps the image at 22 by 22 physical pixels, so the counts below are
    // per logical pixel.
    const QImage image = Icons::trayIcon(symbol).pixmap(QSize(22, 22), 1.0).toImage();
    QCOMPARE(image.size(), QSize(22, 22));
    int white = 0;
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // White counts only fully opaque pixels at full lightness; dark counts pixels at least
            // half opaque with lightness under 64.
            if (pixel.alpha() == 255 && pixel.lightness() == 255) ++white;
            if (pixel.alpha() >= 128 && pixel.lightness() < 64) ++dark;
        }
    }
    // A white face for dark panels, its dark outline for light ones.
    QVERIFY2(white >= 10, qPrintable(QString::number(white)));
    QVERIFY2(dark >= 10, qPrintable(QString::number(dark)));
}

void IconsTests::unknownNamesDrawNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addRow("unknown") << QStringLiteral("bolt.fill");
    // A path-like name must be refused like any other unknown name.
    QTest::addRow("path") << QStringLiteral("../icons/checkmark");
    QTest::addRow("empty") << QString();
}

void IconsTests::unknownNamesDrawNothing() {
    QFETCH(QString, name);
    QVERIFY(Icons::pixmap(name, Qt::black, 16).isNull());
    QVERIFY(Icons::icon(name, Qt::black).isNull());
    QVERIFY(Icons::trayIcon(name).isNull());
}

QTEST_MAIN(IconsTests)
#include "IconsTests.moc"

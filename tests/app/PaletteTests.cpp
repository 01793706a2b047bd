/*
 * Checks that fixed colours resolve to the expected QColor against a given appearance, that the
 * Palette picks its dark or light variant from that appearance, and that a TextLabel re-resolves
 * its colour when the application's appearance changes. Each data-driven check pairs a *_data
 * function, whose named columns and rows are read back with QFETCH, with the test it feeds. The
 * light and dark appearances come from the shared test helpers, and ScopedAppearance holds an
 * appearance for the length of a scope.
 */
#include <QTest>

#include "Appearances.h"
#include "Dormiscope/views/Palette.h"
#include "Dormiscope/views/TextLabel.h"

using namespace Dormiscope;

// Registering FixedColor with the meta-type system is what lets it serve as a QTest data column.
Q_DECLARE_METATYPE(Dormiscope::FixedColor)
using DormiscopeTest::darkAppearance;
using DormiscopeTest::lightAppearance;

class PaletteTests : public QObject {
    Q_OBJECT

private slots:
    void fixedColoursResolve_data();
    void fixedColoursResolve();
    void channelsAreExactFractionsOf255();
    void appearanceDecidesTheVariant_data();
    void appearanceDecidesTheVariant();
    void menuFillIsTransparentInLight();
    void textFollowsAnAppearanceChange();
};

void PaletteTests::fixedColoursResolve_data() {
    QTest::addColumn<FixedColor>("color");
    QTest::addColumn<QColor>("drawn");
    // The expected alpha goes through setAlphaF so it keeps QColor's 16-bit precision for a
    // fractional opacity; an 8-bit alpha of 77 would become 77 × 257 = 19789, which is not what
    // 0.3 gives.
    QColor translucent(140, 150, 255);
    translucent.setAlphaF(0.3f);
    QColor shade(0, 0, 0);
    shade.setAlphaF(0.12f);
    QTest::addRow("channels and opacity") << FixedColor::rgb(140, 150, 255, 0.3) << translucent;
    QTest::addRow("black at an opacity") << FixedColor::black(0.12) << shade;
    QTest::addRow("clear") << FixedColor::clear() << QColor(0, 0, 0, 0);
    // The light appearance gives every role its own colour.
    QTest::addRow("a role of the desktop's palette")
        << FixedColor::system(QPalette::AlternateBase) << QColor(0, 0, 0, 13);
}

void PaletteTests::fixedColoursResolve() {
    QFETCH(FixedColor, color);
    QFETCH(QColor, drawn);
    // Every row resolves against the light appearance, so the desktop-role row depends on that
    // appearance's AlternateBase colour.
    QCOMPARE(color.resolve(lightAppearance()), drawn);
}

void PaletteTests::channelsAreExactFractionsOf255() {
    const QColor asleep = Palette::asleepFill.resolve(lightAppearance());
    QCOMPARE(asleep.redF(), 76.0f / 255.0f);
    QCOMPARE(asleep.greenF(), 74.0f / 255.0f);
    QCOMPARE(asleep.blueF(), 200.0f / 255.0f);
    QCOMPARE(asleep.alphaF(), 1.0f);
    const QColor night = Palette::nightFill.resolve(darkAppearance());
    QCOMPARE(night.red(), 143);
    // Opacity 0.22 does not land exactly on a step of QColor's 16-bit alpha, so an exact compare
    // could fail; the tolerance allows one step.
    QVERIFY(qAbs(night.alphaF() - 0.22f) < 1.0f / 65535.0f);
}

void PaletteTests::appearanceDecidesTheVariant_data() {
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<bool>("dark");
    QTest::addRow("light") << QColor(236, 236, 236) << QColor(0, 0, 0) << false;
    QTest::addRow("dark") << QColor(40, 40, 40) << QColor(255, 255, 255) << true;
    QTest::addRow("high-contrast dark") << QColor(0, 0, 0) << QColor(255, 255, 0) << true;
    QTest::addRow("high-contrast light") << QColor(255, 255, 255) << QColor(0, 0, 0) << false;
    QTest::addRow("neither: equally light")
        << QColor(128, 128, 128) << QColor(128, 128, 128) << false;
}

void PaletteTests::appearanceDecidesTheVariant() {
    QFETCH(QColor, window);
    QFETCH(QColor, text);
    QFETCH(bool, dark);
    // QPalette(window) derives a whole palette from one colour, and Window and WindowText are then
    // set because those are the two colours each row chooses. In the last row they are equal and
    // the answer is light, so a tie does not count as dark.
    QPalette appearance(window);
    appearance.setColor(QPalette::Window, window);
    appearance.setColor(QPalette::WindowText, text);
    QCOMPARE(Palette::isDark(appearance), dark);
    QCOMPARE(Palette::asleepFill.resolve(appearance),
             dark ? QColor(143, 140, 255) : QColor(76, 74, 200));
    // A desktop colour comes from the appearance it is drawn in.
    QCOMPARE(Palette::primaryText.resolve(appearance), dark ? QColor(238, 240, 255) : text);
}

void PaletteTests::menuFillIsTransparentInLight() {
    // menuFill resolves fully transparent in the light appearance and fully opaque in the dark
    // one.
    QCOMPARE(Palette::menuFill.resolve(lightAppearance()).alpha(), 0);
    QCOMPARE(Palette::menuFill.resolve(darkAppearance()).alpha(), 255);
}

void PaletteTests::textFollowsAnAppearanceChange() {
    DormiscopeTest::ScopedAppearance light(lightAppearance());
    TextLabel label(QStringLiteral("Asleep"), 11, QFont::Normal, Palette::secondaryText);
    label.show();
    QCOMPARE(label.resolvedColor(), lightAppearance().color(QPalette::PlaceholderText));
    {
        DormiscopeTest::ScopedAppearance dark(darkAppearance());
        // QTRY_COMPARE keeps running the event loop until the label reports the dark colour, so
        // the change may reach the label as a queued event rather than at once.
        QTRY_COMPARE(label.resolvedColor(), QColor(154, 160, 195));
    }
    // Leaving the inner scope is expected to bring back the light appearance, and the label must
    // follow it back.
    QTRY_COMPARE(label.resolvedColor(), lightAppearance().color(QPalette::PlaceholderText));
}

QTEST_MAIN(PaletteTests)
#include "PaletteTests.moc"

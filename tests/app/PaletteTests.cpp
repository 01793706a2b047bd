#include <QTest>

#include "Appearances.h"
#include "Dormiscope/views/Palette.h"
#include "Dormiscope/views/TextLabel.h"

using namespace Dormiscope;

Q_DECLARE_METATYPE(Dormiscope::AdaptiveColor)
using DormiscopeTest::darkAppearance;
using DormiscopeTest::lightAppearance;

namespace {

/// A variant as written in the colour table: "r, g, b", "r, g, b, opacity", "black, opacity",
/// "clear" or a palette role such as "WindowText".
QColor expected(const QString& variant, const QPalette& appearance) {
    const QStringList parts = variant.split(QStringLiteral(", "));
    if (variant == QLatin1String("clear")) return QColor(0, 0, 0, 0);
    if (parts[0] == QLatin1String("black")) {
        QColor color(0, 0, 0);
        color.setAlphaF(parts[1].toFloat());
        return color;
    }
    bool isNumber = false;
    parts[0].toInt(&isNumber);
    if (!isNumber) {
        const int role =
            QMetaEnum::fromType<QPalette::ColorRole>().keyToValue(variant.toLatin1().constData());
        return appearance.color(static_cast<QPalette::ColorRole>(role));
    }
    QColor color(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
    if (parts.size() == 4) color.setAlphaF(parts[3].toFloat());
    return color;
}

}  // namespace

class PaletteTests : public QObject {
    Q_OBJECT

private slots:
    void everyColourHasItsLightAndDarkVariant_data();
    void everyColourHasItsLightAndDarkVariant();
    void channelsAreExactFractionsOf255();
    void appearanceDecidesTheVariant_data();
    void appearanceDecidesTheVariant();
    void menuFillIsTransparentInLight();
    void textFollowsAnAppearanceChange();
};

void PaletteTests::everyColourHasItsLightAndDarkVariant_data() {
    QTest::addColumn<AdaptiveColor>("color");
    QTest::addColumn<QString>("light");
    QTest::addColumn<QString>("dark");
    const auto row = [](const char* name, AdaptiveColor color, const char* light,
                        const char* dark) {
        QTest::addRow("%s", name) << color << QString::fromLatin1(light)
                                  << QString::fromLatin1(dark);
    };
    row("asleepFill", Palette::asleepFill, "76, 74, 200", "143, 140, 255");
    row("darkWakeFill", Palette::darkWakeFill, "242, 154, 31", "255, 181, 71");
    row("awakeFill", Palette::awakeFill, "199, 199, 204", "43, 48, 86");
    row("noDataFill", Palette::noDataFill, "255, 255, 255", "17, 20, 42");
    row("stripStroke", Palette::stripStroke, "black, 0.12", "140, 150, 255, 0.3");
    row("nightFill", Palette::nightFill, "76, 74, 200, 0.08", "143, 140, 255, 0.22");
    row("strongLaneFill", Palette::strongLaneFill, "60, 60, 67, 0.75", "221, 225, 255, 0.88");
    row("darkWakeShadeFill", Palette::darkWakeShadeFill, "242, 154, 31, 0.16",
        "255, 181, 71, 0.15");
    row("laneFill", Palette::laneFill, "142, 142, 147", "61, 67, 112");
    row("chipText", Palette::chipText, "138, 75, 0", "255, 196, 107");
    row("chipFill", Palette::chipFill, "255, 241, 220", "255, 181, 71, 0.16");
    row("warningFill", Palette::warningFill, "255, 244, 229", "255, 181, 71, 0.12");
    row("warningSymbol", Palette::warningSymbol, "178, 94, 0", "255, 196, 107");
    row("warningTitleText", Palette::warningTitleText, "107, 58, 0", "255, 196, 107");
    row("warningBodyText", Palette::warningBodyText, "107, 74, 31", "217, 199, 166");
    row("calmFill", Palette::calmFill, "232, 245, 236", "31, 61, 42");
    row("calmSymbol", Palette::calmSymbol, "30, 122, 60", "95, 209, 138");
    row("noteFill", Palette::noteFill, "238, 240, 248", "143, 140, 255, 0.2");
    row("noteSymbol", Palette::noteSymbol, "PlaceholderText", "181, 179, 255");
    row("highlightFill", Palette::highlightFill, "10, 100, 214", "10, 132, 255");
    row("linkText", Palette::linkText, "10, 100, 214", "143, 180, 255");
    row("primaryText", Palette::primaryText, "WindowText", "238, 240, 255");
    row("secondaryText", Palette::secondaryText, "PlaceholderText", "154, 160, 195");
    row("windowFill", Palette::windowFill, "Window", "14, 17, 32");
    row("toolbarFill", Palette::toolbarFill, "236, 236, 238", "20, 24, 50");
    row("cardFill", Palette::cardFill, "Base", "22, 26, 48");
    row("cardStroke", Palette::cardStroke, "Mid", "140, 150, 255, 0.12");
    row("laneTrackFill", Palette::laneTrackFill, "AlternateBase", "17, 20, 42");
    row("tileFill", Palette::tileFill, "black, 0.07", "31, 36, 68");
    row("dividerFill", Palette::dividerFill, "black, 0.08", "140, 150, 255, 0.12");
    row("menuFill", Palette::menuFill, "clear", "23, 27, 51");
}

void PaletteTests::everyColourHasItsLightAndDarkVariant() {
    QFETCH(AdaptiveColor, color);
    QFETCH(QString, light);
    QFETCH(QString, dark);
    QCOMPARE(color.resolve(lightAppearance()), expected(light, lightAppearance()));
    QCOMPARE(color.resolve(darkAppearance()), expected(dark, darkAppearance()));
}

void PaletteTests::channelsAreExactFractionsOf255() {
    const QColor asleep = Palette::asleepFill.resolve(lightAppearance());
    QCOMPARE(asleep.redF(), 76.0f / 255.0f);
    QCOMPARE(asleep.greenF(), 74.0f / 255.0f);
    QCOMPARE(asleep.blueF(), 200.0f / 255.0f);
    QCOMPARE(asleep.alphaF(), 1.0f);
    const QColor night = Palette::nightFill.resolve(darkAppearance());
    QCOMPARE(night.red(), 143);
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
    QPalette appearance(window);
    appearance.setColor(QPalette::Window, window);
    appearance.setColor(QPalette::WindowText, text);
    QCOMPARE(Palette::isDark(appearance), dark);
    QCOMPARE(Palette::asleepFill.resolve(appearance),
             dark ? QColor(143, 140, 255) : QColor(76, 74, 200));
}

void PaletteTests::menuFillIsTransparentInLight() {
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
        QTRY_COMPARE(label.resolvedColor(), QColor(154, 160, 195));
    }
    QTRY_COMPARE(label.resolvedColor(), lightAppearance().color(QPalette::PlaceholderText));
}

QTEST_MAIN(PaletteTests)
#include "PaletteTests.moc"

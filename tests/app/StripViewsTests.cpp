/*
 * Tests StateStrip and TickRow. StateStrip draws a DayStrip's segments as coloured spans of a bar,
 * its night ranges as bands that reach into the margin above and below the bar, and a border. The
 * tests render it onto a transparent image in light and dark appearances and read single pixels.
 * Its geometry helpers barRect, spanRect and nightBandRects are checked with plain numbers. For
 * TickRow, the tests check that its labels run edge to edge with equal gaps and that the last,
 * "now" tick is set apart in weight and colour.
 */
#include <QImage>
#include <QPainter>
#include <QTest>

#include "Appearances.h"
#include "Dormiscope/views/Palette.h"
#include "Dormiscope/views/StripViews.h"
#include "Dormiscope/views/TextLabel.h"
#include "Rendering.h"

using namespace Dormiscope;
using DormiscopeCore::DayStrip;
using DormiscopeCore::PowerState;

namespace {

/// Asleep for the first half, dark wake for a quarter, then no log; a night band from 0.1 to
/// 0.3.
DayStrip sampleStrip() {
    DayStrip strip;
    // Fractions of the width: at 200 px, asleep covers x 0–100, dark wake 100–150 and no data
    // 150–200; the night band covers x 20–60.
    strip.segments = {{PowerState::asleep, {0, 0.5}},
                      {PowerState::darkWake, {0.5, 0.75}},
                      {std::nullopt, {0.75, 1}}};
    strip.night = {{0.1, 0.3}};
    return strip;
}

/// `color` drawn over transparency, as the image holds it.
QColor overTransparency(const QColor& color) {
    // Filling with transparency first and then painting gives the colour exactly as a translucent
    // fill comes out in the rendered image, so pixels can be compared for equality.
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter(&image).fillRect(image.rect(), color);
    return image.pixelColor(0, 0);
}

}  // namespace

class StripViewsTests : public QObject {
    Q_OBJECT

private slots:
    void stripDrawsSegmentsBandsAndBorder_data();
    void stripDrawsSegmentsBandsAndBorder();
    void stripGeometry();
    void stripWithoutStatesIsAnEmptyBar();
    void stripFollowsWhatChanges();
    void tickRowPlacesTheLabels_data();
    void tickRowPlacesTheLabels();
    void tickRowMarksNow();
};

void StripViewsTests::stripDrawsSegmentsBandsAndBorder_data() {
    QTest::addColumn<QPalette>("appearance");
    QTest::addRow("light") << DormiscopeTest::lightAppearance();
    QTest::addRow("dark") << DormiscopeTest::darkAppearance();
}

void StripViewsTests::stripDrawsSegmentsBandsAndBorder() {
    QFETCH(QPalette, appearance);
    DormiscopeTest::ScopedAppearance scoped(appearance);
    StateStrip strip(10, 5, 3);
    strip.setStrip(sampleStrip());
    strip.resize(200, strip.sizeHint().height());
    // 16 = a bar of 10 plus a margin of 3 above and 3 below, matching the constructor's first and
    // third arguments.
    QCOMPARE(strip.height(), 16);
    const QImage image = DormiscopeTest::renderOnTransparency(strip);

    // The bar runs from y 3 to 13; its middle row shows each segment's colour at its fraction.
    QCOMPARE(image.pixelColor(50, 8), Palette::asleepFill.resolve(appearance));
    QCOMPARE(image.pixelColor(120, 8), Palette::darkWakeFill.resolve(appearance));
    QCOMPARE(image.pixelColor(180, 8), Palette::noDataFill.resolve(appearance));
    // The night band shows above and below the bar between x 20 and 60, and nowhere else.
    const QColor band = overTransparency(Palette::nightFill.resolve(appearance));
    // Rows 1 and 14 lie in the margins outside the bar (y 3–13); x 40 is fraction 0.2, inside the
    // band 0.1–0.3.
    QCOMPARE(image.pixelColor(40, 1), band);
    QCOMPARE(image.pixelColor(40, 14), band);
    // x 80 (0.4) lies past the band, so the margin there stays fully transparent.
    QCOMPARE(image.pixelColor(80, 1).alpha(), 0);
    // x 10 (0.05) lies before the band starts at x 20.
    QCOMPARE(image.pixelColor(10, 14).alpha(), 0);
    // The border darkens (light) or tints (dark) the bar's outermost row only.
    QVERIFY(image.pixelColor(50, 3) != Palette::asleepFill.resolve(appearance));
    QCOMPARE(image.pixelColor(50, 4), Palette::asleepFill.resolve(appearance));
}

void StripViewsTests::stripGeometry() {
    StateStrip strip(22, 6, 4);
    // The bar spans the full width, starts below the top margin of 4 and is as tall as the first
    // argument, 22.
    QCOMPARE(strip.barRect(300), QRectF(0, 4, 300, 22));
    // x = 0.25 × 300 = 75 and width = (0.5 − 0.25) × 300 = 75; the bar's y and height are kept.
    QCOMPARE(StateStrip::spanRect({0.25, 0.5}, QRectF(0, 4, 300, 22)), QRectF(75, 4, 75, 22));
    DayStrip day;
    day.night = {{0, 1}, {0.5, 0.5}};
    // The last argument extends each band that far above and below the bar: 4 − 4 = 0 at the top
    // and 22 + 4 + 4 = 30 tall.
    const auto bands = StateStrip::nightBandRects(day, QRectF(0, 4, 300, 22), 4);
    // A zero-length range still yields a rectangle, of zero width, so empty ranges are not
    // dropped.
    QCOMPARE(bands.size(), std::size_t{2});
    QCOMPARE(bands[0], QRectF(0, 0, 300, 30));
    QCOMPARE(bands[1].width(), 0.0);
}

void StripViewsTests::stripWithoutStatesIsAnEmptyBar() {
    DormiscopeTest::ScopedAppearance scoped(DormiscopeTest::lightAppearance());
    DayStrip day;
    day.segments = {{std::nullopt, {0, 1}}};
    StateStrip strip(10, 5, 3);
    strip.setStrip(day);
    strip.resize(100, 16);
    const QImage image = DormiscopeTest::renderOnTransparency(strip);
    // A strip of only unlogged time still draws its bar, here white in the light appearance, and
    // with no night range the margin stays transparent.
    QCOMPARE(image.pixelColor(50, 8), QColor(255, 255, 255));
    QCOMPARE(image.pixelColor(50, 1).alpha(), 0);
    // The accessible name does not depend on the strip's content.
    QCOMPARE(strip.accessibleName(), QStringLiteral("Timeline of the last 24 hours"));
}

void StripViewsTests::stripFollowsWhatChanges() {
    // The strip keeps its drawing as a picture: each change must show at the next repaint.
    const QPalette light = DormiscopeTest::lightAppearance();
    const QPalette dark = DormiscopeTest::darkAppearance();
    DormiscopeTest::ScopedAppearance scoped(light);
    StateStrip strip(10, 5, 3);
    strip.setStrip(sampleStrip());
    strip.resize(200, strip.sizeHint().height());
    QCOMPARE(DormiscopeTest::renderOnTransparency(strip).pixelColor(120, 8),
             Palette::darkWakeFill.resolve(light));
    {
        DormiscopeTest::ScopedAppearance darkened(dark);
        // Switching appearance must change the colours at the next render, not keep the earlier
        // picture.
        QCOMPARE(DormiscopeTest::renderOnTransparency(strip).pixelColor(120, 8),
                 Palette::darkWakeFill.resolve(dark));
    }
    DayStrip asleep;
    asleep.segments = {{PowerState::asleep, {0, 1}}};
    // New content must replace what was drawn before.
    strip.setStrip(asleep);
    QCOMPARE(DormiscopeTest::renderOnTransparency(strip).pixelColor(120, 8),
             Palette::asleepFill.resolve(light));
    strip.resize(400, strip.height());
    // x 350 lies past the old width of 200, so the picture must be redrawn at the new size.
    QCOMPARE(DormiscopeTest::renderOnTransparency(strip).pixelColor(350, 8),
             Palette::asleepFill.resolve(light));
}

void StripViewsTests::tickRowPlacesTheLabels_data() {
    QTest::addColumn<QStringList>("labels");
    QTest::addRow("none") << QStringList{};
    QTest::addRow("one") << QStringList{QStringLiteral("now")};
    QTest::addRow("five") << QStringList{"2:14 PM", "8:14 PM", "2:14 AM", "8:14 AM", "now"};
}

void StripViewsTests::tickRowPlacesTheLabels() {
    QFETCH(QStringList, labels);
    std::vector<DayStrip::Tick> ticks;
    for (int i = 0; i < labels.size(); ++i) {
        // Ticks spread evenly from 0 to 1: five labels give 0, 0.25, 0.5, 0.75 and 1, and a single
        // label sits at 0; only the last is marked as now.
        ticks.push_back({labels.size() > 1 ? double(i) / (labels.size() - 1) : 0,
                         labels[i].toStdString(), i == labels.size() - 1});
    }
    TickRow row(10);
    row.setTicks(ticks);
    // Keeps at least 10 px of height even when the size hint is smaller, as with no labels.
    row.resize(300, qMax(10, row.sizeHint().height()));
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    const auto shown = row.labels();
    QCOMPARE(shown.size(), labels.size());
    for (int i = 0; i < shown.size(); ++i) QCOMPARE(shown[i]->text(), labels[i]);
    if (shown.isEmpty()) return;
    // The first label starts at the left edge; right() is inclusive, so the last label ends at
    // width − 1.
    QCOMPARE(shown.first()->geometry().left(), 0);
    if (shown.size() > 1) {
        QCOMPARE(shown.last()->geometry().right(), row.width() - 1);
        // Equal gaps between neighbours.
        const int firstGap = shown[1]->geometry().left() - shown[0]->geometry().right();
        for (int i = 2; i < shown.size(); ++i) {
            // Allows 1 px for rounding when the leftover width does not divide evenly among the
            // gaps.
            QVERIFY(qAbs(shown[i]->geometry().left() - shown[i - 1]->geometry().right() -
                         firstGap) <= 1);
        }
    }
}

void StripViewsTests::tickRowMarksNow() {
    DormiscopeTest::ScopedAppearance scoped(DormiscopeTest::darkAppearance());
    TickRow row(10);
    // The third field marks the tick that stands for now.
    row.setTicks({{0, "14:14", false}, {0.5, "02:14", false}, {1, "now", true}});
    const auto shown = row.labels();
    QCOMPARE(shown.size(), 3);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(shown[i]->font().weight(), QFont::Normal);
        // Ordinary ticks keep a normal weight, a muted colour in the dark appearance and the pixel
        // size given to TickRow.
        QCOMPARE(shown[i]->resolvedColor(), QColor(154, 160, 195));
        QCOMPARE(shown[i]->font().pixelSize(), 10);
    }
    // The now tick alone is drawn demi-bold and in a brighter colour.
    QCOMPARE(shown[2]->font().weight(), QFont::DemiBold);
    QCOMPARE(shown[2]->resolvedColor(), QColor(238, 240, 255));
}

QTEST_MAIN(StripViewsTests)
#include "StripViewsTests.moc"

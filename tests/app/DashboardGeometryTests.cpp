// The dashboard's geometry, checked with worked examples: the breakdown bar's segments, the
// placement of the labels under it, the lane's rectangles and the state row's trailing inset.

#include <cmath>
#include <limits>
#include <vector>

#include <QTest>

#include "Dormiscope/dashboard/BreakdownBar.h"
#include "Dormiscope/dashboard/ColumnWidths.h"
#include "Dormiscope/dashboard/DashboardWindow.h"
#include "Dormiscope/dashboard/LaneBar.h"
#include "Dormiscope/dashboard/PartLabels.h"

using Dormiscope::BreakdownBar;
using Dormiscope::LaneBar;
using Dormiscope::PartLabels;
using DormiscopeCore::DayStory;
using DormiscopeCore::DayStrip;
using DormiscopeCore::PowerState;

using Doubles = std::vector<double>;
using Flags = std::vector<bool>;
using Sizes = std::vector<QSizeF>;
using Rects = std::vector<QRectF>;
// Registering these types lets the data slots carry them through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(QMargins)
Q_DECLARE_METATYPE(Doubles)
Q_DECLARE_METATYPE(Flags)
Q_DECLARE_METATYPE(Sizes)
Q_DECLARE_METATYPE(Rects)

namespace {

// A quiet NaN fails every ordered comparison, and the rows expect it to count as not visible and
// to leave widths unchanged.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Fails on a size mismatch, then on the first entry that is off by more than 1e-9, printing both
// values with 17 significant digits so a difference in the last bits still shows.
void compareAll(const Doubles& actual, const Doubles& expected) {
    QCOMPARE(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (std::abs(actual[i] - expected[i]) > 1e-9) {
            QFAIL(qPrintable(QStringLiteral("entry %1: %2, expected %3")
                                 .arg(i)
                                 .arg(actual[i], 0, 'g', 17)
                                 .arg(expected[i], 0, 'g', 17)));
        }
    }
}

// The duration text is given only when a state is given, so a part built with no state stands for
// a span with no data.
DayStory::Part part(std::optional<PowerState> state, double share) {
    return {state, share, state ? std::optional<std::string>("1h 00m") : std::nullopt, "label"};
}

// States cycle asleep, dark wake, awake, none, so the shares at index 3, 7 and so on always become
// no-data parts; the placement rows rely on this.
std::vector<DayStory::Part> dayParts(const Doubles& shares) {
    static const std::optional<PowerState> states[] = {PowerState::asleep, PowerState::darkWake,
                                                       PowerState::awake, std::nullopt};
    std::vector<DayStory::Part> parts;
    for (std::size_t i = 0; i < shares.size(); ++i) parts.push_back(part(states[i % 4], shares[i]));
    return parts;
}

}  // namespace

class DashboardGeometryTests : public QObject {
    Q_OBJECT

private slots:
    // The cut-off lies between 0.000347 and 1/2880 of a day (30 seconds, about 0.0003472); zero
    // and NaN are never visible.
    void visibility_data() {
        QTest::addColumn<double>("share");
        QTest::addColumn<bool>("visible");
        QTest::addRow("half a minute") << 1.0 / 2880.0 << true;
        QTest::addRow("just under") << 0.000347 << false;
        QTest::addRow("zero") << 0.0 << false;
        QTest::addRow("not a number") << notANumber << false;
        QTest::addRow("whole day") << 1.0 << true;
    }
    void visibility() {
        QFETCH(double, share);
        QFETCH(bool, visible);
        QCOMPARE(BreakdownBar::isVisible(share), visible);
    }

    // Visible parts are split by 2-wide gaps, and a part whose proportional width would fall below
    // 4 is pinned to 4; the rest share what is left by their shares. First row: 300 − 2 × 2 = 296,
    // the narrow part takes 4, and the other two split 292 over their 0.995 total share.
    void segments_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<Doubles>("shares");
        QTest::addColumn<Flags>("visible");
        QTest::addColumn<Doubles>("widths");
        QTest::addColumn<Doubles>("offsets");
        const double first = 0.7 / 0.995 * 292;
        // Offsets step by width plus gap: 0, then first + 2, then first + 2 + 4 + 2.
        QTest::addRow("a narrow part is pinned")
            << 300.0 << Doubles{0.7, 0.005, 0.295} << Flags{true, true, true}
            << Doubles{first, 4, 0.295 / 0.995 * 292} << Doubles{0, first + 2, first + 8};
        // An invisible part gets width 0 and no gap, so it shares its offset with the next part:
        // 0.6 × 298 = 178.8, and 178.8 + 2 = 180.8 for both later offsets.
        QTest::addRow("an invisible part takes no room")
            << 300.0 << Doubles{0.6, 0, 0.4} << Flags{true, false, true} << Doubles{178.8, 0, 119.2}
            << Doubles{0, 180.8, 180.8};
        // When even the pinned widths do not fit, the room left after the gaps is split evenly: 7
        // − 2 = 5 gives 2.5 each, and in the next row 12 − 6 = 6 gives 1.5 each whatever the
        // shares.
        QTest::addRow("pinned parts share a bar too short for them")
            << 7.0 << Doubles{0.5, 0.5} << Flags{true, true} << Doubles{2.5, 2.5}
            << Doubles{0, 4.5};
        QTest::addRow("four pinned parts")
            << 12.0 << Doubles{0.4, 0.01, 0.3, 0.29} << Flags{true, true, true, true}
            << Doubles{1.5, 1.5, 1.5, 1.5} << Doubles{0, 3.5, 7, 10.5};
        QTest::addRow("no visible part")
            << 300.0 << Doubles{0, 0} << Flags{false, false} << Doubles{0, 0} << Doubles{0, 0};
        QTest::addRow("no part") << 300.0 << Doubles{} << Flags{} << Doubles{} << Doubles{};
        // The gaps (4) exceed the width (3), so every width is 0 while offsets still advance by 2,
        // past the bar's end.
        QTest::addRow("gaps wider than the bar")
            << 3.0 << Doubles{0.5, 0.25, 0.25} << Flags{true, true, true} << Doubles{0, 0, 0}
            << Doubles{0, 2, 4};
        QTest::addRow("one part fills the bar")
            << 300.0 << Doubles{1} << Flags{true} << Doubles{300} << Doubles{0};
    }
    void segments() {
        QFETCH(double, width);
        QFETCH(Doubles, shares);
        QFETCH(Flags, visible);
        QFETCH(Doubles, widths);
        QFETCH(Doubles, offsets);
        const auto actual = BreakdownBar::segmentWidths(shares, visible, width);
        compareAll(actual, widths);
        // Offsets are computed from the widths just produced, not from the expected ones.
        compareAll(BreakdownBar::segmentOffsets(actual, visible), offsets);
    }

    // Labels start at their segment's offset within the bounds and are pushed left so each ends 12
    // before the next, 12 being the spacing passed in placement; a no-data label is set at the
    // right edge, aligned to the bottom.
    void placement_data() {
        QTest::addColumn<Doubles>("shares");
        QTest::addColumn<Sizes>("sizes");
        QTest::addColumn<QRectF>("bounds");
        QTest::addColumn<Rects>("placed");
        // Segments of 600 start at 0, 358.4 and 419.8; the no-data label takes 480 to 600 at y 40
        // − 17 = 23, label 2 must end by 468 and moves to 408, and label 1 must end by 396 and
        // moves to 326.
        QTest::addRow("the no-data label goes right and pushes the others left")
            << Doubles{0.6, 0.1, 0.25, 0.05} << Sizes{{80, 40}, {70, 40}, {60, 40}, {120, 17}}
            << QRectF(0, 0, 600, 40)
            << Rects{{0, 0, 80, 40}, {326, 0, 70, 40}, {408, 0, 60, 40}, {480, 23, 120, 17}};
        // The last label would start at 576.08 but is held inside the bounds at 600 − 60 = 540,
        // and the invisible part's label, which shares that offset, is pushed to 540 − 12 − 70 =
        // 458.
        QTest::addRow("an invisible part's label starts at the running offset")
            << Doubles{0.96, 0, 0.04} << Sizes{{80, 30}, {70, 30}, {60, 30}}
            << QRectF(0, 0, 600, 30) << Rects{{0, 0, 80, 30}, {458, 0, 70, 30}, {540, 0, 60, 30}};
        // Three 200-wide labels and two spacings need 624 of the 500 available, so each width is
        // scaled by (500 − 24) / 600 and the labels are laid end to end from the left edge.
        const double shrunk = 200.0 * 476.0 / 600.0;
        QTest::addRow("crowded labels shrink alike")
            << Doubles{0.5, 0.3, 0.2} << Sizes{{200, 30}, {200, 30}, {200, 30}}
            << QRectF(0, 0, 500, 30)
            << Rects{{0, 0, shrunk, 30},
                     {shrunk + 12, 0, shrunk, 30},
                     {2 * shrunk + 24, 0, shrunk, 30}};
        // Offsets are relative to the bounds' origin: two segments of 300 are 149 wide each, so
        // the second label sits at 10 + 151.
        QTest::addRow("bounds away from the origin")
            << Doubles{0.5, 0.5} << Sizes{{50, 20}, {50, 20}} << QRectF(10, 5, 300, 20)
            << Rects{{10, 5, 50, 20}, {161, 5, 50, 20}};
        // With zero-width bounds, no label is pushed past the left edge: both stay at x 0 at full
        // width.
        QTest::addRow("the leftmost labels stay at the edge and overlap")
            << Doubles{0.5, 0.5} << Sizes{{50, 20}, {50, 20}} << QRectF(0, 0, 0, 20)
            << Rects{{0, 0, 50, 20}, {0, 0, 50, 20}};
        // A size list that does not match the parts one to one yields no rectangles.
        QTest::addRow("more labels than parts")
            << Doubles{0.5, 0.5} << Sizes{{50, 20}, {50, 20}, {50, 20}} << QRectF(0, 0, 300, 20)
            << Rects{};
        QTest::addRow("fewer labels than parts")
            << Doubles{0.5, 0.5} << Sizes{{50, 20}} << QRectF(0, 0, 300, 20) << Rects{};
    }
    void placement() {
        QFETCH(Doubles, shares);
        QFETCH(Sizes, sizes);
        QFETCH(QRectF, bounds);
        QFETCH(Rects, placed);
        const auto actual = PartLabels::place(sizes, dayParts(shares), 12, bounds);
        QCOMPARE(actual.size(), placed.size());
        for (std::size_t i = 0; i < actual.size(); ++i) {
            const auto& a = actual[i];
            const auto& e = placed[i];
            // Position and width come from scaled shares and are compared within 1e-9; in every
            // row the heights equal the given sizes and are compared exactly.
            const bool same = std::abs(a.x() - e.x()) < 1e-9 && std::abs(a.y() - e.y()) < 1e-9 &&
                              std::abs(a.width() - e.width()) < 1e-9 && a.height() == e.height();
            if (!same) {
                QFAIL(qPrintable(QStringLiteral("label %1 at %2,%3 %4×%5, expected %6,%7 %8×%9")
                                     .arg(i)
                                     .arg(a.x())
                                     .arg(a.y())
                                     .arg(a.width())
                                     .arg(a.height())
                                     .arg(e.x())
                                     .arg(e.y())
                                     .arg(e.width())
                                     .arg(e.height())));
            }
        }
    }

    // Shares of the day map onto a 400-wide lane: the shade spans from × 400 to to × 400 over the
    // full height 22, and the bar is 12 high at y 5 and never narrower than 2.
    void lane_data() {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<QRectF>("shade");
        QTest::addColumn<QRectF>("bar");
        QTest::addRow("a quarter of the day")
            << 0.25 << 0.5 << QRectF(100, 0, 100, 22) << QRectF(100, 5, 100, 12);
        QTest::addRow("zero length")
            << 0.5 << 0.5 << QRectF(200, 0, 0, 22) << QRectF(200, 5, 2, 12);
        QTest::addRow("the whole day")
            << 0.0 << 1.0 << QRectF(0, 0, 400, 22) << QRectF(0, 5, 400, 12);
        // A reversed span acts as an empty one: both rectangles start at from × 400 = 200, and the
        // shade has width 0.
        QTest::addRow("reversed") << 0.5 << 0.25 << QRectF(200, 0, 0, 22) << QRectF(200, 5, 2, 12);
    }
    void lane() {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(QRectF, shade);
        QFETCH(QRectF, bar);
        QCOMPARE(LaneBar::shadeRect(DayStrip::Span{from, to}, 400), shade);
        QCOMPARE(LaneBar::spanBar(DayStrip::Span{from, to}, 400), bar);
    }

    // The holds column widens to the widest text rounded up, but never below its given width of
    // 40; NaN keeps 40, and 40.2 becomes 41.
    void holdsColumnFitsItsWidestText_data() {
        QTest::addColumn<double>("widest");
        QTest::addColumn<double>("holds");
        QTest::addRow("nothing to show") << 0.0 << 40.0;
        QTest::addRow("four digits fit") << 33.0 << 40.0;
        QTest::addRow("just fits") << 40.0 << 40.0;
        QTest::addRow("a fraction over") << 40.2 << 41.0;
        QTest::addRow("five digits with a separator") << 52.0 << 52.0;
        QTest::addRow("not a number") << std::nan("") << 40.0;
    }
    void holdsColumnFitsItsWidestText() {
        QFETCH(double, widest);
        QFETCH(double, holds);
        const Dormiscope::ColumnWidths made{190, 40, 76, 40};
        const auto fitted = made.fittingHolds(widest);
        QCOMPARE(fitted.holds, holds);
        // Only the holds column changes; the lanes give up what it takes.
        QCOMPARE(fitted.label, 190.0);
        QCOMPARE(fitted.percent, 40.0);
        QCOMPARE(fitted.time, 76.0);
        // The trailing inset is the three non-label columns plus 28, so 40 + 76 + 40 + 28 = 184,
        // and each unit that holds gains moves it by one.
        QCOMPARE(fitted.trailingInset(), 144.0 + holds);
    }

    void openingGeometry_data() {
        QTest::addColumn<QSize>("preferred");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<QRect>("geometry");
        const QSize size = Dormiscope::DashboardWindow::defaultSize;
        const QMargins frame(1, 20, 1, 4);
        // With frame 1, 20, 1, 4 the framed window is 1242 × 844; centring it on 1920 × 1080 gives
        // x = (1920 − 1242) / 2 + 1 = 340 and y = (1080 − 844) / 2 + 20 = 138.
        QTest::addRow("the default size, centred, where it fits")
            << size << frame << QRect(0, 0, 1920, 1080) << QRect(340, 138, 1240, 820);
        // Too large both ways, the window shrinks to the work area less the frame (1024 − 2 =
        // 1022, 744 − 24 = 720) and sits at the frame's offset.
        QTest::addRow("a 1024 x 768 screen with a tray at the bottom: the work area")
            << size << frame << QRect(0, 0, 1024, 744) << QRect(1, 20, 1022, 720);
        QTest::addRow("a screen wide enough but too low")
            << size << QMargins(0, 30, 0, 0) << QRect(0, 0, 1920, 700) << QRect(340, 30, 1240, 670);
        // Only the width is clamped, to 1232; the height still centres at (1024 − 820) / 2 = 102,
        // and x starts from the work area's own left edge.
        QTest::addRow("a second screen with a panel at its left")
            << size << QMargins() << QRect(1968, 0, 1232, 1024) << QRect(1968, 102, 1232, 820);
        QTest::addRow("just fits")
            << size << frame << QRect(0, 24, 1242, 844) << QRect(1, 44, 1240, 820);
    }
    void openingGeometry() {
        QFETCH(QSize, preferred);
        QFETCH(QMargins, frame);
        QFETCH(QRect, workArea);
        QFETCH(QRect, geometry);
        const QRect opening =
            Dormiscope::DashboardWindow::openingGeometry(preferred, frame, workArea);
        QCOMPARE(opening, geometry);
        // In every row, the rectangle grown by the frame must stay inside the work area.
        QVERIFY(workArea.contains(opening.marginsAdded(frame)));
    }

    // The minimum follows the content's 1040 × 640 but never exceeds the work area less the frame:
    // 1024 − 2 = 1022 wide, 600 − 24 = 576 high.
    void fittedMinimum_data() {
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<QSize>("minimum");
        QTest::addRow("the content's least size where the screen allows")
            << QRect(0, 0, 1920, 1080) << QSize(1040, 640);
        QTest::addRow("a narrower screen") << QRect(0, 0, 1024, 744) << QSize(1022, 640);
        QTest::addRow("a lower screen") << QRect(0, 0, 1280, 600) << QSize(1040, 576);
    }
    void fittedMinimum() {
        QFETCH(QRect, workArea);
        QFETCH(QSize, minimum);
        QCOMPARE(Dormiscope::DashboardWindow::fittedMinimum(QSize(1040, 640), QMargins(1, 20, 1, 4),
                                                            workArea),
                 minimum);
    }

    // The defaults give 184, and 50 + 60 + 30 + 28 = 168 shows that the first value, the label
    // column, plays no part.
    void trailingInset() {
        QCOMPARE(Dormiscope::ColumnWidths{}.trailingInset(), 184.0);
        QCOMPARE((Dormiscope::ColumnWidths{100, 50, 60, 30}.trailingInset()), 168.0);
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, so these geometry checks need no
// display.
QTEST_GUILESS_MAIN(DashboardGeometryTests)
#include "DashboardGeometryTests.moc"

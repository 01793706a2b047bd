/*
 * Exercises the application's small widgets and the layout arithmetic behind them: the energy
 * settings link's fallback to the top-level settings page, chip padding, eliding and wrapping text
 * labels, how a name and its detail share one line, how many rows fit beside a count of the rest,
 * and the switch's focus ring and contrast. Widgets are shown or rendered to images through shared
 * helpers, and their pixels, sizes and tooltips are checked. ScopedAppearance fixes the appearance
 * in the tests that compare colours, and a FakeWorkspace records which settings URLs were asked
 * for.
 */
#include <cstdlib>
#include <limits>

#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextLayout>
#include <QToolTip>
#include <QTranslator>

#include "Appearances.h"
#include "Dormiscope/platform/Workspace.h"
#include "Dormiscope/views/Chip.h"
#include "Dormiscope/views/EnergySettingsLink.h"
#include "Dormiscope/views/Fonts.h"
#include "Dormiscope/views/NameDetailLine.h"
#include "Dormiscope/views/Palette.h"
#include "Dormiscope/views/RowsThatFit.h"
#include "Dormiscope/views/SwitchToggle.h"
#include "Dormiscope/views/TextLabel.h"
#include "FakeWorkspace.h"
#include "Rendering.h"

using namespace Dormiscope;

class SmallViewsTests : public QObject {
    Q_OBJECT

private slots:
    void settingsLinkFallsBack_data();
    void settingsLinkFallsBack();
    void chipPadsItsText();
    void elidingLabel_data();
    void elidingLabel();
    void wrappingLabelBreaksALongWord();
    void nameAndDetailShareALine_data();
    void nameAndDetailShareALine();
    void rowsThatFit_data();
    void rowsThatFit();
    void countOfTheRestKeepsItsNumberWhole_data();
    void countOfTheRestKeepsItsNumberWhole();
    void switchShowsFocusOnlyFromTheKeyboard();
    void offSwitchStandsOut_data();
    void offSwitchStandsOut();
};

namespace {

/// The tooltip a user sees on resting the pointer in the middle of `widget`.
QString tooltipOf(QWidget& widget) {
    // Hiding any tooltip left from an earlier check first means isVisible below reflects only this
    // event.
    QToolTip::hideText();
    const QPoint middle = widget.rect().center();
    // A ToolTip help event at the widget's centre, with the matching global position, is what a
    // pointer pause delivers; the widget's own handling decides whether a tooltip shows, and when
    // none does the result is an empty string.
    QHelpEvent help(QEvent::ToolTip, middle, widget.mapToGlobal(middle));
    QCoreApplication::sendEvent(&widget, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

}  // namespace

void SmallViewsTests::settingsLinkFallsBack_data() {
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<QStringList>("opened");
    // opened records every URL the link asked for, refused ones included: if the energy link is
    // refused the top-level settings URL is tried next, and when both are refused nothing further
    // is tried.
    const QString energy = QStringLiteral("x-apple.systempreferences:energy");
    const QString top = Workspace::systemSettingsURL();
    QTest::addRow("link opens") << QStringList{} << QStringList{energy};
    QTest::addRow("link refused") << QStringList{energy} << QStringList{energy, top};
    QTest::addRow("both refused") << QStringList{energy, top} << QStringList{energy, top};
}

void SmallViewsTests::settingsLinkFallsBack() {
    QFETCH(QStringList, refused);
    QFETCH(QStringList, opened);
    DormiscopeTest::FakeWorkspace workspace;
    workspace.refused = refused;
    // The link opens through this callback, so the fake workspace sees each attempt in order.
    EnergySettingsLink link(QStringLiteral("x-apple.systempreferences:energy"),
                            QStringLiteral("Open Energy Settings…"),
                            [&workspace](const QString& url) { workspace.openSettings(url); });
    link.show();
    QVERIFY(QTest::qWaitForWindowExposed(&link));
    // The window must be exposed before the click so that the click reaches the link.
    QTest::mouseClick(&link, Qt::LeftButton);
    QCOMPARE(workspace.opened, opened);
}

void SmallViewsTests::chipPadsItsText() {
    DormiscopeTest::ScopedAppearance scoped(DormiscopeTest::lightAppearance());
    Chip chip(QStringLiteral("3 holds"));
    const QFontMetrics metrics(appFont(11, QFont::DemiBold));
    // The hint is the text's advance in the 11-point DemiBold app font plus 14 across, and the
    // font's line height plus 4 down.
    QCOMPARE(chip.sizeHint(), QSize(metrics.horizontalAdvance(QStringLiteral("3 holds")) + 14,
                                    metrics.height() + 4));
    chip.resize(chip.sizeHint());
    const QImage image = DormiscopeTest::renderOnTransparency(chip);
    // Its rounded background fills the middle of the left padding, not the corner.
    QCOMPARE(image.pixelColor(3, chip.height() / 2), QColor(255, 241, 220));
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
}

void SmallViewsTests::elidingLabel_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut");
    QTest::addRow("fits") << QStringLiteral("2 holds") << false;
    QTest::addRow("too wide") << QStringLiteral("org.freedesktop.SomeExtremelyLongServiceName")
                              << true;
}

void SmallViewsTests::elidingLabel() {
    QFETCH(QString, text);
    QFETCH(bool, cut);
    QWidget window;
    // eliding() is called on the new label and its result is used as the label, which the window
    // owns as its parent.
    auto* label =
        (new TextLabel(text, 13, QFont::Normal, Palette::secondaryText, &window))->eliding();
    // A fixed 120 by 20 box: the short text fits, while the long service name has to be cut.
    label->setGeometry(0, 0, 120, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The whole text stays the label's text, for assistive readers and for the tooltip.
    QCOMPARE(label->text(), text);
    QCOMPARE(label->isElided(), cut);
    // shownText is what is drawn: it ends in an ellipsis exactly when the label is elided, and it
    // is never wider than the label.
    const QString shown = label->shownText();
    QCOMPARE(shown.endsWith(QStringLiteral("\u2026")), cut);
    QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->width());
    // The tooltip carries the full text only when the text was cut; a label that fits shows no
    // tooltip.
    QCOMPARE(tooltipOf(*label), cut ? text : QString());
    // However long the text, the label never asks its parent for more than an ellipsis.
    QVERIFY(label->minimumSizeHint().width() <=
            label->fontMetrics().horizontalAdvance(QStringLiteral("\u2026")));
}

void SmallViewsTests::wrappingLabelBreaksALongWord() {
    DormiscopeTest::ScopedAppearance scoped(DormiscopeTest::lightAppearance());
    const QString word = QStringLiteral("com.example.SomeExtremelyLongBackgroundHelperServiceName");
    TextLabel label(word, 12, QFont::Normal, Palette::primaryText);
    label.wrapping();
    const QFontMetrics metrics(label.font());
    // Half the word's advance guarantees the word cannot fit on one line, so it has to break
    // inside the word.
    const int width = metrics.horizontalAdvance(word) / 2;
    // The label must accept being this narrow, or the width given below would not be honoured.
    QVERIFY(label.minimumSizeHint().width() < width);
    // A word that no line can hold goes on over as many lines as it needs.
    const int height = label.heightForWidth(width);
    QVERIFY2(height >= 2 * metrics.height(), qPrintable(QString::number(height)));
    label.resize(width, height);
    const QImage image = DormiscopeTest::renderOnTransparency(label);
    // inked reports whether any pixel in rows [top, bottom) has non-zero alpha; ink both in the
    // first line's band and below it shows the word was drawn over at least two lines.
    auto inked = [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y).alpha() > 0) return true;
            }
        }
        return false;
    };
    QVERIFY(inked(0, metrics.height()));
    QVERIFY(inked(metrics.height(), height));
}

void SmallViewsTests::nameAndDetailShareALine_data() {
    QTest::addColumn<int>("name");
    QTest::addColumn<int>("detail");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("expectedName");
    QTest::addColumn<int>("expectedDetail");
    // The line is 12 wider than the room the texts share.
    QTest::addRow("both fit") << 100 << 80 << 300 << 100 << 80;
    // The tightest fit with a 12-pixel gap: 100 + 12 + 80 = 192, so neither text is narrowed.
    QTest::addRow("just fit") << 100 << 80 << 192 << 100 << 80;
    // A short text keeps its width and the other gets the rest: 252 − 12 − 60 = 180 for the detail
    // here, and 252 − 12 − 50 = 190 for the name in the next row.
    QTest::addRow("short name keeps its width") << 60 << 300 << 252 << 60 << 180;
    QTest::addRow("short detail keeps its width") << 300 << 50 << 252 << 190 << 50;
    // When both are too long the 241 pixels of room split in half, and the odd pixel goes to the
    // detail: 120 and 121.
    QTest::addRow("both long share the room") << 300 << 250 << 253 << 120 << 121;
    // A width below the gap leaves no room, and both widths come out 0 rather than negative.
    QTest::addRow("no room") << 100 << 80 << 8 << 0 << 0;
}

void SmallViewsTests::nameAndDetailShareALine() {
    QFETCH(int, name);
    QFETCH(int, detail);
    QFETCH(int, width);
    QFETCH(int, expectedName);
    QFETCH(int, expectedDetail);
    QCOMPARE(NameDetailLine::widths(name, detail, 12, width),
             std::make_pair(expectedName, expectedDetail));
}

void SmallViewsTests::rowsThatFit_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("room");
    QTest::addColumn<int>("expected");
    // Rows 28 tall, 6 apart; the line that counts the rest is 16 tall.
    QTest::addRow("none") << 0 << 500 << 0;
    // All five rows fit without a count line: 5 × 28 + 4 × 6 = 164, with no gap after the last
    // row.
    QTest::addRow("all fit exactly") << 5 << 5 * 28 + 4 * 6 << 5;
    QTest::addRow("thousands in a room") << 8192 << 1000 << 28;
    QTest::addRow("ten and the count line exactly") << 8192 << 10 * 34 + 16 << 10;
    QTest::addRow("a pixel short of that") << 8192 << 10 * 34 + 15 << 9;
    // Eleven rows need 11 × 28 + 10 × 6 = 368; one pixel less forces the count line, which leaves
    // room for ten rows (10 × 34 + 16 = 356).
    QTest::addRow("a pixel short of all: ten and the count line")
        << 11 << 11 * 28 + 10 * 6 - 1 << 10;
    // With no room, or negative room, the answer falls back to RowsThatFit::atLeast rather than
    // zero, yet never above the count itself, as the two-row case shows.
    QTest::addRow("no room: still a few") << 8192 << 0 << RowsThatFit::atLeast;
    QTest::addRow("less than none") << 8192 << -400 << RowsThatFit::atLeast;
    QTest::addRow("fewer than a few, without room") << 2 << 0 << 2;
    QTest::addRow("no limit") << 8192 << std::numeric_limits<int>::max() << 8192;
    // The total height of INT_MAX rows would overflow an int, yet the answer must match the
    // 8192-row case in the same 1000 pixels.
    QTest::addRow("more rows than an int's pixels")
        << std::numeric_limits<int>::max() << 1000 << 28;
}

void SmallViewsTests::rowsThatFit() {
    QFETCH(int, count);
    QFETCH(int, room);
    QFETCH(int, expected);
    QCOMPARE(RowsThatFit::shown(count, room, 28, 6, 16), expected);
}

void SmallViewsTests::countOfTheRestKeepsItsNumberWhole_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("translated");
    QTest::addColumn<int>("rest");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("number");
    // moreText groups the digits with the default locale's separator; only the German rows also
    // install the translation, whose singular and plural wordings differ.
    QTest::addRow("English") << "en_US" << false << 8189 << "and 8,189 more"
                             << "8,189";
    QTest::addRow("one") << "en_US" << false << 1 << "and 1 more"
                         << "1";
    QTest::addRow("German digits") << "de_DE" << false << 8189 << "and 8.189 more"
                                   << "8.189";
    QTest::addRow("French digits, a narrow no-break space")
        << "fr_FR" << false << 8189 << "and 8\u202F189 more"
        << "8\u202F189";
    QTest::addRow("Swiss digits, an apostrophe")
        << "de_CH" << false << 8189 << "and 8\u2019189 more"
        << "8\u2019189";
    QTest::addRow("German") << "de_DE" << true << 8189 << "und 8.189 weitere"
                            << "8.189";
    QTest::addRow("German, one") << "de_DE" << true << 1 << "und 1 weiterer"
                                 << "1";
}

void SmallViewsTests::countOfTheRestKeepsItsNumberWhole() {
    QFETCH(QString, locale);
    QFETCH(bool, translated);
    QFETCH(int, rest);
    QFETCH(QString, text);
    QFETCH(QString, number);
    QTranslator german;
    if (translated) {
        // The translated rows need the German catalogue from the :/i18n resource directory, and
        // fail at once if it cannot be loaded.
        QVERIFY(german.load(QStringLiteral("Dormiscope_de"), QStringLiteral(":/i18n")));
        QCoreApplication::installTranslator(&german);
    }
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    const QString shown = RowsThatFit::moreText(rest);
    // Locale and translator are put back before the QCOMPARE, because a failing compare returns
    // from the test at once and would otherwise leave them in place for later rows; removing a
    // translator that was never installed only returns false.
    QLocale::setDefault(before);
    QCoreApplication::removeTranslator(&german);
    QCOMPARE(shown, text);

    // Laid out narrower than the number, the line breaks between the words, and the number
    // stands whole on a line of its own.
    const QFont font = appFont(12);
    // Half the number's advance is narrower than the number itself, so the layout must break
    // somewhere; finding the number whole on one line shows its group separator was not taken as a
    // break point.
    const qreal width = QFontMetricsF(font).horizontalAdvance(number) / 2;
    QTextLayout layout(shown, font);
    layout.setTextOption(QTextOption(Qt::AlignLeft));
    layout.beginLayout();
    // Lines are created until the text runs out, each given the same narrow width.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
    }
    layout.endLayout();
    const int start = static_cast<int>(shown.indexOf(number));
    bool whole = false;
    // whole becomes true once some line's text range covers the number from its first character to
    // its last.
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        whole = whole || (line.textStart() <= start &&
                          start + number.size() <= line.textStart() + line.textLength());
    }
    QVERIFY2(whole, qPrintable(shown));
}

void SmallViewsTests::switchShowsFocusOnlyFromTheKeyboard() {
    DormiscopeTest::ScopedAppearance scoped(DormiscopeTest::lightAppearance());
    QWidget window;
    auto* toggle = new SwitchToggle(QStringLiteral("Open at Login"), &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The top edge of the track, where the ring is drawn.
    auto edge = [&] { return DormiscopeTest::renderOnTransparency(*toggle).pixelColor(13, 0); };
    const QColor ring = Palette::highlightFill.resolve();
    // A window that appears gives its first control the focus: no ring for that.
    toggle->setFocus(Qt::ActiveWindowFocusReason);
    QVERIFY(toggle->hasFocus());
    QVERIFY(edge() != ring);
    // Focus is cleared first so that it arrives afresh with the tab reason.
    toggle->clearFocus();
    toggle->setFocus(Qt::TabFocusReason);
    QCOMPARE(edge(), ring);
}

void SmallViewsTests::offSwitchStandsOut_data() {
    QTest::addColumn<QPalette>("appearance");
    QTest::addRow("light") << DormiscopeTest::lightAppearance();
    QTest::addRow("dark") << DormiscopeTest::darkAppearance();
}

void SmallViewsTests::offSwitchStandsOut() {
    QFETCH(QPalette, appearance);
    DormiscopeTest::ScopedAppearance scoped(appearance);
    SwitchToggle toggle(QStringLiteral("Open at Login"));
    toggle.resize(toggle.sizeHint());
    // The off track over the menu as it is drawn: the menu's fill over the window's colour.
    QImage image(toggle.size(), QImage::Format_ARGB32);
    // Filling with the window colour and then painting menuFill over it gives the composite
    // background, which is read back as menu before the toggle is drawn.
    image.fill(appearance.color(QPalette::Window));
    {
        QPainter painter(&image);
        painter.fillRect(image.rect(), Palette::menuFill.resolve());
    }
    const QColor menu = image.pixelColor(0, 0);
    // The toggle is rendered onto the same image, so its track blends over that background just as
    // it would over the menu.
    toggle.render(&image, {}, {}, QWidget::DrawChildren);
    // Beside the knob, in the middle of the track.
    const QColor track = image.pixelColor(20, 7);
    // lightness is HSL lightness on a 0–255 scale; the off track must differ from the menu by at
    // least 30 levels in both appearances.
    const int apart = std::abs(track.lightness() - menu.lightness());
    QVERIFY2(apart >= 30, qPrintable(QStringLiteral("%1 levels apart").arg(apart)));
}

QTEST_MAIN(SmallViewsTests)
#include "SmallViewsTests.moc"

#include <cstdlib>

#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QToolTip>

#include "Appearances.h"
#include "Dormiscope/platform/Workspace.h"
#include "Dormiscope/views/Chip.h"
#include "Dormiscope/views/EnergySettingsLink.h"
#include "Dormiscope/views/Fonts.h"
#include "Dormiscope/views/NameDetailLine.h"
#include "Dormiscope/views/Palette.h"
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
    void switchShowsFocusOnlyFromTheKeyboard();
    void offSwitchStandsOut_data();
    void offSwitchStandsOut();
};

namespace {

/// The tooltip a user sees on resting the pointer in the middle of `widget`.
QString tooltipOf(QWidget& widget) {
    QToolTip::hideText();
    const QPoint middle = widget.rect().center();
    QHelpEvent help(QEvent::ToolTip, middle, widget.mapToGlobal(middle));
    QCoreApplication::sendEvent(&widget, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

}  // namespace

void SmallViewsTests::settingsLinkFallsBack_data() {
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<QStringList>("opened");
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
    EnergySettingsLink link(QStringLiteral("x-apple.systempreferences:energy"),
                            QStringLiteral("Open Energy Settings…"),
                            [&workspace](const QString& url) { workspace.openSettings(url); });
    link.show();
    QVERIFY(QTest::qWaitForWindowExposed(&link));
    QTest::mouseClick(&link, Qt::LeftButton);
    QCOMPARE(workspace.opened, opened);
}

void SmallViewsTests::chipPadsItsText() {
    DormiscopeTest::ScopedAppearance scoped(DormiscopeTest::lightAppearance());
    Chip chip(QStringLiteral("3 holds"));
    const QFontMetrics metrics(appFont(11, QFont::DemiBold));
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
    auto* label =
        (new TextLabel(text, 13, QFont::Normal, Palette::secondaryText, &window))->eliding();
    label->setGeometry(0, 0, 120, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The whole text stays the label's text, for assistive readers and for the tooltip.
    QCOMPARE(label->text(), text);
    QCOMPARE(label->isElided(), cut);
    const QString shown = label->shownText();
    QCOMPARE(shown.endsWith(QStringLiteral("\u2026")), cut);
    QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->width());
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
    const int width = metrics.horizontalAdvance(word) / 2;
    QVERIFY(label.minimumSizeHint().width() < width);
    // A word that no line can hold goes on over as many lines as it needs.
    const int height = label.heightForWidth(width);
    QVERIFY2(height >= 2 * metrics.height(), qPrintable(QString::number(height)));
    label.resize(width, height);
    const QImage image = DormiscopeTest::renderOnTransparency(label);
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
    QTest::addRow("just fit") << 100 << 80 << 192 << 100 << 80;
    QTest::addRow("short name keeps its width") << 60 << 300 << 252 << 60 << 180;
    QTest::addRow("short detail keeps its width") << 300 << 50 << 252 << 190 << 50;
    QTest::addRow("both long share the room") << 300 << 250 << 253 << 120 << 121;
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
    image.fill(appearance.color(QPalette::Window));
    {
        QPainter painter(&image);
        painter.fillRect(image.rect(), Palette::menuFill.resolve());
    }
    const QColor menu = image.pixelColor(0, 0);
    toggle.render(&image, {}, {}, QWidget::DrawChildren);
    // Beside the knob, in the middle of the track.
    const QColor track = image.pixelColor(20, 7);
    const int apart = std::abs(track.lightness() - menu.lightness());
    QVERIFY2(apart >= 30, qPrintable(QStringLiteral("%1 levels apart").arg(apart)));
}

QTEST_MAIN(SmallViewsTests)
#include "SmallViewsTests.moc"

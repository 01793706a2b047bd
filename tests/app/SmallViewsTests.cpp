#include <QImage>
#include <QTest>

#include "Appearances.h"
#include "Dormiscope/platform/Workspace.h"
#include "Dormiscope/views/Chip.h"
#include "Dormiscope/views/EnergySettingsLink.h"
#include "Dormiscope/views/Fonts.h"
#include "Dormiscope/views/Palette.h"
#include "FakeWorkspace.h"
#include "Rendering.h"

using namespace Dormiscope;

class SmallViewsTests : public QObject {
    Q_OBJECT

private slots:
    void settingsLinkFallsBack_data();
    void settingsLinkFallsBack();
    void chipPadsItsText();
};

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

QTEST_MAIN(SmallViewsTests)
#include "SmallViewsTests.moc"

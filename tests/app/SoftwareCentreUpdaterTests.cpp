#include <QMessageBox>
#include <QTest>

#include "Dormiscope/platform/linux/SoftwareCentreUpdater.h"
#include "FakeWorkspace.h"

using Dormiscope::SoftwareCentreUpdater;

class SoftwareCentreUpdaterTests : public QObject {
    Q_OBJECT

private slots:
    void aCheckOpensTheSoftwareCentre() {
        DormiscopeTest::FakeWorkspace workspace;
        SoftwareCentreUpdater updater(workspace, QStringLiteral("org.example.App"),
                                      QStringLiteral("1.2.3"));
        updater.start();
        QVERIFY(workspace.opened.isEmpty());
        updater.checkForUpdates();
        QCOMPARE(workspace.opened, QStringList{QStringLiteral("appstream://org.example.App")});
        QVERIFY(!updater.dialog());
    }

    void withoutASoftwareCentreADialogNamesTheVersion() {
        DormiscopeTest::FakeWorkspace workspace;
        workspace.refused << QStringLiteral("appstream://org.example.App");
        SoftwareCentreUpdater updater(workspace, QStringLiteral("org.example.App"),
                                      QStringLiteral("1.2.3"));
        updater.checkForUpdates();
        QMessageBox* dialog = updater.dialog();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isModal());
        QCOMPARE(dialog->text(), QStringLiteral("Dormiscope 1.2.3"));
        QCOMPARE(dialog->informativeText(),
                 QStringLiteral("Updates of Dormiscope come with your system\u2019s packages."));
        // A second check shows the same dialog, not another one.
        updater.checkForUpdates();
        QCOMPARE(updater.dialog(), dialog);
        dialog->close();
        QTRY_VERIFY(!updater.dialog());
    }
};

QTEST_MAIN(SoftwareCentreUpdaterTests)
#include "SoftwareCentreUpdaterTests.moc"

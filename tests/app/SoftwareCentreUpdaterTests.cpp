/*
 * Tests how SoftwareCentreUpdater handles an update check against a FakeWorkspace. A check asks
 * the workspace to open the app's appstream address. When the workspace refuses that address, the
 * updater shows a non-modal message box naming the version instead. That dialog is reused by a
 * later check and forgotten once closed, and its height is compared with what its sentence needs,
 * in English and with the German translation.
 */
#include <cmath>

#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTextDocument>
#include <QTranslator>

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
        // start() by itself asks the workspace to open nothing; the address is requested only by
        // checkForUpdates().
        QVERIFY(workspace.opened.isEmpty());
        updater.checkForUpdates();
        QCOMPARE(workspace.opened, QStringList{QStringLiteral("appstream://org.example.App")});
        // When the software centre opens, no fallback dialog is created.
        QVERIFY(!updater.dialog());
    }

    void withoutASoftwareCentreADialogNamesTheVersion() {
        DormiscopeTest::FakeWorkspace workspace;
        // Listing the address as refused makes the fake workspace fail to open it, which is the
        // case that falls back to the dialog.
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
        // QTRY_VERIFY keeps processing events until dialog() returns null, so the updater may
        // forget the dialog only after close() has returned.
        QTRY_VERIFY(!updater.dialog());
    }

    void theDialogIsSizedToItsText_data() {
        QTest::addColumn<QString>("translation");
        QTest::addRow("English") << QString();
        QTest::addRow("German") << QStringLiteral("Dormiscope_de");
    }
    void theDialogIsSizedToItsText() {
        QFETCH(QString, translation);
        QTranslator translator;
        if (!translation.isEmpty()) {
            QVERIFY(translator.load(translation, QStringLiteral(":/i18n")));
            // Installed before checkForUpdates() so the dialog's texts are looked up in German;
            // the English row installs nothing.
            QCoreApplication::installTranslator(&translator);
        }
        DormiscopeTest::FakeWorkspace workspace;
        workspace.refused << QStringLiteral("appstream://org.example.App");
        SoftwareCentreUpdater updater(workspace, QStringLiteral("org.example.App"),
                                      QStringLiteral("1.2.3"));
        updater.checkForUpdates();
        // Removed once the dialog exists, so the local translator does not outlive this row or
        // reach the next one.
        QCoreApplication::removeTranslator(&translator);
        QMessageBox* dialog = updater.dialog();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto* sentence = dialog->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        QVERIFY(sentence);
        // The sentence takes no more lines than it needs at a measure of 420 pixels.
        QTextDocument measured;
        measured.setDocumentMargin(0);
        measured.setDefaultFont(sentence->font());
        measured.setPlainText(sentence->text());
        measured.setTextWidth(420);
        // Lines needed = laid-out height / line spacing, truncated by integer division; e.g. a
        // height of 34 at a spacing of 17 gives 2.
        const int needed =
            static_cast<int>(measured.size().height()) / sentence->fontMetrics().lineSpacing();
        const int lines = sentence->contentsRect().height() / sentence->fontMetrics().lineSpacing();
        // The floor of 1 lets a sentence that measures under one full line spacing still take one
        // line.
        QVERIFY2(lines <= std::max(needed, 1),
                 qPrintable(QStringLiteral("\"%1\" takes %2 lines %3 wide, %4 would do")
                                .arg(sentence->text())
                                .arg(lines)
                                .arg(sentence->width())
                                .arg(needed)));
        // The window is wider than its title in the application's font, with room to spare for
        // the title bar's buttons.
        QVERIFY(dialog->width() >=
                dialog->fontMetrics().horizontalAdvance(dialog->windowTitle()) + 100);
        dialog->close();
    }
};

QTEST_MAIN(SoftwareCentreUpdaterTests)
#include "SoftwareCentreUpdaterTests.moc"

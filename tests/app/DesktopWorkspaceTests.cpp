/*
 * Tests how DesktopWorkspace opens links on a Linux desktop, using fake desktop programs. The
 * fakes are small shell scripts in a temporary folder that becomes the whole PATH. Each run
 * records the program's name and arguments in the file "ran", and the tests compare that file
 * against the expected call. Some workspaces get a callback that records the URLs handed to it, so
 * a test can tell a started settings program apart from a link passed to the desktop's opener.
 * init() resets the recorded run, the handler file and the default set of installed programs
 * before each test.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "Dormiscope/platform/linux/DesktopWorkspace.h"
#include "Dormiscope/platform/linux/SoftwareCentreUpdater.h"
#include "DormiscopeCore/lines/SettingsLink.h"

using Dormiscope::DesktopWorkspace;
using Dormiscope::Workspace;

/// The desktop's programs as small scripts on a temporary PATH: each writes its name and its
/// arguments, one a line, into the file "ran" of the folder.
class DesktopWorkspaceTests : public QObject {
    Q_OBJECT

private:
    // Holds the fake programs and the "ran" and "handler" files; it is deleted with the test
    // object.
    QTemporaryDir folder_;
    // PATH as it was before initTestCase, put back in cleanupTestCase.
    QByteArray path_;
    // URLs passed to the callback of workspace(), in the order they came.
    QStringList opened_;

    void addProgram(const QString& name, const QByteArray& body) {
        QFile script(folder_.filePath(name));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n" + body);
        script.close();
        // Without the owner's execute bit the shell cannot run the script from PATH.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The callback records the URL and returns true, so open() succeeds for any URL that reaches
    // it. An empty opened_ after a call proves the link never went to the opener.
    DesktopWorkspace workspace(const QString& desktop) {
        return DesktopWorkspace(desktop, [this](const QString& url) {
            opened_ << url;
            return true;
        });
    }

    /// The desktop has a handler for every URL scheme.
    void registerHandler() {
        QFile handler(folder_.filePath("handler"));
        QVERIFY(handler.open(QIODevice::WriteOnly));
        handler.write("org.gnome.Software.desktop\n");
    }

    // Answers an empty string when the file is absent, which is how a test sees that nothing ran.
    QString ran() const {
        QFile file(folder_.filePath("ran"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    /// Puts exactly `programs` of the desktop's settings programs on the PATH.
    void install(const QStringList& programs) {
        const QByteArray folder = QFile::encodeName(folder_.path());
        // Scripts already present are kept and scripts not asked for are removed, so the PATH
        // holds exactly the requested subset.
        for (const auto& program : settingsPrograms()) {
            if (!programs.contains(program)) {
                QFile::remove(folder_.filePath(program));
            } else if (!QFile::exists(folder_.filePath(program))) {
                // printf writes one argument per line and overwrites the file, so
                // "gnome-control-center power" is recorded as "gnome-control-center\npower\n".
                addProgram(program, "printf '%s\\n' " + program.toUtf8() + " \"$@\" > '" + folder +
                                        "/ran'\n");
            }
        }
    }
    static QStringList settingsPrograms() {
        return {"gnome-control-center",
                "gnome-tweaks",
                "systemsettings",
                "kcmshell6",
                "kcmshell5",
                "xfce4-settings-manager",
                "xfce4-session-settings"};
    }

private slots:
    void initTestCase() {
        // Every later path depends on the folder existing.
        QVERIFY(folder_.isValid());
        path_ = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(folder_.path()));
        // PATH holds only the fakes, so they use nothing but the shell's own commands.
        const QByteArray folder = QFile::encodeName(folder_.path());
        addProgram(QStringLiteral("xdg-open"),
                   "printf '%s\\n' xdg-open \"$@\" > '" + folder + "/ran'\n");
        // Names the handler of a URL scheme as the file "handler" says; none without it.
        addProgram(QStringLiteral("xdg-mime"), "if [ -f '" + folder +
                                                   "/handler' ]; then read -r h < '" + folder +
                                                   "/handler'; printf '%s\\n' \"$h\"; fi\n");
    }
    // Restores the real PATH for whatever runs after the tests.
    void cleanupTestCase() { qputenv("PATH", path_); }
    void init() {
        // No recorded run and no scheme handler left over from the last test.
        QFile::remove(folder_.filePath("ran"));
        QFile::remove(folder_.filePath("handler"));
        opened_.clear();
        // The default desktop programs, one per desktop; tests that need a different set call
        // install again.
        install({"gnome-control-center", "systemsettings", "xfce4-settings-manager"});
    }

    void settingsLinksStartTheDesktopsProgram_data() {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("ran");
        const QString energy = QString::fromStdString(DormiscopeCore::energySettingsURL());
        const QString settings = Workspace::systemSettingsURL();
        QTest::addRow("GNOME, energy") << "GNOME" << energy << "gnome-control-center\npower\n";
        QTest::addRow("GNOME, settings") << "GNOME" << settings << "gnome-control-center\n";
        // The desktop value is a colon-separated list; GNOME matches here even though it is not
        // the first entry.
        QTest::addRow("second of the list")
            << "ubuntu:GNOME" << energy << "gnome-control-center\npower\n";
        QTest::addRow("KDE, energy")
            << "KDE" << energy << "systemsettings\nkcm_powerdevilprofilesconfig\n";
        QTest::addRow("KDE, settings") << "KDE" << settings << "systemsettings\n";
        QTest::addRow("XFCE, settings") << "XFCE" << settings << "xfce4-settings-manager\n";
    }
    // A settings link must start the program directly and never reach the opener callback.
    void settingsLinksStartTheDesktopsProgram() {
        QFETCH(QString, desktop);
        QFETCH(QString, url);
        QFETCH(QString, ran);
        QVERIFY(workspace(desktop).open(url));
        // Polls until the recorded run matches or the timeout passes, since the program may still
        // be running after open() returns.
        QTRY_COMPARE(this->ran(), ran);
        QVERIFY(opened_.isEmpty());
    }

    // Each desktop's page of the programs started at login, from the first of its programs that
    // is installed; never the settings' top level in its place.
    void loginItemsSettingsStartTheFirstInstalledProgram_data() {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("ran");
        const QStringList kde{"kcmshell6", "systemsettings", "kcmshell5"};
        QTest::addRow("Plasma 6") << "KDE" << kde << "kcmshell6\nkcm_autostart\n";
        // kde.mid(1) is {systemsettings, kcmshell5}: systemsettings is chosen over kcmshell5 and
        // given the Plasma 6 module name.
        QTest::addRow("Plasma 6, System Settings only")
            << "KDE" << kde.mid(1) << "systemsettings\nkcm_autostart\n";
        // With only kcmshell5 left, the older module name "autostart" is passed.
        QTest::addRow("Plasma 5") << "KDE" << kde.mid(2) << "kcmshell5\nautostart\n";
        QTest::addRow("XFCE") << "XFCE" << QStringList{"xfce4-session-settings"}
                              << "xfce4-session-settings\n";
        QTest::addRow("GNOME with Tweaks")
            << "GNOME" << QStringList{"gnome-control-center", "gnome-tweaks"} << "gnome-tweaks\n";
        // The control centre is installed but has no such page, so open() must fail.
        QTest::addRow("GNOME without Tweaks")
            << "GNOME" << QStringList{"gnome-control-center"} << QString();
        QTest::addRow("KDE without its programs") << "KDE" << QStringList() << QString();
        // Every known program is installed, yet a desktop the workspace does not know still gets
        // nothing.
        QTest::addRow("unknown desktop") << "Hyprland" << settingsPrograms() << QString();
    }
    void loginItemsSettingsStartTheFirstInstalledProgram() {
        QFETCH(QString, desktop);
        QFETCH(QStringList, installed);
        QFETCH(QString, ran);
        install(installed);
        // open() answers true exactly when a program is expected to run.
        QCOMPARE(workspace(desktop).open(Workspace::loginItemsSettingsURL()), !ran.isEmpty());
        if (!ran.isEmpty()) QTRY_COMPARE(this->ran(), ran);
        // For the cases that expect nothing, this checks that no file was written.
        QCOMPARE(this->ran(), ran);
        QVERIFY(opened_.isEmpty());
    }

    void nothingToStartAnswersFalse_data() {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("url");
        const QString energy = QString::fromStdString(DormiscopeCore::energySettingsURL());
        // With init's programs, XFCE has nothing that opens the energy settings.
        QTest::addRow("XFCE without its power settings") << "XFCE" << energy;
        QTest::addRow("unknown desktop") << "Hyprland" << energy;
        QTest::addRow("no desktop named") << "" << Workspace::systemSettingsURL();
        // The fake xdg-mime names no handler because init removed the "handler" file.
        QTest::addRow("scheme without a handler") << "GNOME"
                                                  << "appstream://org.example.App";
        QTest::addRow("not a link") << "GNOME"
                                    << "no scheme at all";
    }
    void nothingToStartAnswersFalse() {
        QFETCH(QString, desktop);
        QFETCH(QString, url);
        // A false answer must also leave the opener callback uncalled.
        QVERIFY(!workspace(desktop).open(url));
        QVERIFY(opened_.isEmpty());
    }

    void otherLinksGoToTheDesktopsHandler() {
        auto desktop = workspace(QStringLiteral("GNOME"));
        // The space is percent-encoded before the URL reaches the opener, as the comparison below
        // shows.
        QVERIFY(desktop.open(QStringLiteral("https://example.org/a b")));
        QVERIFY(desktop.open(QStringLiteral("file:///tmp/autostart")));
        // appstream works only once a handler is registered; the https and file links above
        // succeed without one.
        registerHandler();
        QVERIFY(desktop.open(QStringLiteral("appstream://org.example.App")));
        QCOMPARE(opened_, (QStringList{QStringLiteral("https://example.org/a%20b"),
                                       QStringLiteral("file:///tmp/autostart"),
                                       QStringLiteral("appstream://org.example.App")}));
    }

    void linksReachTheDesktopsOpener_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("handed");
        // An application id is no host name: its case is part of it.
        QTest::addRow("the software centre's page") << "appstream://org.dormiscope.Dormiscope"
                                                    << "appstream://org.dormiscope.Dormiscope";
        // Encoded text, the query and letter case pass through unchanged.
        QTest::addRow("a web page") << "https://example.org/Sleep%20Log?Day=1"
                                    << "https://example.org/Sleep%20Log?Day=1";
        // Spaces in a file path reach xdg-open as %20.
        QTest::addRow("a folder") << "file:///tmp/Open at Login"
                                  << "file:///tmp/Open%20at%20Login";
    }
    void linksReachTheDesktopsOpener() {
        QFETCH(QString, url);
        QFETCH(QString, handed);
        registerHandler();
        // Without a callback, the workspace hands the link to the fake xdg-open.
        QVERIFY(DesktopWorkspace(QStringLiteral("GNOME")).open(url));
        QTRY_COMPARE(ran(), "xdg-open\n" + handed + "\n");
    }

    void anUpdateCheckOpensTheApplicationsPage() {
        registerHandler();
        DesktopWorkspace desktop(QStringLiteral("GNOME"));
        Dormiscope::SoftwareCentreUpdater updater(
            desktop, QStringLiteral("org.dormiscope.Dormiscope"), QStringLiteral("1.0"));
        // The update check opens the application's appstream page through the workspace.
        updater.checkForUpdates();
        QTRY_COMPARE(ran(), QStringLiteral("xdg-open\nappstream://org.dormiscope.Dormiscope\n"));
        // Opening the page is the whole check; the updater shows no dialog of its own.
        QVERIFY(!updater.dialog());
    }
};

// Builds main() to run the slots; the .moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(DesktopWorkspaceTests)
#include "DesktopWorkspaceTests.moc"

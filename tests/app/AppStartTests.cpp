// The application as it ships, started where it cannot run: without a display, and without the
// core's resource bundle. Each time it says what is wrong in one line on standard error and ends
// with status 1, not with an abort and a core dump.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString application = QStringLiteral(DORMISCOPE_APPLICATION);

/// An X display number that no server holds: neither its lock file nor its socket exists.
QString unusedDisplay() {
    for (int number = 4711;; ++number) {
        if (!QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) &&
            !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            return QStringLiteral(":%1").arg(number);
    }
}

}  // namespace

class AppStartTests : public QObject {
    Q_OBJECT

private slots:
    void endsWithOneLine_data() {
        QTest::addColumn<QStringList>("unset");
        QTest::addColumn<QStringList>("set");
        QTest::addColumn<bool>("withoutBundle");
        QTest::addColumn<QString>("said");
        const QStringList sessions{QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
                                   QStringLiteral("QT_QPA_PLATFORM"),
                                   QStringLiteral("XDG_SESSION_TYPE")};
        const QString noDisplay = QStringLiteral(
            "dormiscope: cannot open a display: no X11 or Wayland session is reachable\n");
        QTest::addRow("no session") << sessions << QStringList() << false << noDisplay;
        QTest::addRow("an X display without a server")
            << sessions << QStringList{QStringLiteral("DISPLAY=") + unusedDisplay()} << false
            << noDisplay;
        QTest::addRow("a Wayland session that is not there")
            << sessions
            << QStringList{QStringLiteral("WAYLAND_DISPLAY=dormiscope-no-such-socket"),
                           QStringLiteral("XDG_SESSION_TYPE=wayland")}
            << false << noDisplay;
        // The bundle is looked for first: not even Qt's remarks about the session come before.
        QTest::addRow("no resource bundle")
            << QStringList{QStringLiteral("XDG_RUNTIME_DIR")}
            << QStringList{QStringLiteral("QT_QPA_PLATFORM=offscreen")} << true
            << QStringLiteral(
                   "DormiscopeCore/resource_bundle_accessor\\.cpp:[0-9]+: Fatal error: "
                   "unable to find bundle named DormiscopeCore_DormiscopeCore\n");
    }
    void endsWithOneLine() {
        QFETCH(QStringList, unset);
        QFETCH(QStringList, set);
        QFETCH(bool, withoutBundle);
        QFETCH(QString, said);

        QString program = application;
        const QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        if (withoutBundle) {
            // A bundle that holds the application and no resources.
            const QString folder =
                scratch.filePath(QStringLiteral("NoResources.app/Contents/MacOS"));
            QVERIFY(QDir().mkpath(folder));
            program = folder + QStringLiteral("/Dormiscope");
            QVERIFY(QFile::copy(application, program));
        }

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& name : unset) environment.remove(name);
        for (const QString& variable : set) {
            const auto equals = variable.indexOf(QLatin1Char('='));
            environment.insert(variable.left(equals), variable.mid(equals + 1));
        }
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(scratch.path());
        process.start(program, {});
        QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
        // A deadline only, so that an application that runs after all fails the test.
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            QFAIL("the application ran on");
        }
        const QString error = QString::fromUtf8(process.readAllStandardError());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(process.readAllStandardOutput(), QByteArray());
        QVERIFY2(
            QRegularExpression(QRegularExpression::anchoredPattern(said)).match(error).hasMatch(),
            qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(AppStartTests)
#include "AppStartTests.moc"

/*
 * Tests the Linux login item, which starts the application at login through a desktop entry in the
 * user's autostart folder. Each row gets a fresh temporary folder as its configuration home, plus
 * a fake workspace that records the URLs it opens and refuses those it is told to. The rows cover
 * how the configuration home is found, writing and removing the entry, which existing files count
 * as enabled, links and FIFOs in the entry's place, error messages, and the fallback when opening
 * the settings. execArguments reads a written Exec value back so it can be compared with the
 * executable path. The full-disk row runs the test binary again on a tiny tmpfs in a mount
 * namespace of its own.
 */
#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "Dormiscope/platform/linux/AutostartLoginItem.h"
#include "FakeWorkspace.h"
#include "FifoDeadline.h"

using Dormiscope::AutostartLoginItem;
using Dormiscope::LoginItemStatus;
using Dormiscope::Workspace;

namespace {

// This id also names the entry's file, so entryPath ends in
// "/autostart/org.dormiscope.Dormiscope.desktop".
constexpr auto applicationId = "org.dormiscope.Dormiscope";

/// Undoes an `Exec=` value as a desktop entry reader does: the string escapes first, then the
/// quoting into arguments, then the doubled percent signs. Fails on what a reader must reject.
std::optional<QStringList> execArguments(const QString& value) {
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\') {
            text += value[i];
            continue;
        }
        // A backslash at the very end has nothing to escape and fails.
        if (++i == value.size()) return std::nullopt;
        const QChar c = value[i];
        text += c == u's' ? u' ' : c == u'n' ? u'\n' : c == u't' ? u'\t' : c == u'r' ? u'\r' : c;
        if (c != u's' && c != u'n' && c != u't' && c != u'r' && c != u'\\') return std::nullopt;
    }
    // Second pass: the unescaped text is split into arguments at plain spaces only.
    QStringList arguments;
    const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == u' ') {
            ++i;
            continue;
        }
        QString argument;
        // Inside double quotes a backslash may escape only ", `, $ or \, and an unescaped ` or $
        // fails.
        if (text[i] == u'"') {
            for (++i; i < text.size() && text[i] != u'"'; ++i) {
                if (text[i] == u'\\') {
                    if (++i == text.size()) return std::nullopt;
                    if (!QStringLiteral("\"`$\\").contains(text[i])) return std::nullopt;
                } else if (text[i] == u'`' || text[i] == u'$') {
                    return std::nullopt;
                }
                argument += text[i];
            }
            // The text ran out before a closing quote, as in "\"/opt/Dormiscope", so the value is
            // refused.
            if (i == text.size()) return std::nullopt;
            ++i;
        } else {
            // An unquoted argument runs to the next space and may hold no reserved character; for
            // example the ';' in "/opt/Dormiscope;x" fails.
            for (; i < text.size() && text[i] != u' '; ++i) {
                if (reserved.contains(text[i])) return std::nullopt;
                argument += text[i];
            }
        }
        // Field codes: only %% may stand here; it is a percent sign.
        QString expanded;
        // Worked example: "/tmp/100%% sure/%%f/X" gives "/tmp/100% sure/%f/X", whereas a lone "%U"
        // or a trailing "%" gives nullopt.
        for (qsizetype k = 0; k < argument.size(); ++k) {
            if (argument[k] == u'%') {
                if (k + 1 == argument.size() || argument[k + 1] != u'%') return std::nullopt;
                ++k;
            }
            expanded += argument[k];
        }
        arguments << expanded;
    }
    return arguments;
}

// A file that cannot be opened reads as empty bytes, so a missing entry compares equal to
// QByteArray().
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Set in a run of one row again inside a mount namespace of its own: the folder where a small
/// tmpfs is mounted there.
constexpr auto fullFileSystemVariable = "DORMISCOPE_TEST_FULL_FILE_SYSTEM";

/// Fills the file system of `folder` to the brim with a file there.
bool fill(const QString& folder) {
    // Returns false only if the filler cannot be created. The loop stops at the first write that
    // stores nothing, which is once the file system is full.
    QFile filler(folder + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    const QByteArray block(4096, 'x');
    while (filler.write(block) > 0) {
    }
    return true;
}

/// Lowers this process's limit on the size of a file it writes, and ignores the signal that a
/// write past it sends, so that such a write fails as a full disk does; undone when it ends.
class FileSizeLimit {
public:
    // The soft limit drops to `bytes` while the hard limit is kept, so the destructor may raise
    // the soft limit back.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG ("File too large") instead
        // of the signal ending the process.
        savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit lowered{bytes, saved_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // Restores the limit and the handler saved by the constructor.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedHandler_);
    }
    // Copying is deleted, so the saved limit and handler are restored exactly once.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*savedHandler_)(int) = nullptr;
};

}  // namespace

// init replaces home_ before every row; workspace_ lives for the whole run, and init clears its
// lists.
class AutostartLoginItemTests : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> home_;
    DormiscopeTest::FakeWorkspace workspace_;

    // Builds an item whose configuration home is the row's temporary folder. The default
    // executable matches the Exec lines the data rows write.
    AutostartLoginItem item(const QString& executable = QStringLiteral("/opt/Dormiscope")) {
        return AutostartLoginItem(home_->path(), executable, QString::fromLatin1(applicationId),
                                  workspace_);
    }

    /// Runs the current row again in a mount namespace of its own, where a tmpfs of a few pages
    /// is mounted on a scratch folder named by `fullFileSystemVariable`. Skips where the system
    /// does not let this process make one.
    void rerunOnAFullFileSystem() {
        if (::geteuid() != 0) QSKIP("mounting a tmpfs needs the superuser");
        const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        if (unshare.isEmpty()) QSKIP("unshare (util-linux) is missing");
        const QStringList privateMounts = {QStringLiteral("--mount"),
                                           QStringLiteral("--propagation"),
                                           QStringLiteral("private"), QStringLiteral("--")};
        // Running "true" under unshare first tells a namespace the system forbids apart from a
        // failed mount.
        QProcess probe;
        probe.start(unshare, privateMounts + QStringList{QStringLiteral("true")});
        QVERIFY(probe.waitForFinished(30000));
        if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0) {
            QSKIP(qPrintable(QStringLiteral("a mount namespace is not permitted here: ") +
                             QString::fromLocal8Bit(probe.readAllStandardError()).trimmed()));
        }
        const QTemporaryDir mountPoint;
        QVERIFY(mountPoint.isValid());
        // "function:tag" is the argument that makes Qt Test run this single row.
        const QString row = QString::fromLatin1(QTest::currentTestFunction()) + u':' +
                            QString::fromLatin1(QTest::currentDataTag());
        QProcess run;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(fullFileSystemVariable), mountPoint.path());
        run.setProcessEnvironment(environment);
        // Merged channels collect Qt Test's PASS line and any error from the shell in a single
        // output.
        run.setProcessChannelMode(QProcess::MergedChannels);
        // Inside the namespace the shell mounts a 64k tmpfs on $1 and then replaces itself with
        // the test binary ($0) running the row ($2). Exit status 77 marks a failed mount, which
        // the test skips rather than fails.
        run.start(unshare,
                  privateMounts + QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                              QStringLiteral("mount -t tmpfs -o size=64k tmpfs "
                                                             "\"$1\" || exit 77; exec \"$0\" "
                                                             "\"$2\""),
                                              QCoreApplication::applicationFilePath(),
                                              mountPoint.path(), row});
        if (!run.waitForFinished(60000)) {
            run.kill();
            run.waitForFinished();
            QFAIL("the run on a full file system did not end within a minute");
        }
        const QString output = QString::fromLocal8Bit(run.readAll());
        if (run.exitStatus() == QProcess::NormalExit && run.exitCode() == 77) {
            QSKIP(qPrintable(QStringLiteral("mounting a tmpfs is not permitted here: ") +
                             output.trimmed()));
        }
        // The row passes only if the child exits 0 and prints PASS for this very function and tag,
        // so a child that ran no row does not count.
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0 &&
                     output.contains(QStringLiteral("PASS   : AutostartLoginItemTests::") +
                                     QString::fromLatin1(QTest::currentTestFunction()) + u'(' +
                                     QString::fromLatin1(QTest::currentDataTag()) + u')'),
                 qPrintable(output));
    }

private slots:
    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        workspace_.opened.clear();
        workspace_.refused.clear();
    }

    void theEntryLivesUnderAnAbsoluteXdgConfigHome_data() {
        QTest::addColumn<QByteArray>("configHome");
        QTest::addColumn<QString>("folder");
        QTest::addRow("absolute") << QByteArray("/srv/config") << "/srv/config";
        // The base directory rules ignore a relative path: it would depend on the folder the
        // application happened to start in.
        QTest::addRow("relative") << QByteArray("config") << "home/.config";
        // An empty value is handled like a relative one: the folder falls back to HOME's .config.
        QTest::addRow("empty") << QByteArray("") << "home/.config";
        // A null QByteArray marks the unset row, whereas "" above sets the variable to empty.
        QTest::addRow("unset") << QByteArray() << "home/.config";
    }
    void theEntryLivesUnderAnAbsoluteXdgConfigHome() {
        QFETCH(QByteArray, configHome);
        QFETCH(QString, folder);
        const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
        const QByteArray savedHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home_->filePath(QStringLiteral("home"))));
        if (configHome.isNull()) {
            qunsetenv("XDG_CONFIG_HOME");
        } else {
            qputenv("XDG_CONFIG_HOME", configHome);
        }
        // The environment is put back before QCOMPARE, because a failing comparison returns from
        // the slot and would otherwise leave HOME and XDG_CONFIG_HOME changed for later rows.
        const QString found = AutostartLoginItem::userConfigHome();
        qputenv("HOME", savedHome);
        if (savedConfig.isNull()) {
            qunsetenv("XDG_CONFIG_HOME");
        } else {
            qputenv("XDG_CONFIG_HOME", savedConfig);
        }
        // Relative expectations are resolved inside the temporary folder, where HOME was pointed.
        QCOMPARE(found, folder.startsWith(u'/') ? folder : home_->filePath(folder));
    }

    void registersAndUnregisters() {
        auto login = item();
        QCOMPARE(login.entryPath(),
                 home_->path() + QStringLiteral("/autostart/org.dormiscope.Dormiscope.desktop"));
        QCOMPARE(login.status(), LoginItemStatus::notRegistered);
        login.setEnabled(true);
        QCOMPARE(login.status(), LoginItemStatus::enabled);
        const QByteArray entry = contents(login.entryPath());
        QVERIFY(entry.startsWith("[Desktop Entry]\nType=Application\n"));
        // The executable is written quoted in the Exec line.
        QVERIFY(entry.contains("\nExec=\"/opt/Dormiscope\"\n"));
        // Registering again rewrites the entry; nothing else is left in the folder.
        login.setEnabled(true);
        // Hidden files are listed too, so any leftover file from writing the entry would show up
        // here.
        QCOMPARE(QDir(login.folder()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("org.dormiscope.Dormiscope.desktop")});
        login.setEnabled(false);
        QCOMPARE(login.status(), LoginItemStatus::notRegistered);
        QVERIFY(!QFile::exists(login.entryPath()));
        // Unregistering when no entry exists must not throw.
        login.setEnabled(false);
    }

    void onlyAnEntryThatStartsThisApplicationIsEnabled_data() {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<LoginItemStatus>("status");
        const QByteArray head = "[Desktop Entry]\nType=Application\n";
        const QByteArray exec = "Exec=\"/opt/Dormiscope\"\n";
        const auto off = LoginItemStatus::notRegistered;
        const auto on = LoginItemStatus::enabled;
        // status reads only the [Desktop Entry] group. Type must be Application, and Exec's first
        // argument must be this program. Hidden=true or 1, or X-GNOME-Autostart-enabled=false,
        // switch the entry off. The last value of a key counts, and a malformed file reads as not
        // registered.
        QTest::addRow("as written") << head + exec << on;
        QTest::addRow("hidden") << head + exec + "Hidden=true\n" << off;
        QTest::addRow("hidden, spaced") << head + exec + "Hidden = true\n" << off;
        QTest::addRow("hidden as GLib reads a boolean") << head + exec + "Hidden=1\n" << off;
        QTest::addRow("switched off in GNOME's settings")
            << head + exec + "X-GNOME-Autostart-enabled=false\n"
            << off;
        QTest::addRow("not hidden") << head + exec + "Hidden=false\n" << on;
        QTest::addRow("hidden, then not: the last value counts")
            << head + exec + "Hidden=true\nHidden=false\n"
            << on;
        QTest::addRow("hidden in another group")
            << head + exec + "[Desktop Action quit]\nHidden=true\n"
            << on;
        QTest::addRow("a key that only begins alike") << head + exec + "HiddenReason=true\n" << on;
        QTest::addRow("unquoted, with arguments and a field code")
            << head + "Exec=/opt/Dormiscope --hidden %U\n"
            << on;
        QTest::addRow("another program") << head + "Exec=/opt/Other\n" << off;
        QTest::addRow("a program whose name begins alike") << head + "Exec=/opt/Dormiscope2\n"
                                                           << off;
        QTest::addRow("no program") << head << off;
        QTest::addRow("a quote left open") << head + "Exec=\"/opt/Dormiscope\n" << off;
        QTest::addRow("a reserved character unquoted") << head + "Exec=/opt/Dormiscope;x\n" << off;
        QTest::addRow("an escape strings do not have") << head + "Exec=/opt/Dormiscope\\x\n" << off;
        QTest::addRow("no type") << QByteArray("[Desktop Entry]\n") + exec << off;
        QTest::addRow("a link, not an application")
            << QByteArray("[Desktop Entry]\nType=Link\n") + exec << off;
        QTest::addRow("another group only")
            << QByteArray("[Other]\nType=Application\n") + exec << off;
        QTest::addRow("a line that is no key") << head + exec + "just words\n" << off;
        QTest::addRow("a key before any group") << "Hidden=false\n" + head + exec << off;
        QTest::addRow("no desktop entry at all")
            << QByteArray("#!/bin/sh\nexec /opt/Dormiscope\n") << off;
    }
    void onlyAnEntryThatStartsThisApplicationIsEnabled() {
        QFETCH(QByteArray, entry);
        QFETCH(LoginItemStatus, status);
        auto login = item();
        QVERIFY(QDir().mkpath(login.folder()));
        QFile file(login.entryPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(entry);
        file.close();
        QCOMPARE(login.status(), status);
        // Whatever the file held before, turning the item on leaves an enabled entry.
        login.setEnabled(true);
        QCOMPARE(login.status(), LoginItemStatus::enabled);
    }

    // The installed desktop entry names the program by its link in the folder of programs, and
    // the desktops' settings copy that entry into the autostart folder.
    void anEntryMayNameTheProgramByALink() {
        const QString program = home_->filePath(QStringLiteral("Dormiscope.app/Dormiscope"));
        QVERIFY(QDir().mkpath(home_->filePath(QStringLiteral("Dormiscope.app"))));
        QVERIFY(QFile(program).open(QIODevice::WriteOnly));
        const QString link = home_->filePath(QStringLiteral("dormiscope"));
        QVERIFY(QFile::link(program, link));
        const QString other = home_->filePath(QStringLiteral("other"));
        QVERIFY(QFile(other).open(QIODevice::WriteOnly));
        auto login = item(program);
        QVERIFY(QDir().mkpath(login.folder()));
        // A link to the program counts as the program; another existing file, or a path that does
        // not exist, does not.
        for (const auto& [named, status] : {std::pair{link, LoginItemStatus::enabled},
                                            std::pair{other, LoginItemStatus::notRegistered},
                                            std::pair{home_->filePath(QStringLiteral("missing")),
                                                      LoginItemStatus::notRegistered}}) {
            QFile file(login.entryPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[Desktop Entry]\nType=Application\nExec=" + QFile::encodeName(named) +
                       "\n");
            file.close();
            QCOMPARE(login.status(), status);
        }
    }

    // Whatever stands in the entry's place, reading it waits for nothing, and registering puts
    // a new entry there, never writing through a link.
    void whatStandsInTheEntrysPlace_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<LoginItemStatus>("status");
        // A session manager follows the link to a proper entry and starts the application.
        QTest::addRow("a link to an entry") << "entry link" << LoginItemStatus::enabled;
        QTest::addRow("a link to another file") << "file link" << LoginItemStatus::notRegistered;
        QTest::addRow("a dangling link") << "dangling link" << LoginItemStatus::notRegistered;
        // A FIFO with no writer would block an ordinary open for reading.
        QTest::addRow("a FIFO") << "fifo" << LoginItemStatus::notRegistered;
    }
    void whatStandsInTheEntrysPlace() {
        QFETCH(QString, kind);
        QFETCH(LoginItemStatus, status);
        auto login = item();
        QVERIFY(QDir().mkpath(login.folder()));
        const QString target = home_->filePath(QStringLiteral("elsewhere"));
        const QByteArray targetBytes =
            kind == QLatin1String("entry link")
                ? QByteArray("[Desktop Entry]\nType=Application\nExec=/opt/Dormiscope\n")
                : QByteArray("someone else's file\n");
        // For a dangling link the target is never created.
        if (kind != QLatin1String("dangling link")) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(targetBytes);
        }
        const QString path = login.entryPath();
        if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            QVERIFY(QFile::link(target, path));
        }

        // It starts as requiresApproval, a value no row expects, so a read that never ran shows up
        // in the comparison below.
        LoginItemStatus read = LoginItemStatus::requiresApproval;
        // The status read runs inside the lambda, with the entry's path handed to
        // endsWithoutAWriter from FifoDeadline.h.
        QVERIFY(endsWithoutAWriter(QFile::encodeName(path).toStdString(),
                                   [&] { read = login.status(); }));
        QCOMPARE(read, status);

        login.setEnabled(true);
        QCOMPARE(login.status(), LoginItemStatus::enabled);
        const QFileInfo entry(path);
        // Registering replaced the link or FIFO with a regular file.
        QVERIFY(entry.isFile() && !entry.isSymLink());
        if (kind == QLatin1String("dangling link")) {
            // The dangling link's target still does not exist, and the other kinds of target keep
            // their bytes, so nothing was written through the link.
            QVERIFY(!QFile::exists(target));
        } else if (kind != QLatin1String("fifo")) {
            QCOMPARE(contents(target), targetBytes);
        }
    }

    void execGivesBackThePathAlone_data() {
        QTest::addColumn<QString>("executable");
        QTest::addRow("plain") << "/opt/Dormiscope.app/Contents/MacOS/Dormiscope";
        QTest::addRow("spaces") << "/home/a user/My Apps/Dormiscope";
        QTest::addRow("double quotes") << "/tmp/\"quoted\" dir/Dormiscope";
        QTest::addRow("single quote") << "/home/o'brien/Dormiscope";
        QTest::addRow("dollar and backquotes") << "/tmp/$HOME/`touch pwned`/$(id)/Dormiscope";
        QTest::addRow("backslashes") << "/tmp/back\\slash\\\\/Dormiscope";
        QTest::addRow("percent signs") << "/tmp/100% sure/%f/Dormiscope";
        QTest::addRow("shell characters") << "/tmp/a;b|c&d>e<f*g?h#i~j(k)/Dormiscope";
        QTest::addRow("line breaks and tabs") << "/tmp/new\nline\ttab/Dormiscope";
    }
    void execGivesBackThePathAlone() {
        QFETCH(QString, executable);
        auto login = item(executable);
        login.setEnabled(true);
        const QString entry = QString::fromUtf8(contents(login.entryPath()));
        const auto lines = entry.split(u'\n');
        const auto exec = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
            return line.startsWith("Exec=");
        });
        QVERIFY(exec != lines.end());
        // The value after the five characters of "Exec=" must read back as exactly one argument:
        // the executable path unchanged.
        QCOMPARE(execArguments(exec->mid(5)), std::optional(QStringList{executable}));
        QCOMPARE(login.status(), LoginItemStatus::enabled);
    }

    void failuresCarryTheSystemsMessage_data() {
        QTest::addColumn<bool>("enable");
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<QString>("message");
        QTest::addRow("configuration folder is a file") << true << QString() << "Not a directory";
        // Qt's own words: the atomic writer refuses a folder before the system is asked.
        QTest::addRow("a folder in the entry's place, register")
            << true << "folder"
            << "Filename refers to a directory";
        QTest::addRow("a folder in the entry's place, unregister") << false << "folder"
                                                                   << "Is a directory";
        QTest::addRow("read-only autostart folder, register") << true << "read-only"
                                                              << "Permission denied";
        QTest::addRow("read-only autostart folder, unregister") << false << "read-only"
                                                                << "Permission denied";
    }
    void failuresCarryTheSystemsMessage() {
        QFETCH(bool, enable);
        QFETCH(QString, blocker);
        QFETCH(QString, message);
        QString configHome = home_->path();
        if (blocker.isEmpty()) {
            // With the configuration home a regular file, the autostart folder cannot be made
            // beneath it.
            configHome = home_->filePath(QStringLiteral("file"));
            QFile file(configHome);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (blocker == QLatin1String("folder")) {
            // The folder is created with a child inside, so a directory stands at the entry's
            // path.
            QVERIFY(QDir().mkpath(item().entryPath() + QStringLiteral("/inside")));
        } else {
            if (geteuid() == 0) QSKIP("permissions do not hold back the superuser");
            // The entry is registered first, then the folder loses write permission, so both
            // writing a new entry and removing the old one fail.
            item().setEnabled(true);
            QVERIFY(QFile::setPermissions(item().folder(), QFile::ReadOwner | QFile::ExeOwner));
        }
        AutostartLoginItem login(configHome, QStringLiteral("/opt/Dormiscope"),
                                 QString::fromLatin1(applicationId), workspace_);
        const LoginItemStatus before = login.status();
        try {
            login.setEnabled(enable);
            QFAIL("no error");
        } catch (const std::runtime_error& error) {
            QCOMPARE(QString::fromUtf8(error.what()), message);
        }
        // A failed change leaves the status as it was before the call.
        QCOMPARE(login.status(), before);
        // Write permission is restored so the temporary folder can be deleted.
        QFile::setPermissions(item().folder(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A write that fails leaves the entry in place as it was, and says why: the entry is
    // replaced only once all of the new one is written.
    void aFailedWriteKeepsTheEntry_data() {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("message");
        QTest::addRow("a full file system") << "full"
                                            << "No space left on device";
        QTest::addRow("the file size limit") << "limit"
                                             << "File too large";
    }
    void aFailedWriteKeepsTheEntry() {
        QFETCH(QString, cause);
        QFETCH(QString, message);
        QString configHome = home_->path();
        if (cause == QLatin1String("full")) {
            // The variable is set only in the rerun child. In the parent, the row reruns itself
            // and ends here.
            const QByteArray mounted = qgetenv(fullFileSystemVariable);
            if (mounted.isEmpty()) {
                rerunOnAFullFileSystem();
                return;
            }
            configHome = QFile::decodeName(mounted);
        }
        AutostartLoginItem login(configHome, QStringLiteral("/opt/Dormiscope"),
                                 QString::fromLatin1(applicationId), workspace_);
        QVERIFY(QDir().mkpath(login.folder()));
        // An entry switched off in the desktop's settings: turning the item on writes it anew.
        const QByteArray before =
            "[Desktop Entry]\nType=Application\nExec=/opt/Dormiscope\nHidden=true\n";
        {
            QFile entry(login.entryPath());
            QVERIFY(entry.open(QIODevice::WriteOnly));
            QCOMPARE(entry.write(before), before.size());
        }
        QString error;
        {
            // The limit lives only inside this block, so it is lifted before the entry is read
            // back and the folder listed.
            std::optional<FileSizeLimit> limit;
            if (cause == QLatin1String("full")) {
                // The disk is filled only after the old entry was written, so that entry stays in
                // place.
                QVERIFY(fill(configHome));
            } else {
                // 16 bytes is less than any whole entry, so writing the new one fails with EFBIG.
                limit.emplace(16);
            }
            try {
                login.setEnabled(true);
            } catch (const std::runtime_error& failure) {
                error = QString::fromUtf8(failure.what());
            }
        }
        QCOMPARE(error, message);
        QCOMPARE(contents(login.entryPath()), before);
        // No partly written file is left beside the entry.
        QCOMPARE(QDir(login.folder()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("org.dormiscope.Dormiscope.desktop")});
        QCOMPARE(login.status(), LoginItemStatus::notRegistered);
    }

    void settingsOpenTheDesktopsPageOrTheFolder_data() {
        QTest::addColumn<QStringList>("refused");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<int>("opened");
        QTest::addColumn<QString>("failure");
        // opened counts the URLs tried in order: first the desktop's settings page, then the
        // autostart folder's file URL.
        const QString page = Workspace::loginItemsSettingsURL();
        QTest::addRow("the desktop's page") << QStringList() << false << 1 << QString();
        QTest::addRow("the folder") << QStringList{page} << false << 2 << QString();
        QTest::addRow("nothing opens") << QStringList{page, QStringLiteral("folder")} << false << 2
                                       << "Nothing could open the folder %1.";
        // The page is refused, and the folder cannot be made under a configuration home that is a
        // file, so only the page was tried and the system's error is reported.
        QTest::addRow("no folder can be made")
            << QStringList{page} << true << 1 << "Not a directory";
    }
    void settingsOpenTheDesktopsPageOrTheFolder() {
        QFETCH(QStringList, refused);
        QFETCH(bool, blocked);
        QFETCH(int, opened);
        QFETCH(QString, failure);
        QString configHome = home_->path();
        if (blocked) {
            configHome = home_->filePath(QStringLiteral("file"));
            QVERIFY(QFile(configHome).open(QIODevice::WriteOnly));
        }
        AutostartLoginItem login(configHome, QStringLiteral("/opt/Dormiscope"),
                                 QString::fromLatin1(applicationId), workspace_);
        const QString folderUrl = QUrl::fromLocalFile(login.folder()).toString();
        // The word "folder" in a row stands for the folder's file URL.
        workspace_.refused = refused.replaceInStrings(QStringLiteral("folder"), folderUrl);
        QString message;
        try {
            login.openSettings();
        } catch (const std::runtime_error& error) {
            message = QString::fromUtf8(error.what());
        }
        if (failure.contains(QLatin1String("%1"))) failure = failure.arg(login.folder());
        QCOMPARE(message, failure);
        QCOMPARE(workspace_.opened,
                 (QStringList{Workspace::loginItemsSettingsURL(), folderUrl}.mid(0, opened)));
        // The folder exists exactly when opening it was attempted, that is, after the page was
        // refused.
        QCOMPARE(QDir(login.folder()).exists(), opened == 2);
    }
};

// QTEST_GUILESS_MAIN creates only a QCoreApplication, with no display.
QTEST_GUILESS_MAIN(AutostartLoginItemTests)
#include "AutostartLoginItemTests.moc"

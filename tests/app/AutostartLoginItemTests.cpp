#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "Dormiscope/platform/linux/AutostartLoginItem.h"
#include "FakeWorkspace.h"

using Dormiscope::AutostartLoginItem;
using Dormiscope::LoginItemStatus;

namespace {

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
        if (++i == value.size()) return std::nullopt;
        const QChar c = value[i];
        text += c == u's' ? u' ' : c == u'n' ? u'\n' : c == u't' ? u'\t' : c == u'r' ? u'\r' : c;
        if (c != u's' && c != u'n' && c != u't' && c != u'r' && c != u'\\') return std::nullopt;
    }
    QStringList arguments;
    const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == u' ') {
            ++i;
            continue;
        }
        QString argument;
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
            if (i == text.size()) return std::nullopt;
            ++i;
        } else {
            for (; i < text.size() && text[i] != u' '; ++i) {
                if (reserved.contains(text[i])) return std::nullopt;
                argument += text[i];
            }
        }
        // Field codes: only %% may stand here; it is a percent sign.
        QString expanded;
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

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class AutostartLoginItemTests : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> home_;
    DormiscopeTest::FakeWorkspace workspace_;

    AutostartLoginItem item(const QString& executable = QStringLiteral("/opt/Dormiscope")) {
        return AutostartLoginItem(home_->path(), executable, QString::fromLatin1(applicationId),
                                  workspace_);
    }

private slots:
    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        workspace_.opened.clear();
    }

    void theEntryLivesUnderXdgConfigHome() {
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_->path()));
        const QString configHome = AutostartLoginItem::userConfigHome();
        if (saved.isNull()) {
            qunsetenv("XDG_CONFIG_HOME");
        } else {
            qputenv("XDG_CONFIG_HOME", saved);
        }
        QCOMPARE(configHome, home_->path());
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
        QVERIFY(entry.contains("\nExec=\"/opt/Dormiscope\"\n"));
        // Registering again rewrites the entry; nothing else is left in the folder.
        login.setEnabled(true);
        QCOMPARE(QDir(login.folder()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("org.dormiscope.Dormiscope.desktop")});
        login.setEnabled(false);
        QCOMPARE(login.status(), LoginItemStatus::notRegistered);
        QVERIFY(!QFile::exists(login.entryPath()));
        login.setEnabled(false);
    }

    void aHiddenEntryIsNotRegistered_data() {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<LoginItemStatus>("status");
        QTest::addRow("hidden") << QByteArray("[Desktop Entry]\nExec=x\nHidden=true\n")
                                << LoginItemStatus::notRegistered;
        QTest::addRow("hidden, spaced")
            << QByteArray("[Desktop Entry]\nHidden = true\n") << LoginItemStatus::notRegistered;
        QTest::addRow("switched off in GNOME's settings")
            << QByteArray("[Desktop Entry]\nExec=x\nX-GNOME-Autostart-enabled=false\n")
            << LoginItemStatus::notRegistered;
        QTest::addRow("not hidden")
            << QByteArray("[Desktop Entry]\nHidden=false\n") << LoginItemStatus::enabled;
        QTest::addRow("hidden in another group")
            << QByteArray("[Desktop Entry]\nExec=x\n[Desktop Action quit]\nHidden=true\n")
            << LoginItemStatus::enabled;
        QTest::addRow("a key that only begins alike")
            << QByteArray("[Desktop Entry]\nHiddenReason=true\n") << LoginItemStatus::enabled;
    }
    void aHiddenEntryIsNotRegistered() {
        QFETCH(QByteArray, entry);
        QFETCH(LoginItemStatus, status);
        auto login = item();
        QVERIFY(QDir().mkpath(login.folder()));
        QFile file(login.entryPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(entry);
        file.close();
        QCOMPARE(login.status(), status);
        login.setEnabled(true);
        QCOMPARE(login.status(), LoginItemStatus::enabled);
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
        QCOMPARE(execArguments(exec->mid(5)), std::optional(QStringList{executable}));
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
            configHome = home_->filePath(QStringLiteral("file"));
            QFile file(configHome);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (blocker == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(item().entryPath() + QStringLiteral("/inside")));
        } else {
            if (geteuid() == 0) QSKIP("permissions do not hold back the superuser");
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
        QCOMPARE(login.status(), before);
        QFile::setPermissions(item().folder(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void settingsOpenTheAutostartFolder() {
        auto login = item();
        login.openSettings();
        QVERIFY(QDir(login.folder()).exists());
        QCOMPARE(workspace_.opened, QStringList{QUrl::fromLocalFile(login.folder()).toString()});
    }
};

QTEST_GUILESS_MAIN(AutostartLoginItemTests)
#include "AutostartLoginItemTests.moc"

#include "Dormiscope/app/RunApplication.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

#include <QApplication>
#include <QLocale>
#include <QSocketNotifier>

#include "Dormiscope/app/AppLanguage.h"
#include "Dormiscope/app/DormiscopeApp.h"
#include "Dormiscope/app/OpenDisplay.h"
#include "DormiscopeCore/model/MenuModel.h"
#include "DormiscopeCore/report/LogReport.h"
#include "DormiscopeCore/system/ChildProcess.h"
#include "DormiscopeCore/text/Bundle.h"
#include "DormiscopeCore/text/DisplayLocale.h"

namespace Dormiscope {

namespace {

/// The signals that end the application as its Quit item does: the end of the session
/// (SIGTERM), the terminal's interrupt (SIGINT) and its closing (SIGHUP).
constexpr std::array quitSignals{SIGTERM, SIGINT, SIGHUP};

/// How long the application waits at its end for the reads still running once its helper has
/// ended: they end in moments, but for a live read on a bus that does not answer, which may take
/// five seconds and is then left behind.
constexpr std::chrono::milliseconds readsAtEnd{500};

static_assert(std::atomic<int>::is_always_lock_free);
/// The write end of the pipe through which the signals reach the event loop. Made once and never
/// closed, since a signal may come at any time.
std::atomic<int> signalWriteEnd{-1};

void askToQuit(int) {
    // A signal handler must leave errno as it found it.
    const int savedErrno = errno;
    const char byte = 0;
    // The pipe only has to be readable: a byte that does not fit finds one there already.
    [[maybe_unused]] const ssize_t written = ::write(signalWriteEnd.load(), &byte, 1);
    errno = savedErrno;
}

/// While it lives, SIGTERM, SIGINT and SIGHUP quit the application from its event loop, as its
/// Quit item does: the windows close and the log read ends, rather than leave its helper reading
/// alone. A signal that was ignored when the application started (as nohup ignores SIGHUP) stays
/// ignored. When it goes, the signals take their former actions again: one that comes while the
/// application ends ends it at once (its helper then ends with it all the same).
class QuitOnSignals {
public:
    QuitOnSignals() {
        static const int readEnd = [] {
            int ends[2];
            if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
            signalWriteEnd.store(ends[1]);
            return ends[0];
        }();
        // Without the pipe the signals keep their actions.
        if (readEnd < 0) return;
        notifier_.emplace(readEnd, QSocketNotifier::Read);
        QObject::connect(&*notifier_, &QSocketNotifier::activated, [] {
            char bytes[16];
            while (::read(readEnd, bytes, sizeof bytes) > 0) {
            }
            DormiscopeApp::quit();
        });
        struct sigaction action {};
        action.sa_handler = askToQuit;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < quitSignals.size(); ++i) {
            ::sigaction(quitSignals[i], &action, &previous_[i]);
            if (previous_[i].sa_handler == SIG_IGN)
                ::sigaction(quitSignals[i], &previous_[i], nullptr);
        }
    }
    QuitOnSignals(const QuitOnSignals&) = delete;
    QuitOnSignals& operator=(const QuitOnSignals&) = delete;
    ~QuitOnSignals() {
        if (!notifier_) return;
        for (std::size_t i = 0; i < quitSignals.size(); ++i) {
            ::sigaction(quitSignals[i], &previous_[i], nullptr);
        }
    }

private:
    std::optional<QSocketNotifier> notifier_;
    std::array<struct sigaction, quitSignals.size()> previous_{};
};

}  // namespace

int runApplication(int argc, char** argv) {
    // Without its resource bundle the program has no words: it stops here, before a display, a
    // thread or a read has started.
    DormiscopeCore::Bundle::module();
    QApplication application = openDisplay(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dormiscope"));
    QApplication::setApplicationVersion(QStringLiteral(DORMISCOPE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(DORMISCOPE_APPLICATION_ID));
    // The application lives in the tray: closing a window does not end it.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    // The same language is the one the core's texts are written in (its display locale).
    const QString language = appLanguage(QLocale::system().uiLanguages(), shippedLanguages());
    installTranslation(application, language);

    AppServices services{
        .reads = DormiscopeCore::SystemReads::live(),
        .calendar = DormiscopeCore::Calendar::current(),
        .locale = DormiscopeCore::dormiscopeDisplayLocale(icu::Locale::getDefault(),
                                                          language.toStdString()),
        .platform = makePlatformServices(),
    };
    int status = 0;
    {
        const QuitOnSignals quitOnSignals;
        DormiscopeApp app(std::move(services));
        status = QApplication::exec();
    }
    // The windows are gone. A log read still running is of no use any more: its helper, and the
    // power-log command the helper ends with it, go with the application rather than read on
    // alone.
    DormiscopeCore::endChildren();
    DormiscopeCore::waitForChildren(DormiscopeCore::LogReport::helperLimits.grace +
                                    std::chrono::seconds(1));
    // What the reads use, static objects among it, must outlive them: a read left behind ends
    // with the program, which then destroys nothing.
    return DormiscopeCore::MenuModel::waitForReadsAtExit(status, readsAtEnd);
}

}  // namespace Dormiscope

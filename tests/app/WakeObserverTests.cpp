/*
 * Starts a private dbus-daemon and runs python-dbusmock's logind template on it as the system bus,
 * then checks LogindWakeObserver against it. initTestCase must finish first: it reads the bus
 * address from the daemon's output, hands it to the mock through DBUS_SYSTEM_BUS_ADDRESS, and
 * waits until the mock owns org.freedesktop.login1. Each test opens its own named connection to
 * that address, and prepareForSleep has the mock emit the signal through its EmitSignal method.
 * The observer emits didWake once for each PrepareForSleep carrying false. cleanupTestCase stops
 * the mock and then the daemon.
 */
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "Dormiscope/platform/linux/LogindWakeObserver.h"
#include "SilentBus.h"

using Dormiscope::LogindWakeObserver;
using Dormiscope::WakeObserver;

/// Counts every `PrepareForSleep` heard, whatever its argument.
class SleepSignals : public QObject {
    Q_OBJECT

public:
    // Read only after QTRY_COMPARE has let the event loop deliver the signals.
    int heard = 0;

public slots:
    // The argument is ignored, so sleep and resume signals count alike.
    void hear(bool) { ++heard; }
};

/// Runs a private message bus with python-dbusmock's logind on it (the system's Python, where
/// Debian installs the mock).
class WakeObserverTests : public QObject {
    Q_OBJECT

private:
    // Holds the bus socket file and is removed with it when the test object ends.
    QTemporaryDir folder_;
    QProcess daemon_;
    QProcess mock_;
    QString address_;

    // Qt's connectToBus gives back the already open connection when one of the same name exists,
    // so repeated calls with one name share a single connection.
    QDBusConnection bus(const QString& name) {
        return QDBusConnection::connectToBus(address_, name);
    }

    /// Has the mock send logind's `PrepareForSleep` with `goingToSleep`.
    void prepareForSleep(bool goingToSleep) {
        // dbusmock's EmitSignal takes the interface, the signal name, its signature and its
        // arguments; "b" says the single argument is a boolean.
        auto call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"));
        call << QStringLiteral("org.freedesktop.login1.Manager")
             << QStringLiteral("PrepareForSleep") << QStringLiteral("b")
             << QVariant::fromValue(QVariantList{QVariant::fromValue(QDBusVariant(goingToSleep))});
        const auto reply = bus(QStringLiteral("emitter")).call(call);
        // Any other reply type, such as an error, means the mock emitted nothing.
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    }

private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        // --nofork keeps the daemon as this process's child so terminate reaches it, and
        // --print-address=1 writes the address to standard output for the readLine below.
        daemon_.start(QStringLiteral("/usr/bin/dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--address=unix:path=") + folder_.filePath("bus"),
                       QStringLiteral("--print-address=1")});
        QVERIFY(daemon_.waitForStarted());
        // Polls while the event loop runs, because the daemon prints its address only after it
        // starts listening.
        QTRY_VERIFY(daemon_.canReadLine());
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();

        auto environment = QProcessEnvironment::systemEnvironment();
        // The mock's --system option connects to whatever bus this variable names, here the
        // private one.
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address_);
        mock_.setProcessEnvironment(environment);
        mock_.setStandardOutputFile(QProcess::nullDevice());
        mock_.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                     QStringLiteral("--template"), QStringLiteral("logind")});
        QVERIFY(mock_.waitForStarted());
        const auto names = bus(QStringLiteral("watcher")).interface();
        // Starting Python and the mock can be slow, so this waits up to 30 seconds rather than
        // QTRY's default.
        QTRY_VERIFY_WITH_TIMEOUT(
            names->isServiceRegistered(QStringLiteral("org.freedesktop.login1")).value(), 30000);
    }

    void cleanupTestCase() {
        // The mock goes first, while the bus it is connected to still exists.
        for (QProcess* process : {&mock_, &daemon_}) {
            process->terminate();
            process->waitForFinished();
        }
    }

    void oneWakePerResume() {
        auto connection = bus(QStringLiteral("observer"));
        LogindWakeObserver observer(connection);
        QVERIFY(observer.isListening());
        QSignalSpy wakes(&observer, &WakeObserver::didWake);
        // Heard on the same connection, so after the observer has heard the same signal.
        SleepSignals all;
        QVERIFY(connection.connect(QStringLiteral("org.freedesktop.login1"),
                                   QStringLiteral("/org/freedesktop/login1"),
                                   QStringLiteral("org.freedesktop.login1.Manager"),
                                   QStringLiteral("PrepareForSleep"), &all, SLOT(hear(bool))));
        // Six signals, three of them false; repeated sleeps and repeated resumes each still count,
        // so three wakes are expected.
        for (const bool goingToSleep : {true, false, true, true, false, false}) {
            prepareForSleep(goingToSleep);
        }
        // Waiting for all six on the same connection makes sure the observer has seen them too
        // before its wakes are counted.
        QTRY_COMPARE(all.heard, 6);
        QCOMPARE(wakes.count(), 3);
    }

    // The system bus is the one DBUS_SYSTEM_BUS_ADDRESS names.
    void listensOnTheSystemBusOnceConnected() {
        // The default constructor connects on its own, so listening is polled for rather than
        // checked at once.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address_.toUtf8());
        LogindWakeObserver observer;
        QTRY_VERIFY(observer.isListening());
        QSignalSpy wakes(&observer, &WakeObserver::didWake);
        prepareForSleep(false);
        QTRY_COMPARE(wakes.count(), 1);
    }

    // A system bus that takes the connection and never answers holds up neither the observer's
    // making nor its end; it never listens.
    void aStuckSystemBusHoldsUpNothing() {
        const SilentBus stuck;
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", QByteArray::fromStdString(stuck.address()));
        QElapsedTimer timer;
        timer.start();
        {
            const LogindWakeObserver observer;
            QVERIFY(!observer.isListening());
        }
        // One second covers both making and destroying the observer.
        QCOMPARE_LT(timer.elapsed(), 1000);
    }

    void withoutABusNothingIsHeardAndNothingFails() {
        // No daemon listens at "no-bus", so this connection never opens.
        LogindWakeObserver observer(QDBusConnection::connectToBus(
            QStringLiteral("unix:path=") + folder_.filePath("no-bus"), QStringLiteral("none")));
        QVERIFY(!observer.isListening());
    }
};

// Runs the tests under a QCoreApplication, whose event loop the QTRY macros and D-Bus delivery
// need.
QTEST_GUILESS_MAIN(WakeObserverTests)
#include "WakeObserverTests.moc"

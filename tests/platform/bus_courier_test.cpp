// The accessibility bridge's messages, encoded and sent on the bus connection's own thread: off
// the GUI thread, and on the bus in the order the GUI thread sent them (alone or together), among
// QtDBus's own calls on that connection.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <functional>
#include <string>

#include "platform/a11y/bus_courier.h"

namespace {

// An argument that notes the thread which encodes it.
struct Witness {
    int value = 0;
};
std::atomic<QThread*> encodedOn{nullptr};

}  // namespace

Q_DECLARE_METATYPE(Witness)

QDBusArgument& operator<<(QDBusArgument& out, const Witness& w) {
    encodedOn = QThread::currentThread();
    out.beginStructure();
    out << w.value;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, Witness& w) {
    in.beginStructure();
    in >> w.value;
    in.endStructure();
    return in;
}

namespace {

// A bus of the test's own, and a monitor of it that prints a line for each message.
class WatchedBus {
public:
    WatchedBus() {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForReadyRead(5000)) return;
        const QString address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        m_monitor.start(QStringLiteral("dbus-monitor"),
                        {QStringLiteral("--address"), address, QStringLiteral("--profile")});
        // The monitor's first message is its own name, once it has become a monitor.
        if (!Next(QStringLiteral("NameAcquired"), {})) return;
        m_address = address;
    }
    ~WatchedBus() {
        for (QProcess* p : {&m_monitor, &m_daemon}) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
    // Empty when dbus-daemon or dbus-monitor could not start.
    const QString& Address() const { return m_address; }

    // The members of the signals and calls `sender` sent after a signal "Begin", in the order
    // the bus passed them on, up to `last` (or what came in 10 s), one word each.
    std::string Sent(const QString& sender, const QString& last) {
        QStringList members;
        Next(last, [&](const QStringList& f) {
            if (f[3] != sender) return;
            if (f[7] == u"Begin") members.clear();
            else members << f[7];
        });
        return members.join(u' ').toStdString();
    }

private:
    // Reads the monitor's lines of signals and calls until one whose member is `last`.
    bool Next(const QString& last, const std::function<void(const QStringList&)>& each) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000) {
            if (!m_monitor.canReadLine()) {
                m_monitor.waitForReadyRead(100);
                continue;
            }
            const QStringList f = QString::fromUtf8(m_monitor.readLine()).trimmed().split(u'\t');
            if (f.size() < 8 || (f[0] != u"sig" && f[0] != u"mc")) continue;
            if (each) each(f);
            if (f[7] == last) return true;
        }
        return false;
    }

    QProcess m_daemon;
    QProcess m_monitor;
    QString m_address;
};

QDBusMessage Event(const QString& member, int value = 0) {
    QDBusMessage m = QDBusMessage::createSignal(QStringLiteral("/org/a11y/atspi/accessible/1"),
                                                QStringLiteral("org.a11y.atspi.Event.Object"),
                                                member);
    m << QVariant::fromValue(Witness{value});
    return m;
}

QDBusMessage BusCall(const QString& member) {
    return QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), member);
}

TEST(BusCourier, TheBridgesMessagesGoOutOffTheGuiThreadInTheOrderSent) {
    WatchedBus bus;
    if (bus.Address().isEmpty()) GTEST_SKIP() << "no dbus-daemon or dbus-monitor";
    qDBusRegisterMetaType<Witness>();
    SendReaderMessagesOffTheGuiThread();
    // The bridge's connection bears Qt's name for it; another one sends as QtDBus always does.
    QDBusConnection bridge = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("a11y"));
    QDBusConnection other = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("other"));
    ASSERT_TRUE(bridge.isConnected());
    ASSERT_TRUE(other.isConnected());

    ASSERT_TRUE(other.send(Event(QStringLiteral("Begin"))));
    ASSERT_TRUE(other.send(Event(QStringLiteral("Plain"))));
    EXPECT_EQ(encodedOn.load(), QThread::currentThread());
    EXPECT_EQ(bus.Sent(other.baseService(), QStringLiteral("Plain")), "Plain");

    encodedOn = nullptr;
    ASSERT_TRUE(bridge.send(Event(QStringLiteral("Begin"))));
    QStringList told;
    for (int i = 0; i < 60; ++i) {
        const QString member = QStringLiteral("Changed%1").arg(i);
        ASSERT_TRUE(bridge.send(Event(member, i)));
        told << member;
        // The messages of one report of an event, handed over together.
        if (i % 20 == 4) {
            const BusBatch together;
            for (const char* part : {"Old", "New", "Focus"}) {
                const QString m = QStringLiteral("%1%2").arg(QLatin1StringView(part)).arg(i);
                ASSERT_TRUE(bridge.send(Event(m, i)));
                told << m;
            }
        }
        // QtDBus's own work on the connection between them: a call waited for, a call not.
        if (i % 20 == 9) {
            EXPECT_EQ(bridge.call(BusCall(QStringLiteral("GetId"))).type(),
                      QDBusMessage::ReplyMessage);
            told << QStringLiteral("GetId");
        }
        if (i % 20 == 19) {
            bridge.asyncCall(BusCall(QStringLiteral("ListNames")));
            told << QStringLiteral("ListNames");
        }
    }
    ASSERT_TRUE(bridge.send(Event(QStringLiteral("End"))));
    told << QStringLiteral("End");
    EXPECT_EQ(bus.Sent(bridge.baseService(), QStringLiteral("End")), told.join(u' ').toStdString());
    EXPECT_NE(encodedOn.load(), nullptr);
    EXPECT_NE(encodedOn.load(), QThread::currentThread());

    QDBusConnection::disconnectFromBus(QStringLiteral("a11y"));
    QDBusConnection::disconnectFromBus(QStringLiteral("other"));
}

}  // namespace

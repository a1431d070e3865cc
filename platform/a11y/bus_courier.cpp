// The bridge's messages, sent from the bus connection's thread.
//
// Why: QtDBus encodes a message on the thread that sends it, and libdbus rewrites the message's
// header for every argument it appends (the signature is kept there). An AT-SPI event has five
// arguments, two of them structures, so each one costs some 20 us of the sending thread; a move
// tells readers fifteen or so, which was most of a click once a reader listened. The bridge's
// own work around each message (the arguments, the path) is a few us. Qt hands every encoded
// message to the connection's thread anyway, which writes it to the socket; the layer hands it
// over before encoding instead, and the connection's thread encodes it too.
//
// How: the bridge calls QDBusConnection::send, which the program defines over QtDBus's own (the
// dynamic linker binds the bridge's call to the program's definition first). On the GUI thread
// and the bridge's connection, the message is posted to a courier on the connection's thread;
// anywhere else, and before the layer asks for it, QtDBus's send runs as always. QtDBus hands
// its own work to that thread as posted events too (what it has encoded, calls with replies),
// and a thread takes its posted events in order, so the bus gets the bridge's messages in the
// order the bridge sent them, among QtDBus's own. There, QtDBus's send encodes the message and,
// being on the connection's thread, writes it at once. Posting wakes that thread, a write to an
// eventfd that costs the GUI thread more than the bridge's building a message, so the messages
// of one report of an event (up to three) or of a move's held changes go in one post.
#include "platform/a11y/bus_courier.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QEvent>
#include <QLibrary>
#include <QObject>
#include <QThread>
#include <atomic>
#include <utility>
#include <vector>

namespace {

// Qt names the accessibility bridge's connection so.
constexpr QLatin1StringView kBridgeConnection("a11y");

using SendFunction = bool (*)(const QDBusConnection*, const QDBusMessage&);

// QtDBus's own send, the one this program's definition stands in front of: looked up in QtDBus
// itself (loaded already, as Qt's GUI library needs it), where its own definition comes first.
SendFunction QtSend() {
    static const auto send = reinterpret_cast<SendFunction>(QLibrary::resolve(
        QStringLiteral("Qt6DBus"), 6, "_ZNK15QDBusConnection4sendERK12QDBusMessage"));
    return send;
}

std::atomic<bool> offTheGuiThread{false};

QEvent::Type OutgoingType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// Messages for the bus, in the order they were sent, with the connection of each.
using Messages = std::vector<std::pair<QDBusConnection, QDBusMessage>>;

struct Outgoing : QEvent {
    explicit Outgoing(Messages m) : QEvent(OutgoingType()), messages(std::move(m)) {}
    Messages messages;
};

class Courier : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != OutgoingType()) return QObject::event(e);
        for (const auto& [connection, message] : static_cast<Outgoing*>(e)->messages)
            QtSend()(&connection, message);
        return true;
    }
};

// The open batches, and what waits in them. GUI thread only.
struct Batch {
    int depth = 0;
    QObject* courier = nullptr;
    Messages held;
};

Batch& OpenBatch() {
    static Batch batch;
    return batch;
}

// What waits goes to its courier in one post.
void HandOver(Batch& batch) {
    QCoreApplication::postEvent(batch.courier, new Outgoing(std::move(batch.held)));
    batch.held.clear();
}

bool OnGuiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// The courier on the thread of `connection`, made the first time it is needed; none where the
// connection has no thread that is running. GUI thread only. (Nothing here asks libdbus, which
// would wait for the connection's lock while its thread writes.)
QObject* CourierFor(const QDBusConnection& connection) {
    static Courier* courier = nullptr;  // lives as long as the connections' thread
    const QDBusConnectionInterface* bus = connection.interface();
    QThread* thread = bus ? bus->thread() : nullptr;
    if (!thread || !thread->isRunning()) return nullptr;
    if (!courier || courier->thread() != thread) {
        courier = new Courier;
        courier->moveToThread(thread);
    }
    return courier;
}

}  // namespace

void SendReaderMessagesOffTheGuiThread() {
    if (QtSend()) offTheGuiThread.store(true, std::memory_order_relaxed);
}

BusBatch::BusBatch() : m_open(OnGuiThread()) {
    if (m_open) ++OpenBatch().depth;
}

BusBatch::~BusBatch() {
    if (!m_open) return;
    Batch& batch = OpenBatch();
    if (--batch.depth > 0 || batch.held.empty()) return;
    HandOver(batch);
    batch.courier = nullptr;
}

// The program's definition of QtDBus's send (see the top of this file).
bool QDBusConnection::send(const QDBusMessage& message) const {
    if (offTheGuiThread.load(std::memory_order_relaxed) && OnGuiThread() &&
        name() == kBridgeConnection) {
        if (QObject* courier = CourierFor(*this)) {
            Batch& batch = OpenBatch();
            if (batch.depth == 0) {
                QCoreApplication::postEvent(courier, new Outgoing({{*this, message}}));
                return true;
            }
            if (batch.courier && batch.courier != courier) HandOver(batch);
            batch.courier = courier;
            batch.held.emplace_back(*this, message);
            return true;
        }
    }
    const SendFunction send = QtSend();
    return send && send(this, message);
}

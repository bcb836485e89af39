/*
 * Talks to the desktop's notification server over D-Bus without blocking: calls go out
 * asynchronously and their replies come back through watchers or coroutines. The private object
 * follows which bus name owns the service, learned once by asking the bus and afterwards from
 * owner-change signals, and both ways end in setOwner(). Each new owner clears the remembered
 * capabilities and has them asked again, and mayReadMarkup() answers from them. The server's
 * signals arrive in slots that pass them to the client's callbacks, skipping callbacks that are
 * not set.
 */
#include "platform/DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <optional>
#include <qcoro/qcorosignal.h>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcNotifications, "brenvix.notifications")

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kAppName = QStringLiteral("Brenvix");

// One method call to the notification server, waited for without blocking;
// an empty message when there is no bus. Holds nothing but its arguments, so
// it may outlive the client that started it.
QCoro::Task<QDBusMessage> callServer(QDBusConnection bus, QString method, int timeoutMs = -1) {
    // The empty message is not of type ReplyMessage, so both callers below take it as no answer.
    if (!bus.isConnected()) co_return QDBusMessage();
    const QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    QDBusPendingCallWatcher watcher(bus.asyncCall(call, timeoutMs));
    // A call that failed at once may already be finished, and then there is nothing to wait for.
    if (!watcher.isFinished()) {
        auto finished = qCoro(&watcher, &QDBusPendingCallWatcher::finished);
        co_await finished;
    }
    co_return watcher.reply();
}

QCoro::Task<bool> askServerInformation(QDBusConnection bus) {
    // A server that has not answered within a second is taken as none.
    auto call = callServer(std::move(bus), QStringLiteral("GetServerInformation"), 1000);
    const QDBusMessage reply = co_await call;
    // An error or a timeout arrives as a message of another type, so both give false.
    co_return reply.type() == QDBusMessage::ReplyMessage;
}

QCoro::Task<QStringList> askCapabilities(QDBusConnection bus) {
    auto call = callServer(std::move(bus), QStringLiteral("GetCapabilities"));
    const QDBusMessage reply = co_await call;
    // The type is checked as well as the arguments, since an error message can carry arguments of
    // its own, such as its text.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) co_return QStringList();
    const QVariant first = reply.arguments().constFirst();
    if (first.metaType().id() != QMetaType::QStringList) co_return QStringList();
    co_return first.toStringList();
}

} // namespace

class DesktopNotifications::Private : public QObject {
    Q_OBJECT
  public:
    // The watcher is built from the member `bus`, so `bus` must stay declared before it. Without a
    // bus nothing is connected or asked, and the owner stays empty.
    Private(DesktopNotifications* client, const QDBusConnection& connection)
        : q(client), bus(connection), watcher(kService, bus, QDBusServiceWatcher::WatchForOwnerChange) {
        if (!bus.isConnected()) {
            qCInfo(lcNotifications) << "no session bus: notifications are not shown";
            return;
        }
        // With the service name given, only the signals of the name's owner
        // reach these slots.
        bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                    SLOT(actionInvoked(uint, QString, QDBusMessage)));
        bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                    SLOT(notificationClosed(uint, uint)));
        bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationReplied"), this,
                    SLOT(notificationReplied(uint, QString, QDBusMessage)));
        connect(&watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString&, const QString&, const QString& newOwner) {
                    // Counted before anything else, so that an answer to askOwner() still on its
                    // way is known to be outdated.
                    ++ownerChanges;
                    setOwner(newOwner);
                });
        askOwner();
    }

    ~Private() override {
        bus.disconnect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                       SLOT(actionInvoked(uint, QString, QDBusMessage)));
        bus.disconnect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                       SLOT(notificationClosed(uint, uint)));
        bus.disconnect(kService, kPath, kInterface, QStringLiteral("NotificationReplied"), this,
                       SLOT(notificationReplied(uint, QString, QDBusMessage)));
    }

    void notify(const Request& request, std::function<void(quint32)> done) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
        // The order and D-Bus types of these arguments are fixed by the Notify method: name,
        // replaced number, icon, summary, body, actions, hints, expiry. The final -1 leaves the
        // expiry to the server.
        call << kAppName << uint(request.replacesId) << request.appIcon << request.summary << request.body
             << request.actions << request.hints << int(-1);
        // As a child of this object, the watcher is deleted with it, so `done` is not called after
        // the client is gone.
        auto* pending = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
        connect(pending, &QDBusPendingCallWatcher::finished, this,
                [done = std::move(done)](QDBusPendingCallWatcher* w) {
                    w->deleteLater();
                    const QDBusPendingReply<uint> reply = *w;
                    // Stays 0 when the call fails, which tells the caller that no notification was
                    // made.
                    quint32 number = 0;
                    if (reply.isValid())
                        number = reply.value();
                    else
                        qCInfo(lcNotifications).noquote()
                            << "the notification server did not take a notification:" << reply.error().name();
                    if (done) done(number);
                });
    }

    void close(quint32 number) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
        call << uint(number);
        auto* pending = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
        // The reply is not looked at; the watcher is kept only until the call ends and then
        // deletes itself.
        connect(pending, &QDBusPendingCallWatcher::finished, pending, &QObject::deleteLater);
    }

    // The client that owns this object through its `d`, so it outlives every use made of it here.
    DesktopNotifications* q;
    QDBusConnection bus;
    QDBusServiceWatcher watcher;
    // The unique name of the service's current owner, empty while there is none or it is not
    // known. Changed only by setOwner().
    QString owner;
    std::optional<QStringList> capabilities; // once the current owner told them
    quint64 ownerChanges = 0;                // owner changes seen on the bus

  public slots:
    void actionInvoked(uint number, const QString& actionKey, const QDBusMessage& message) {
        if (q->onActionInvoked) q->onActionInvoked(message.service(), number, actionKey);
    }
    void notificationReplied(uint number, const QString& text, const QDBusMessage& message) {
        if (q->onReplied) q->onReplied(message.service(), number, text);
    }
    void notificationClosed(uint number, uint reason) {
        if (q->onClosed) q->onClosed(number, reason);
    }

  private:
    // The owner of the service now; changes reported by the bus from here on
    // win over this answer.
    void askOwner() {
        // This goes to the bus itself, not to the notification server, so it can be answered when
        // no server runs.
        QDBusMessage call =
            QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                           QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
        call << kService;
        const quint64 changesBefore = ownerChanges;
        auto* pending = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
        connect(pending, &QDBusPendingCallWatcher::finished, this, [this, changesBefore](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            // An owner change was seen while the question was under way. For example, it was asked
            // at count 0 and a signal made it 1: the signal's owner is newer, and this answer is
            // dropped.
            if (ownerChanges != changesBefore) return;
            const QDBusPendingReply<QString> reply = *w;
            // No owner is an error answer (NameHasNoOwner): no server yet.
            if (reply.isValid()) setOwner(reply.value());
        });
    }

    // Takes both the first answer and later changes. An unchanged name returns early, so the
    // capabilities are kept and onServerChanged is not called twice for one owner.
    void setOwner(const QString& newOwner) {
        if (newOwner == owner) return;
        owner = newOwner;
        // They belonged to the previous server; until the new one answers, mayReadMarkup() is true
        // again.
        capabilities.reset();
        if (!owner.isEmpty()) {
            const QPointer<Private> self(this);
            const QString askedOf = owner;
            // The lambda captures nothing and takes all it needs as parameters: those are copied
            // into the coroutine and last across the wait, while captures would go away with the
            // temporary lambda.
            [](QPointer<Private> self, QString askedOf, QDBusConnection bus) -> QCoro::Task<> {
                auto ask = askCapabilities(std::move(bus));
                QStringList caps = co_await ask;
                // By now the client may be gone, or the owner may have moved from, say, :1.42 to
                // :1.57, whose capabilities these might not be. An empty list may be a failed
                // call, so it leaves them unknown.
                if (self && self->owner == askedOf && !caps.isEmpty()) self->capabilities = std::move(caps);
            }(self, askedOf, bus);
        }
        // Reported without waiting for the capabilities.
        if (q->onServerChanged) q->onServerChanged(owner);
    }
};

DesktopNotifications::DesktopNotifications() : DesktopNotifications(QDBusConnection::sessionBus()) {}

DesktopNotifications::DesktopNotifications(const QDBusConnection& bus)
    : d(std::make_unique<Private>(this, bus)) {}

DesktopNotifications::~DesktopNotifications() = default;

void DesktopNotifications::notify(const Request& request, std::function<void(quint32)> done) {
    d->notify(request, std::move(done));
}

void DesktopNotifications::close(quint32 number) {
    // 0 is what a failed notify() reports, so it names no notification to close.
    if (number != 0) d->close(number);
}

// The coroutine gets its own copy of the connection, so the task may outlive this client.
QCoro::Task<bool> DesktopNotifications::serverAnswers() const {
    return askServerInformation(d->bus);
}

// Asks the server anew each time and leaves the remembered list as it is.
QCoro::Task<QStringList> DesktopNotifications::capabilities() const {
    return askCapabilities(d->bus);
}

QString DesktopNotifications::serverName() const {
    return d->owner;
}

// Unknown capabilities count as markup being read, so that a caller relying on this escapes its
// text in the meantime.
bool DesktopNotifications::mayReadMarkup() const {
    return !d->capabilities || d->capabilities->contains(QStringLiteral("body-markup"));
}

} // namespace brx

#include "DesktopNotifications.moc"

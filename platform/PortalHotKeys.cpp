/*
 * Offers global hot keys through the desktop portal's D-Bus interface. `bind` only records a wish;
 * a zero timer then creates the session if there is none, and the session's answer leads on to
 * BindShortcuts with all the wishes at once. `wanted_` holds what was asked for and `bound_` what
 * the portal granted, and a press reaches the handler only for an id in `bound_` and for this
 * session. Calls after the first probe are asynchronous, so their answers and the key signals need
 * a running event loop.
 */
#include "platform/PortalHotKeys.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QLoggingCategory>
#include <QTimer>

namespace brx::portal {

// One shortcut as the portal takes and gives it: an id and its properties.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

// Written as the D-Bus structure (sa{sv}); the reader below must take the fields in the same
// order.
inline QDBusArgument& operator<<(QDBusArgument& arg, const PortalShortcut& s) {
    arg.beginStructure();
    arg << s.id << s.properties;
    arg.endStructure();
    return arg;
}

inline const QDBusArgument& operator>>(const QDBusArgument& arg, PortalShortcut& s) {
    arg.beginStructure();
    arg >> s.id >> s.properties;
    arg.endStructure();
    return arg;
}

using PortalShortcuts = QList<PortalShortcut>;

} // namespace brx::portal

Q_DECLARE_METATYPE(brx::portal::PortalShortcut)
Q_DECLARE_METATYPE(brx::portal::PortalShortcuts)

namespace brx {

using portal::PortalShortcut;
using portal::PortalShortcuts;

namespace {

Q_LOGGING_CATEGORY(lcPortalKeys, "brenvix.hotkeys")

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// Qt can marshal these types only once they are registered, so this runs before a PortalHotKeys
// exists. The static makes repeated calls do nothing.
void registerTypes() {
    static const bool done = [] {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<PortalShortcuts>();
        return true;
    }();
    Q_UNUSED(done);
}

QString shortcutId(int id) { return QStringLiteral("brenvix-%1").arg(id); }

// The reverse of shortcutId: "brenvix-12" gives 12, while another prefix or "brenvix-x" gives
// none. The 8 skipped characters are the prefix's length, so the two must change together.
std::optional<int> idOf(const QString& shortcut) {
    if (!shortcut.startsWith(QLatin1String("brenvix-")))
        return std::nullopt;
    bool ok = false;
    const int id = shortcut.mid(8).toInt(&ok);
    return ok ? std::optional<int>(id) : std::nullopt;
}

// A session handle as the portal gives it: an object path or its text.
QString pathText(const QVariant& v) {
    if (v.canConvert<QDBusObjectPath>())
        return v.value<QDBusObjectPath>().path();
    return v.toString();
}

} // namespace

// Null means that hot keys can't be had this way: no bus, or no answer about the interface within
// `timeoutMs`.
std::unique_ptr<PortalHotKeys> PortalHotKeys::connect(Handler handler, const QString& connectionName, int timeoutMs) {
    const QDBusConnection bus =
        connectionName.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(connectionName);
    if (!bus.isConnected())
        return nullptr;
    QDBusMessage get = QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << kInterface << QStringLiteral("version");
    // The version itself isn't used; a proper reply shows that the interface exists. This call
    // blocks the caller.
    const QDBusMessage reply = bus.call(get, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        qCDebug(lcPortalKeys) << "Brenvix: the desktop offers no global shortcuts:" << reply.errorMessage();
        return nullptr;
    }
    registerTypes();
    return std::unique_ptr<PortalHotKeys>(new PortalHotKeys(std::move(handler), bus.name()));
}

QDBusConnection PortalHotKeys::bus() const { return QDBusConnection(connection_); }

// Hears the portal's presses and releases.
class PortalKeySignals : public QObject {
    Q_OBJECT
  public:
    // As a child of its owner it is destroyed with it, so the `this` captured in `report` doesn't
    // outlive the object.
    explicit PortalKeySignals(QObject* owner) : QObject(owner) {}
    std::function<void(const QString& session, const QString& shortcut, bool pressed)> report;

  public slots:
    void activated(const QDBusMessage& message) { reportOf(message, true); }
    void deactivated(const QDBusMessage& message) { reportOf(message, false); }

  private:
    // (o session, s shortcut, t timestamp, a{sv} options)
    void reportOf(const QDBusMessage& message, bool pressed) {
        // Only the first two arguments are read; a message with fewer is dropped.
        const QList<QVariant> args = message.arguments();
        if (args.size() < 2 || !report)
            return;
        report(pathText(args.at(0)), args.at(1).toString(), pressed);
    }
};

PortalHotKeys::PortalHotKeys(Handler handler, QString connectionName)
    : handler_(std::move(handler)), connection_(std::move(connectionName)) {
    auto* signals_ = new PortalKeySignals(this);
    signals_->report = [this](const QString& session, const QString& shortcut, bool pressed) {
        report(session, shortcut, pressed);
    };
    // Only the portal's own reports count: the connection is filtered on its
    // name, and on our session in `report`.
    bus().connect(kService, kPath, kInterface, QStringLiteral("Activated"), signals_,
                  SLOT(activated(QDBusMessage)));
    bus().connect(kService, kPath, kInterface, QStringLiteral("Deactivated"), signals_,
                  SLOT(deactivated(QDBusMessage)));
}

PortalHotKeys::~PortalHotKeys() {
    // Sent without waiting for an answer. Without a session there is nothing to close.
    if (!session_.isEmpty())
        bus().asyncCall(QDBusMessage::createMethodCall(kService, session_, QStringLiteral("org.freedesktop.portal.Session"),
                                                      QStringLiteral("Close")));
}

// A fresh number for each request gives each its own path, so an answer can't be taken for that of
// another request.
QString PortalHotKeys::newToken() { return QStringLiteral("brenvix%1").arg(++tokens_); }

bool PortalHotKeys::watchResponse(const QString& token, const char* slot) {
    // The request's path is known before the call, so its answer cannot
    // come before we listen.
    QString sender = bus().baseService().mid(1);
    // The portal builds the path from the caller's unique name without its colon and with dots as
    // underscores: ":1.42" with token "brenvix3" gives ".../request/1_42/brenvix3".
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString request = kPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
    return bus().connect(kService, request, kRequest, QStringLiteral("Response"), this, slot);
}

// Binding an id again replaces its key and description.
void PortalHotKeys::bind(int id, const QString& key, const QString& description) {
    wanted_[id] = {key, description};
    bindSoon();
}

// Works on this side alone: `report` ignores the id from now on, and the next bindNow leaves it
// out.
void PortalHotKeys::unbind(int id) {
    wanted_.erase(id);
    bound_.erase(id);
}

void PortalHotKeys::bindSoon() {
    if (bindPending_)
        return;
    bindPending_ = true;
    // Waiting for the event loop gathers calls made in a row: three binds send one request with
    // three shortcuts. With `this` as context, the timer does nothing once the object is gone.
    QTimer::singleShot(0, this, [this] {
        bindPending_ = false;
        if (session_.isEmpty())
            createSession();
        else
            bindNow();
    });
}

void PortalHotKeys::createSession() {
    // Binds made while the session is being created need no request of their own, since
    // sessionCreated sends all of `wanted_` as it stands by then.
    if (creating_)
        return;
    creating_ = true;
    const QString token = newToken();
    watchResponse(token, SLOT(sessionCreated(uint, QVariantMap)));
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CreateSession"));
    call << QVariantMap{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("session_handle_token"), QStringLiteral("brenvix")}};
    bus().asyncCall(call);
}

void PortalHotKeys::sessionCreated(uint response, const QVariantMap& results) {
    creating_ = false;
    // Response 0 is the portal's success. After a refusal `session_` stays empty, so a later bind
    // tries to create a session again.
    session_ = response == 0 ? pathText(results.value(QStringLiteral("session_handle"))) : QString();
    if (session_.isEmpty()) {
        qCDebug(lcPortalKeys) << "Brenvix: the desktop refused a global-shortcut session";
        bound_.clear();
        if (onBound)
            onBound(bound_);
        return;
    }
    bindNow();
}

void PortalHotKeys::bindNow() {
    PortalShortcuts shortcuts;
    // The whole set is sent each time, not just what is new. The trigger is a preference: key "K"
    // asks for "CTRL+ALT+K", and the desktop may assign another.
    for (const auto& [id, wanted] : wanted_)
        shortcuts.push_back({shortcutId(id),
                             {{QStringLiteral("description"), wanted.description},
                              {QStringLiteral("preferred_trigger"), QStringLiteral("CTRL+ALT+") + wanted.key}}});
    const QString token = newToken();
    watchResponse(token, SLOT(shortcutsBound(uint, QVariantMap)));
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("BindShortcuts"));
    call << QVariant::fromValue(QDBusObjectPath(session_)) << QVariant::fromValue(shortcuts) << QString()
         << QVariantMap{{QStringLiteral("handle_token"), token}};
    bus().asyncCall(call);
}

void PortalHotKeys::shortcutsBound(uint response, const QVariantMap& results) {
    // Starting from empty means that a refused request leaves nothing bound, and `onBound` is told
    // so.
    bound_.clear();
    if (response == 0) {
        PortalShortcuts given;
        const QVariant v = results.value(QStringLiteral("shortcuts"));
        // Qt hands over a nested array of structures undecoded, as a QDBusArgument, which the
        // operators above read.
        if (v.canConvert<QDBusArgument>())
            v.value<QDBusArgument>() >> given;
        // An id unbound while the request was on its way is no longer in `wanted_` and stays out.
        for (const PortalShortcut& s : given)
            if (const std::optional<int> id = idOf(s.id); id && wanted_.contains(*id))
                bound_.insert(*id);
    }
    if (onBound)
        onBound(bound_);
}

void PortalHotKeys::report(const QString& session, const QString& shortcut, bool pressed) {
    const std::optional<int> id = idOf(shortcut);
    // Other sessions' keys arrive on the same signal, so the session is compared too, and ids that
    // were unbound or not granted are dropped.
    if (session != session_ || !id || !bound_.contains(*id) || !handler_)
        return;
    handler_(*id, pressed);
}

} // namespace brx

#include "PortalHotKeys.moc"

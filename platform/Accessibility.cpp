#include "platform/Accessibility.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace brx {

FocusedField classifyFocused(quint32 role, quint64 states) {
    using namespace atspi;
    if (role == rolePasswordText) return {FocusKind::textBox, true};
    if (states & bit(stateEditable)) return {FocusKind::textBox, false};
    static const QSet<quint32> windows = {roleWindow, roleFrame, roleDialog};
    if (windows.contains(role)) return {FocusKind::window, false};
    static const QSet<quint32> noText = {
        roleList, roleListBox, roleTable, roleTree,     roleTreeTable, rolePushButton, roleToggleButton, roleCheckBox,
        roleRadioButton, roleHeading, roleLabel, roleStatic, roleImage, roleTableRow, roleListItem, roleTreeItem,
        roleTableCell, roleLink,
    };
    if (noText.contains(role)) return {FocusKind::noTextBox, false};
    return {FocusKind::textBox, false};
}

namespace {

constexpr int kCallMs = 250;
constexpr int kReadMs = 1000;
// Enough for the widgets of a large window; a deeper search gives up.
constexpr int kMostObjects = 4000;
const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kRootPath = QStringLiteral("/org/a11y/atspi/accessible/root");

struct ObjectRef {
    QString service;
    QString path;
};

// The accessibility bus, connected once and again after it went away.
std::optional<QDBusConnection> accessibilityBus() {
    static QMutex mutex;
    static int generation = 0;
    QMutexLocker lock(&mutex);
    const QString name = QStringLiteral("brenvix-a11y-%1").arg(generation);
    QDBusConnection existing(name);
    if (existing.isConnected()) return existing;
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                      QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(ask, QDBus::Block, kCallMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    const QString address = reply.arguments().constFirst().toString();
    if (address.isEmpty()) return std::nullopt;
    QDBusConnection::disconnectFromBus(name);
    const QString fresh = QStringLiteral("brenvix-a11y-%1").arg(++generation);
    QDBusConnection bus = QDBusConnection::connectToBus(address, fresh);
    if (!bus.isConnected()) return std::nullopt;
    return bus;
}

// The elements of a D-Bus array, each read by `element`.
template <class T, class Read> std::vector<T> arrayOf(const QVariant& value, Read element) {
    const QDBusArgument argument = value.value<QDBusArgument>();
    std::vector<T> out;
    argument.beginArray();
    while (!argument.atEnd()) out.push_back(element(argument));
    argument.endArray();
    return out;
}

class Reader {
  public:
    explicit Reader(QDBusConnection bus) : bus_(std::move(bus)), deadline_(kReadMs) {}

    std::optional<QList<QVariant>> call(const ObjectRef& object, const QString& method) {
        if (deadline_.hasExpired()) return std::nullopt;
        const QDBusMessage ask = QDBusMessage::createMethodCall(object.service, object.path, kAccessible, method);
        const int wait = int(std::min<qint64>(kCallMs, std::max<qint64>(1, deadline_.remainingTime())));
        const QDBusMessage reply = bus_.call(ask, QDBus::Block, wait);
        if (reply.type() != QDBusMessage::ReplyMessage) return std::nullopt;
        return reply.arguments();
    }

    std::optional<std::vector<ObjectRef>> children(const ObjectRef& object) {
        const auto reply = call(object, QStringLiteral("GetChildren"));
        if (!reply || reply->isEmpty()) return std::nullopt;
        return arrayOf<ObjectRef>(reply->constFirst(), [](const QDBusArgument& argument) {
            QString service;
            QDBusObjectPath path;
            argument.beginStructure();
            argument >> service >> path;
            argument.endStructure();
            return ObjectRef{service, path.path()};
        });
    }

    std::optional<quint64> states(const ObjectRef& object) {
        const auto reply = call(object, QStringLiteral("GetState"));
        if (!reply || reply->isEmpty()) return std::nullopt;
        const std::vector<quint32> words = arrayOf<quint32>(reply->constFirst(), [](const QDBusArgument& argument) {
            quint32 word = 0;
            argument >> word;
            return word;
        });
        quint64 bits = 0;
        for (std::size_t i = 0; i < words.size() && i < 2; ++i) bits |= quint64(words[i]) << (32 * i);
        return bits;
    }

    std::optional<quint32> role(const ObjectRef& object) {
        const auto reply = call(object, QStringLiteral("GetRole"));
        if (!reply || reply->isEmpty()) return std::nullopt;
        bool ok = false;
        const quint32 value = reply->constFirst().toUInt(&ok);
        return ok ? std::optional<quint32>(value) : std::nullopt;
    }

    // The focused object under `object` (depth first through the showing
    // ones), or none.
    std::optional<ObjectRef> focusedUnder(const ObjectRef& object) {
        std::vector<ObjectRef> stack{object};
        while (!stack.empty() && visited_ < kMostObjects && !deadline_.hasExpired()) {
            const ObjectRef at = stack.back();
            stack.pop_back();
            ++visited_;
            const std::optional<quint64> bits = states(at);
            if (!bits) continue;
            if (*bits & atspi::bit(atspi::stateFocused)) return at;
            if (!(*bits & atspi::bit(atspi::stateShowing)) && at.path != object.path) continue;
            const auto kids = children(at);
            if (!kids) continue;
            for (auto it = kids->rbegin(); it != kids->rend(); ++it) stack.push_back(*it);
        }
        return std::nullopt;
    }

  private:
    QDBusConnection bus_;
    QDeadlineTimer deadline_;
    int visited_ = 0;
};

} // namespace

FocusedField readFocusedField() {
    const std::optional<QDBusConnection> bus = accessibilityBus();
    if (!bus) return {};
    Reader reader(*bus);
    const auto applications = reader.children({QStringLiteral("org.a11y.atspi.Registry"), kRootPath});
    if (!applications) return {};
    for (const ObjectRef& application : *applications) {
        const auto windows = reader.children(application);
        if (!windows) continue;
        for (const ObjectRef& window : *windows) {
            const std::optional<quint64> bits = reader.states(window);
            if (!bits || !(*bits & atspi::bit(atspi::stateActive))) continue;
            // The active window: what has the focus is in it, or nothing
            // readable is.
            const std::optional<ObjectRef> focused = reader.focusedUnder(window);
            if (!focused) return {};
            const std::optional<quint32> role = reader.role(*focused);
            const std::optional<quint64> states = reader.states(*focused);
            if (!role || !states) return {};
            return classifyFocused(*role, *states);
        }
    }
    return {};
}

} // namespace brx

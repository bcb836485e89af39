/*
 * Asks other applications over D-Bus which object has the keyboard focus, and reads either its
 * kind or its text and cursor position. A read goes from the accessibility bus to the registry's
 * applications, on to an active window, and down to the focused object in it. One Reader per read
 * carries the connection, the deadline and the visit count through these steps. The calls block,
 * and a step that fails gives no value, which the caller passes on or steps over.
 */
#include "platform/Accessibility.h"

#include "platform/DesktopBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

// The order of the tests matters: the password role comes first, so an editable password field is
// still marked as one, and the editable state outranks the role lists. An editable table cell is a
// textBox, a plain one noTextBox.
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

// The longest wait for one call; Reader::call shortens it near the deadline.
constexpr int kCallMs = 250;
// The time all calls of one Reader share, counted from its construction.
constexpr int kReadMs = 1000;
// Enough for the widgets of a large window; a deeper search gives up.
constexpr int kMostObjects = 4000;
const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kText = QStringLiteral("org.a11y.atspi.Text");
const QString kRootPath = QStringLiteral("/org/a11y/atspi/accessible/root");

// An object needs both parts to be found: paths are unique only within one service, and many
// applications use the same ones.
struct ObjectRef {
    QString service;
    QString path;
};

// The accessibility bus, connected once and again after it went away.
std::optional<QDBusConnection> accessibilityBus() {
    // Guards `generation` and the connecting when reads run on several threads.
    static QMutex mutex;
    static int generation = 0;
    QMutexLocker lock(&mutex);
    const QString name = QStringLiteral("brenvix-a11y-%1").arg(generation);
    // This only looks the name up; a name not in use gives a connection that is not connected, as
    // on the first call.
    QDBusConnection existing(name);
    if (existing.isConnected()) return existing;
    // Held as the program started: each ask would wait its whole time.
    if (desktopBus::accessibilityHeld()) return std::nullopt;
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                      QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(ask, QDBus::Block, kCallMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    const QString address = reply.arguments().constFirst().toString();
    if (address.isEmpty()) return std::nullopt;
    QDBusConnection::disconnectFromBus(name);
    // A new name for each attempt, so a dead connection is not picked up again: the first attempt
    // looks for 0 and connects as 1. If connecting fails, the next call finds that name
    // unconnected and tries again.
    const QString fresh = QStringLiteral("brenvix-a11y-%1").arg(++generation);
    QDBusConnection bus = QDBusConnection::connectToBus(address, fresh);
    if (!bus.isConnected()) return std::nullopt;
    return bus;
}

// The elements of a D-Bus array, each read by `element`.
template <class T, class Read> std::vector<T> arrayOf(const QVariant& value, Read element) {
    // Const, so that endArray is the overload for reading and not the one for writing. `element`
    // has to consume one element each time, or the loop would not move on.
    const QDBusArgument argument = value.value<QDBusArgument>();
    std::vector<T> out;
    argument.beginArray();
    while (!argument.atEnd()) out.push_back(element(argument));
    argument.endArray();
    return out;
}

// The state of one read. The deadline starts at construction and is not renewed, so each read
// needs a Reader of its own.
class Reader {
  public:
    explicit Reader(QDBusConnection bus) : bus_(std::move(bus)), deadline_(kReadMs) {}

    std::optional<QList<QVariant>> call(const ObjectRef& object, const QString& method, const QString& interface = kAccessible,
                                        const QList<QVariant>& arguments = {}) {
        if (deadline_.hasExpired()) return std::nullopt;
        QDBusMessage ask = QDBusMessage::createMethodCall(object.service, object.path, interface, method);
        ask.setArguments(arguments);
        // The shorter of the limit per call and the time left: 250 with 600 ms left, 100 with 100
        // ms left. Never below 1, as the time may run out just after the check above.
        const int wait = int(std::min<qint64>(kCallMs, std::max<qint64>(1, deadline_.remainingTime())));
        const QDBusMessage reply = bus_.call(ask, QDBus::Block, wait);
        if (reply.type() != QDBusMessage::ReplyMessage) return std::nullopt;
        return reply.arguments();
    }

    // An empty list means no children; no value means the call failed.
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
        // The states come as 32-bit words, the low one first: state 12 is bit 12 of the first
        // word, state 40 bit 8 of the second. Each word is widened before the shift, since
        // shifting 32 bits by 32 is undefined.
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

    // The first value of a reply read as an integer.
    std::optional<qint64> integer(const ObjectRef& object, const QString& method, const QString& interface,
                                  const QList<QVariant>& arguments = {}) {
        const auto reply = call(object, method, interface, arguments);
        if (!reply || reply->isEmpty()) return std::nullopt;
        QVariant value = reply->constFirst();
        // The properties interface wraps its value in a variant while plain methods return it
        // bare; unwrapping here serves both.
        if (value.userType() == qMetaTypeId<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
        bool ok = false;
        const qint64 number = value.toLongLong(&ok);
        return ok ? std::optional<qint64>(number) : std::nullopt;
    }

    // A property of `object`'s text, as an integer.
    std::optional<qint64> textProperty(const ObjectRef& object, const QString& name) {
        return integer(object, QStringLiteral("Get"), QStringLiteral("org.freedesktop.DBus.Properties"), {kText, name});
    }

    // The process behind `service`'s connection to the bus.
    std::optional<qint64> processOf(const QString& service) {
        // The bus itself answers this, not the application.
        return integer({QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus")},
                       QStringLiteral("GetConnectionUnixProcessID"), QStringLiteral("org.freedesktop.DBus"),
                       {service});
    }

    // The active window among an application's windows.
    std::optional<ObjectRef> activeWindowOf(const ObjectRef& application) {
        const auto windows = children(application);
        if (!windows) return std::nullopt;
        // A window whose states cannot be read is passed over like an inactive one.
        for (const ObjectRef& window : *windows) {
            const std::optional<quint64> bits = states(window);
            if (bits && (*bits & atspi::bit(atspi::stateActive))) return window;
        }
        return std::nullopt;
    }

    // The text of `object` (none over `maxUnits`) and the end of its
    // selection or its caret.
    void readText(const ObjectRef& object, qsizetype maxUnits, FocusedText& out) {
        const std::optional<qint64> count = textProperty(object, QStringLiteral("CharacterCount"));
        // A character is at least one UTF-16 unit: over the cap in characters
        // is over it in units too.
        if (!count || *count < 0 || *count > maxUnits) return;
        // From 0 to -1 asks for the whole text.
        const auto reply = call(object, QStringLiteral("GetText"), kText, {0, -1});
        if (!reply || reply->isEmpty() || reply->constFirst().userType() != QMetaType::QString) return;
        const QString text = reply->constFirst().toString();
        // Checked again in units: 600 characters outside the Basic Multilingual Plane pass a cap
        // of 1000 as a count but take 1200 units. The text may also have grown since the count.
        if (text.size() > maxUnits) return;
        out.text = text;
        std::optional<qint64> end;
        if (integer(object, QStringLiteral("GetNSelections"), kText).value_or(0) > 0) {
            const auto selection = call(object, QStringLiteral("GetSelection"), kText, {0});
            // The larger offset is the end, whichever way round the two come; only the first
            // selection is read.
            if (selection && selection->size() >= 2)
                end = std::max(selection->at(0).toLongLong(), selection->at(1).toLongLong());
        }
        // Also reached when there is a selection but its offsets could not be read.
        if (!end) end = textProperty(object, QStringLiteral("CaretOffset"));
        if (end) out.selectionEnd = utf16Position(text, *count, *end);
    }

    // The focused object under `object` (depth first through the showing
    // ones), or none.
    std::optional<ObjectRef> focusedUnder(const ObjectRef& object) {
        std::vector<ObjectRef> stack{object};
        // A stack of its own replaces recursion. Reaching the object cap or the deadline looks to
        // the caller the same as finding no focus.
        while (!stack.empty() && visited_ < kMostObjects && !deadline_.hasExpired()) {
            const ObjectRef at = stack.back();
            stack.pop_back();
            ++visited_;
            const std::optional<quint64> bits = states(at);
            if (!bits) continue;
            if (*bits & atspi::bit(atspi::stateFocused)) return at;
            // An object that is not showing is skipped together with all below it, except the
            // starting object, which is searched anyway. The focus test comes earlier, so a
            // focused object is returned even if not showing.
            if (!(*bits & atspi::bit(atspi::stateShowing)) && at.path != object.path) continue;
            const auto kids = children(at);
            if (!kids) continue;
            // Pushed last to first, so the first child lies on top and is visited next, with its
            // whole subtree before its siblings.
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

std::optional<qsizetype> utf16Position(const QString& text, qint64 characterCount, qint64 offset) {
    // An offset equal to the count is allowed: it is the place after the last character.
    if (offset < 0 || offset > characterCount) return std::nullopt;
    if (characterCount == text.size()) return qsizetype(offset);
    // The start of each character; a lone surrogate counts as one.
    std::vector<qsizetype> starts;
    // A letter, a surrogate pair and a letter are 4 units and 3 characters, with starts 0, 1 and
    // 3: offset 2 gives 3, and offset 3 gives the size, 4.
    for (qsizetype at = 0; at < text.size();) {
        starts.push_back(at);
        at += (text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) ? 2 : 1;
    }
    if (qint64(starts.size()) != characterCount) return std::nullopt;
    return offset == characterCount ? text.size() : starts[std::size_t(offset)];
}

std::optional<FocusedText> readFocusedText(qint64 pid, qsizetype maxUnits) {
    const std::optional<QDBusConnection> bus = accessibilityBus();
    if (!bus) return std::nullopt;
    Reader reader(*bus);
    const auto applications = reader.children({QStringLiteral("org.a11y.atspi.Registry"), kRootPath});
    if (!applications) return std::nullopt;
    for (const ObjectRef& application : *applications) {
        // A process id that could not be read is an empty optional, which equals no `pid`, so that
        // application is skipped.
        if (reader.processOf(application.service) != pid) continue;
        const std::optional<ObjectRef> window = reader.activeWindowOf(application);
        if (!window) return std::nullopt;
        const std::optional<ObjectRef> focused = reader.focusedUnder(*window);
        if (!focused) return std::nullopt;
        FocusedText out;
        // Neither a bus name nor a path can hold a line break, so different pairs do not join into
        // the same string. The hash may differ from one run of the program to the next.
        out.element = quint64(qHash(focused->service + QLatin1Char('\n') + focused->path));
        // A text that cannot be read still leaves a result with its `element` set.
        reader.readText(*focused, maxUnits, out);
        return out;
    }
    return std::nullopt;
}

FocusedField readFocusedField() {
    const std::optional<QDBusConnection> bus = accessibilityBus();
    // A default FocusedField is `unreadable`, which is what each empty return here reports.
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
            // Asked again because focusedUnder hands back only the reference; an object gone since
            // then gives `unreadable`.
            const std::optional<quint64> states = reader.states(*focused);
            if (!role || !states) return {};
            return classifyFocused(*role, *states);
        }
    }
    return {};
}

} // namespace brx

/*
 * Turns chat threads and their scopes into JSON and back, and hashes scopes. A scope is an object
 * with one key naming its case, whose value is an object with that case's fields. readOneCase()
 * reads the outer object and readPayload() the inner one, both driven by lists of names and a
 * callback that gets the index of the name found. decodeChatThread() adds a check of the ids on
 * top of the record decoding.
 */
#include "chat/ChatThread.h"

#include "foundation/CodecImpl.h"
#include "foundation/UuidText.h"

#include <QUuid>
#include <array>

namespace brx {

// jsonWrite() uses these names as keys, and jsonRead() has its own list of them, so a change must
// be made in both.
BRX_ENUM(ChatScope::Kind, "day", "person", "meeting", "everything")

namespace {

const QString kOneKey = QStringLiteral("Invalid number of keys found, expected one.");

QString memberKey(QByteArrayView raw, const QString& decoded, bool escaped) {
    // The raw bytes are the key itself unless it holds escapes; only then is the decoded text
    // needed.
    return escaped ? decoded : QString::fromUtf8(raw.data(), raw.size());
}

} // namespace

namespace chat {

// Unknown keys are skipped, but exactly one known key must appear. {"x":1,"day":{...}} is read as
// a day, while {} fails, and so does an object with both "day" and "person", at the second key and
// before its payload is read.
bool readOneCase(JsonReader& r, DecodeContext& ctx, const std::vector<QString>& cases,
                 const std::function<bool(std::size_t, JsonReader&, DecodeContext&)>& payload) {
    if (!r.beginObject(ctx)) return false;
    QByteArrayView raw;
    QString decoded;
    bool escaped = false;
    bool found = false;
    while (r.nextMember(raw, decoded, escaped, ctx)) {
        const QString key = memberKey(raw, decoded, escaped);
        const auto known = std::find(cases.begin(), cases.end(), key);
        if (known == cases.end()) {
            if (!r.skipValue(ctx)) return false;
            continue;
        }
        if (found) return ctx.fail(kOneKey);
        found = true;
        ctx.pushKey(key);
        const bool ok = payload(std::size_t(known - cases.begin()), r, ctx);
        // Popped before the result is looked at, so the key path stays balanced on failure too.
        ctx.pop();
        if (!ok) return false;
    }
    // nextMember() also stops the loop on a read error, which must not be reported as a missing
    // case.
    if (ctx.failed()) return false;
    return found || ctx.fail(kOneKey);
}

// Every listed field must be present, in any order. Unknown ones are skipped, and a repeated one
// is read again, so its later value stands.
bool readPayload(JsonReader& r, DecodeContext& ctx, const std::vector<QString>& fields,
                 const std::function<bool(std::size_t, JsonReader&, DecodeContext&)>& read) {
    if (!r.beginObject(ctx)) return false;
    std::vector<bool> seen(fields.size(), false);
    QByteArrayView raw;
    QString decoded;
    bool escaped = false;
    while (r.nextMember(raw, decoded, escaped, ctx)) {
        const QString key = memberKey(raw, decoded, escaped);
        const auto known = std::find(fields.begin(), fields.end(), key);
        if (known == fields.end()) {
            if (!r.skipValue(ctx)) return false;
            continue;
        }
        const std::size_t i = std::size_t(known - fields.begin());
        ctx.pushKey(key);
        const bool ok = read(i, r, ctx);
        ctx.pop();
        if (!ok) return false;
        seen[i] = true;
    }
    if (ctx.failed()) return false;
    // Reports the first missing field in list order, with its name on the path. An empty list has
    // nothing to miss, so {} passes.
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!seen[i]) {
            ctx.pushKey(fields[i]);
            ctx.fail(QStringLiteral("missing"));
            ctx.pop();
            return false;
        }
    return true;
}

} // namespace chat

// A person scope with id "p1" becomes {"person":{"id":"p1"}}. The "everything" case still writes
// an empty inner object, which jsonRead() requires.
void jsonWrite(JsonWriter& w, const ChatScope& scope) {
    w.beginObject();
    const char* name = enumName(scope.kind);
    w.key(name, qsizetype(std::strlen(name)));
    w.beginObject();
    switch (scope.kind) {
    case ChatScope::Kind::day:
        w.key("_0", 2);
        w.pushKey("_0");
        w.number(scope.day.seconds);
        w.pop();
        break;
    case ChatScope::Kind::person:
    case ChatScope::Kind::meeting:
        w.key("id", 2);
        w.string(scope.id);
        break;
    case ChatScope::Kind::everything: break;
    }
    w.endObject();
    w.endObject();
}

bool jsonRead(JsonReader& r, ChatScope& scope, DecodeContext& ctx) {
    // The position in this list is cast to ChatScope::Kind below, so the order must match the
    // enum's.
    static const std::vector<QString> cases{QStringLiteral("day"), QStringLiteral("person"),
                                            QStringLiteral("meeting"), QStringLiteral("everything")};
    return chat::readOneCase(r, ctx, cases, [&scope](std::size_t i, JsonReader& r, DecodeContext& ctx) {
        // Resets the whole scope, so a reused object keeps no day or id from an earlier case.
        scope = {ChatScope::Kind(i), {}, {}};
        switch (scope.kind) {
        case ChatScope::Kind::day:
            return chat::readPayload(r, ctx, {QStringLiteral("_0")}, [&scope](std::size_t, JsonReader& r,
                                                                              DecodeContext& ctx) {
                return r.readDouble(scope.day.seconds, ctx);
            });
        case ChatScope::Kind::person:
        case ChatScope::Kind::meeting:
            return chat::readPayload(r, ctx, {QStringLiteral("id")},
                                     [&scope](std::size_t, JsonReader& r, DecodeContext& ctx) {
                                         return r.readString(scope.id, ctx);
                                     });
        case ChatScope::Kind::everything:
            return chat::readPayload(r, ctx, {}, [](std::size_t, JsonReader&, DecodeContext&) { return true; });
        }
        return false;
    });
}

// The kind goes in first, so a person and a meeting with the same id feed different input. Only
// the field that the kind uses is added.
void hashInto(Hasher& h, const ChatScope& scope) {
    h.feedInt(std::int64_t(scope.kind));
    if (scope.kind == ChatScope::Kind::day) h.feedDouble(scope.day.seconds);
    else if (scope.kind != ChatScope::Kind::everything) h.feedText(scope.id);
}

BRX_RECORD_IMPL(ChatThread, BRX_CHAT_THREAD_FIELDS)

namespace chat {

// The title isn't set here; ChatSession::send() fills an empty one from the first question.
ChatThread newChatThread(const ChatScope& scope, ChatAgent agent, Timestamp now) {
    ChatThread thread;
    thread.id = newUuidText();
    thread.scope = scope;
    thread.agent = agent;
    thread.createdAt = now;
    thread.updatedAt = now;
    return thread;
}

// The one text form of an id that holds a UUID; none otherwise.
static std::optional<QString> uuidForm(const QString& id) {
    const QUuid uuid = QUuid::fromString(id);
    // fromString() also accepts a UUID in braces, which is 38 characters long; the length check
    // leaves only the plain form. The nil UUID is refused along with unreadable text.
    if (uuid.isNull() || id.size() != 36) return std::nullopt;
    return uuidText(uuid);
}

// One bad id refuses the whole thread, and the error names its place, such as messages[2].id.
// Accepted ids are rewritten in a single form, so they can be compared as text.
std::expected<ChatThread, QString> decodeChatThread(QByteArrayView json) {
    auto decoded = decodeJson<ChatThread>(json);
    if (!decoded) return std::unexpected(decoded.error().message());
    ChatThread thread = std::move(*decoded);
    const std::optional<QString> id = uuidForm(thread.id);
    if (!id) return std::unexpected(QStringLiteral("id: not a UUID"));
    thread.id = *id;
    for (std::size_t i = 0; i < thread.messages.size(); ++i) {
        const std::optional<QString> messageID = uuidForm(thread.messages[i].id);
        if (!messageID) return std::unexpected(QStringLiteral("messages[%1].id: not a UUID").arg(i));
        thread.messages[i].id = *messageID;
    }
    return thread;
}

std::expected<QByteArray, QString> encodeChatThread(const ChatThread& thread) {
    auto bytes = encodeJson(thread);
    if (!bytes) return std::unexpected(bytes.error().message);
    return std::move(*bytes);
}

} // namespace chat

} // namespace brx

std::size_t std::hash<brx::ChatScope>::operator()(const brx::ChatScope& scope) const noexcept {
    brx::Hasher h;
    brx::hashInto(h, scope);
    return std::size_t(h.finish());
}

/*
 * Writes, reads and hashes chat messages, their tool calls and their failures, and words the line
 * shown for a tool call. A failure is an object with one member named after its case, holding the
 * agent as "_0" and, for agentError, the detail as "_1". jsonWrite, jsonRead and hashInto choose
 * these fields by the same two tests, so a field added to one must be added to the others.
 */
#include "chat/ChatMessage.h"

#include "foundation/CodecImpl.h"

#include <functional>

namespace brx {

BRX_ENUM(ChatMessage::Role, "user", "assistant")
BRX_ENUM(ChatToolActivity::State, "running", "done", "failed")

namespace chat {

// The timedOut and cancelled cases have no agent and are written with an empty payload object.
static bool carriesAgent(ChatFailure::Case kind) {
    return kind != ChatFailure::Case::timedOut && kind != ChatFailure::Case::cancelled;
}

void jsonWrite(JsonWriter& w, const ChatFailure& failure) {
    w.beginObject();
    const char* name = enumName(failure.kind);
    w.key(name, qsizetype(std::strlen(name)));
    w.beginObject();
    if (carriesAgent(failure.kind)) {
        w.key("_0", 2);
        const char* agent = enumName(failure.agent);
        w.latin1String(agent, qsizetype(std::strlen(agent)));
    }
    if (failure.kind == ChatFailure::Case::agentError) {
        w.key("_1", 2);
        w.string(failure.detail);
    }
    w.endObject();
    w.endObject();
}

bool jsonRead(JsonReader& r, ChatFailure& failure, DecodeContext& ctx) {
    // A name's position here is the value of its case, which the cast of `i` below relies on.
    static const std::vector<QString> cases = [] {
        std::vector<QString> names;
        for (const char* name : EnumTraits<ChatFailure::Case>::names) names.push_back(QString::fromLatin1(name));
        return names;
    }();
    return readOneCase(r, ctx, cases, [&failure](std::size_t i, JsonReader& r, DecodeContext& ctx) {
        // Starts from a fresh value so that no agent or detail of an earlier failure remains.
        failure = {ChatFailure::Case(i), ChatAgent::claudeCode, {}};
        std::vector<QString> fields;
        // The agent is pushed first because the reader below tells the fields apart by index
        // alone; agentError carries both, as 0 and 1.
        if (carriesAgent(failure.kind)) fields.push_back(QStringLiteral("_0"));
        if (failure.kind == ChatFailure::Case::agentError) fields.push_back(QStringLiteral("_1"));
        return readPayload(r, ctx, fields, [&failure](std::size_t field, JsonReader& r, DecodeContext& ctx) {
            return field == 0 ? codec::readValue(r, failure.agent, ctx) : r.readString(failure.detail, ctx);
        });
    });
}

void hashInto(Hasher& h, const ChatFailure& failure) {
    h.feedInt(std::int64_t(failure.kind));
    if (carriesAgent(failure.kind)) h.feedInt(std::int64_t(failure.agent));
    if (failure.kind == ChatFailure::Case::agentError) h.feedText(failure.detail);
}

} // namespace chat

BRX_RECORD_IMPL(ChatToolActivity, BRX_CHAT_TOOL_ACTIVITY_FIELDS)
BRX_RECORD_IMPL(ChatMessage, BRX_CHAT_MESSAGE_FIELDS)

QString ChatToolActivity::label() const {
    const QChar ellipsis(0x2026);
    if (name == u"search_context")
        return summary.isEmpty() ? QStringLiteral("Searching…")
                                 : QStringLiteral("Searching for \u201C") + summary + QStringLiteral("\u201D…");
    if (name == u"get_context")
        return summary.isEmpty() ? QStringLiteral("Looking them up…") : QStringLiteral("Looking up ") + summary + ellipsis;
    if (name == u"read_item") return QStringLiteral("Reading…");
    if (name == u"get_list") return QStringLiteral("Reading your list…");
    if (name == u"get_today") return QStringLiteral("Reading your day…");
    if (name == u"get_label_colors") return QStringLiteral("Reading your label colors…");
    if (name == u"set_label_colors") return QStringLiteral("Changing your label colors…");
    // A tool not listed above is shown under its raw name.
    return QStringLiteral("Using ") + name + ellipsis;
}

} // namespace brx

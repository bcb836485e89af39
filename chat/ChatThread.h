#pragma once

// One saved conversation of the chat library: what it is about, the agent
// that answers it, the agent's own session and the messages.

#include "chat/ChatMessage.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/records/ChatAgent.h"

#include <QString>
#include <cstddef>
#include <expected>
#include <functional>
#include <optional>
#include <vector>

namespace brx {

// What a chat is about: one day, one person, one meeting or everything. Two
// day scopes are the same only for the very same instant.
struct ChatScope {
    enum class Kind { day, person, meeting, everything };
    Kind kind = Kind::everything;
    Timestamp day;  // day only
    QString id;     // person and meeting only

    static ChatScope ofDay(Timestamp date) { return {Kind::day, date, {}}; }
    static ChatScope ofPerson(QString id) { return {Kind::person, {}, std::move(id)}; }
    static ChatScope ofMeeting(QString id) { return {Kind::meeting, {}, std::move(id)}; }
    static ChatScope everything() { return {}; }

    friend bool operator==(const ChatScope& a, const ChatScope& b) {
        if (a.kind != b.kind) return false;
        switch (a.kind) {
        case Kind::day: return a.day.seconds == b.day.seconds;
        case Kind::person:
        case Kind::meeting: return a.id == b.id;
        case Kind::everything: return true;
        }
        return true;
    }
    // An order for maps keyed by scope: by case, then payload.
    friend bool operator<(const ChatScope& a, const ChatScope& b) {
        if (a.kind != b.kind) return a.kind < b.kind;
        if (a.kind == Kind::day) return a.day.seconds < b.day.seconds;
        return a.id < b.id;
    }
};
void jsonWrite(JsonWriter& w, const ChatScope& scope);
bool jsonRead(JsonReader& r, ChatScope& scope, DecodeContext& ctx);
// The case number (0 to 3), then the payload.
void hashInto(Hasher& h, const ChatScope& scope);

struct ChatThread {
    // The members the library's list of recent threads reads come first.
#define BRX_CHAT_THREAD_FIELDS(F)                                                                         \
    F(QString, id)                                                                                       \
    F(QString, title)                                                                                    \
    F(Timestamp, createdAt)                                                                              \
    F(Timestamp, updatedAt)                                                                              \
    F(ChatScope, scope)                                                                                  \
    F(ChatAgent, agent, ChatAgent::claudeCode)                                                           \
    F(std::optional<QString>, sessionID)                                                                 \
    F(std::vector<ChatMessage>, messages)
    BRX_FIELDS(BRX_CHAT_THREAD_FIELDS)
};
BRX_RECORD(ChatThread)

namespace chat {

// A new empty thread of `scope` answered by `agent`, made at `now`.
ChatThread newChatThread(const ChatScope& scope, ChatAgent agent, Timestamp now);

// One thread from its JSON object. Its id and every message id must be
// UUIDs (they come back in the one upper-case form); a failure names why.
std::expected<ChatThread, QString> decodeChatThread(QByteArrayView json);
// The thread's JSON object; fails only on a number JSON cannot hold.
std::expected<QByteArray, QString> encodeChatThread(const ChatThread& thread);

} // namespace chat

} // namespace brx

template <> struct std::hash<brx::ChatScope> {
    std::size_t operator()(const brx::ChatScope& scope) const noexcept;
};

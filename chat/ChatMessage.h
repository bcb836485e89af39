#pragma once

// One message of a chat thread: the user's question or the agent's answer,
// with the tools the agent used while answering, the items it cites and the
// failure that ended it.

#include "chat/ChatFailure.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace brx {

// One tool call seen during an answer.
struct ChatToolActivity {
    enum class State { running, done, failed };
#define BRX_CHAT_TOOL_ACTIVITY_FIELDS(F)                                                                  \
    F(QString, id)                                                                                       \
    F(QString, name)                                                                                     \
    F(QString, summary)                                                                                  \
    F(ChatToolActivity::State, state, ChatToolActivity::State::running)
    BRX_FIELDS(BRX_CHAT_TOOL_ACTIVITY_FIELDS)

    // What the answer shows while the call runs ("Searching for “x”…").
    QString label() const;
};
BRX_RECORD(ChatToolActivity)

// Chat failures keep the form of the other enumerations with values: one
// member naming the case.
namespace chat {
// Reads an enumeration with values: an object whose only known member names
// one of `cases` (unknown members passed over); the member's value is read
// by `payload` with the case's index. No known member, or two, is "Invalid
// number of keys found, expected one.".
bool readOneCase(JsonReader& r, DecodeContext& ctx, const std::vector<QString>& cases,
                 const std::function<bool(std::size_t, JsonReader&, DecodeContext&)>& payload);
// Reads a case's payload object, whose members `fields` are all required;
// each is read by `read` with its index.
bool readPayload(JsonReader& r, DecodeContext& ctx, const std::vector<QString>& fields,
                 const std::function<bool(std::size_t, JsonReader&, DecodeContext&)>& read);

void jsonWrite(JsonWriter& w, const ChatFailure& failure);
bool jsonRead(JsonReader& r, ChatFailure& failure, DecodeContext& ctx);
void hashInto(Hasher& h, const ChatFailure& failure);
} // namespace chat

struct ChatMessage {
    enum class Role { user, assistant };
    // The members the turn's prompt reads come first, so that a message of a
    // conversation is written as {role, text} where nothing else matters.
#define BRX_CHAT_MESSAGE_FIELDS(F)                                                                        \
    F(ChatMessage::Role, role, ChatMessage::Role::user)                                                                        \
    F(QString, text)                                                                                     \
    F(TextList, citedItemKeys)                                                                           \
    F(QString, id)                                                                                       \
    F(std::vector<ChatToolActivity>, tools)                                                              \
    F(Timestamp, date)                                                                                   \
    F(std::optional<chat::ChatFailure>, error)
    BRX_FIELDS(BRX_CHAT_MESSAGE_FIELDS)
};
BRX_RECORD(ChatMessage)

} // namespace brx

#pragma once

// One message of a chat thread: the user's question or the agent's answer,
// with the tools the agent used while answering, the items it cites and the
// failure that ended it.

#include "chat/ChatFailure.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

#include <QString>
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

#pragma once

// One message event from Slack's socket: a new, edited or deleted message.

#include "foundation/Codec.h"

#include <optional>

namespace brx {

// `channelType`: "im" and "mpim" for direct and group direct messages;
// `ts` and `threadTs`: Slack timestamps (seconds since 1970, as text);
// `deletedTs`, `editedTs` and `previousText` describe a deletion or an edit.
//
// Still missing: the socket reads these from Slack's events and the Slack
// reader handles them.
struct SlackMessageEvent {
#define BRX_SLACKMESSAGEEVENT_FIELDS(F)                                                                      \
    F(QString, channel)                                                                                      \
    F(QString, channelType)                                                                                  \
    F(std::optional<QString>, user)                                                                          \
    F(QString, text)                                                                                         \
    F(QString, ts)                                                                                           \
    F(std::optional<QString>, threadTs)                                                                      \
    F(std::optional<QString>, subtype)                                                                       \
    F(std::optional<QString>, botId)                                                                         \
    F(std::optional<QString>, deletedTs)                                                                     \
    F(std::optional<QString>, editedTs)                                                                      \
    F(std::optional<QString>, userTeam)                                                                      \
    F(std::optional<QString>, parentUserId)                                                                  \
    F(std::optional<QString>, previousText)
    BRX_FIELDS(BRX_SLACKMESSAGEEVENT_FIELDS)
};
BRX_RECORD(SlackMessageEvent)

} // namespace brx

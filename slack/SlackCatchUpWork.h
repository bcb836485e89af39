#pragma once

// Progress of reading back what was posted in Slack while the socket was
// down: one work per Slack team, saved so that a pass can resume after a
// restart.
//
// Reading is strict on the keys a work cannot do without and lenient on the
// rest: a missing (or null) key among the lenient ones takes its starting
// value (false, empty, absent; `updated` the distant past).

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

#include <optional>
#include <vector>

namespace brx {

// One thread of a conversation. Required: `ts`, `done`, `waiting`.
// `after`, when set, is the oldest time read instead of the work's `since`.
struct SlackCatchUpThread {
#define BRX_SLACKCATCHUPTHREAD_FIELDS(F)                                                                     \
    F(QString, ts)                                                                                           \
    F(std::optional<QString>, cursor)                                                                        \
    F(bool, done)                                                                                            \
    F(bool, waiting)                                                                                         \
    F(std::optional<Timestamp>, after)
    BRX_FIELDS(BRX_SLACKCATCHUPTHREAD_FIELDS)
};
BRX_RECORD(SlackCatchUpThread)

using SlackCatchUpThreadList = std::vector<SlackCatchUpThread>;

// One direct conversation or channel of a work. Required: `id`, `isDirect`.
struct SlackCatchUpConversation {
#define BRX_SLACKCATCHUPCONVERSATION_FIELDS(F)                                                               \
    F(QString, id)                                                                                           \
    F(bool, isDirect)                                                                                        \
    F(std::optional<QString>, user)                                                                          \
    F(bool, extShared)                                                                                       \
    F(Timestamp, updated)                                                                                    \
    F(std::optional<QString>, cursor)                                                                        \
    F(std::optional<QString>, latest)                                                                        \
    F(bool, historyDone)                                                                                     \
    F(std::optional<Timestamp>, headOldest)                                                                  \
    F(std::optional<QString>, backlogCursor)                                                                 \
    F(std::optional<QString>, backlogLatest)                                                                 \
    F(bool, backlogPending)                                                                                  \
    F(SlackCatchUpThreadList, threads)                                                                       \
    F(bool, unreadable)
    BRX_FIELDS(BRX_SLACKCATCHUPCONVERSATION_FIELDS)
};
BRX_RECORD(SlackCatchUpConversation)

using SlackCatchUpConversationList = std::vector<SlackCatchUpConversation>;

// One catch-up of one team. Required: `since`, `through`.
struct SlackCatchUpWork {
#define BRX_SLACKCATCHUPWORK_FIELDS(F)                                                                       \
    F(Timestamp, since)                                                                                      \
    F(Timestamp, through)                                                                                    \
    F(std::optional<QString>, directCursor)                                                                  \
    F(bool, directsListed)                                                                                   \
    F(std::optional<QString>, channelCursor)                                                                 \
    F(bool, channelsListed)                                                                                  \
    F(SlackCatchUpConversationList, conversations)                                                           \
    F(std::optional<Timestamp>, rereadAfter)
    BRX_FIELDS(BRX_SLACKCATCHUPWORK_FIELDS)
};
BRX_RECORD(SlackCatchUpWork)

} // namespace brx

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

    // The thread to read next: the first the user waits on that is not done,
    // else the first not done; none when every thread is done.
    std::optional<std::size_t> nextThread() const;
    // Adds the thread `ts` (not done, no cursor) unless it is there; a thread
    // becomes waiting when `waiting` is true, and never stops waiting here.
    void noteThread(const QString& ts, bool waiting);
    // Reads again what came after `from`, for a window that grew: the
    // conversation becomes readable, finished threads start over from `from`
    // and the history as reopenHistory says.
    void reopen(Timestamp from);
    // A head read of what came after `from`: a history not begun stays as it
    // is (it reads the new messages anyway); a read under way is set aside
    // into the backlog, to resume once the head read is done.
    void reopenHistory(Timestamp from);
    // Moves the read of thread `index` on after one of its pages: to the next
    // cursor when there is more (and a new cursor came), done when there is
    // no more.
    void applyThreadPage(std::size_t index, const std::optional<QString>& nextCursor, bool hasMore);
    // Nothing is left to read: the history is done and so is every thread.
    bool isRead() const;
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

    // Anything was listed or read yet.
    bool hasStarted() const;
    // Both listings reached their end and every conversation that can be
    // read is read to the end.
    bool isComplete() const;
    // The ids of the conversations with reading left, in the order a pass
    // meets them: direct conversations first, then the most recently active,
    // then in the order they were listed.
    TextList conversationsToRead() const;
    // The conversation `id`, or null.
    SlackCatchUpConversation* conversation(const QString& id);

    // Moves a listing on after one of its pages: at the end the cursor goes
    // and the listing is done; otherwise the cursor becomes the next one
    // when a new one came. True when a new cursor was taken.
    static bool applyListingPage(const std::optional<QString>& nextCursor, bool hasMore,
                                 std::optional<QString>& cursor, bool& listed);
};
BRX_RECORD(SlackCatchUpWork)

} // namespace brx

/*
 * Tracks how far the paged reading of Slack conversations has come, in records that can be written
 * to JSON and picked up again. Listing pages move the listing cursors, and each conversation then
 * holds a history position and its threads, which thread pages advance and reopening winds back.
 * What is left to read, and whether work has started or is complete, is worked out from those
 * fields on each call. Decoding lets certain keys be missing or null and replaces the target only
 * when the whole record has been read.
 */
#include "model/records/SlackCatchUpWork.h"

#include "foundation/CodecImpl.h"

#include <algorithm>
#include <string_view>

namespace brx {

namespace {

// The earliest date the platform's calendar names (year 1), in seconds since 2001.
constexpr double kDistantPast = -63114076800.0;

// Has to stay constexpr, as the static constexpr field tables below are built from its result.
constexpr bool listed(std::initializer_list<std::string_view> keys, std::string_view key) {
    for (std::string_view k : keys)
        if (k == key)
            return true;
    return false;
}

// How each record reads: the keys that may be missing besides the optional
// fields, and the value a record starts from before its keys are read.
struct ConversationKeys {
    // The names must match the field names exactly, because they are compared with the stringized
    // field; a misspelt entry would leave its field required.
    static constexpr bool mayBeMissing(std::string_view key) {
        return listed({"extShared", "updated", "historyDone", "backlogPending", "threads", "unreadable"},
                      key);
    }
    static SlackCatchUpConversation start() {
        SlackCatchUpConversation v;
        // A conversation without a known update time thus sorts behind the dated ones of its group
        // in conversationsToRead, which puts the newest first.
        v.updated = Timestamp{kDistantPast};
        return v;
    }
};
struct WorkKeys {
    static constexpr bool mayBeMissing(std::string_view key) {
        return listed({"directsListed", "channelsListed", "conversations"}, key);
    }
    static SlackCatchUpWork start() { return {}; }
};

// Wrapping the record lets a plain default construction begin from Keys::start() instead of the
// record's own defaults.
template <class R, class Keys> struct Reading { R value = Keys::start(); };

// A key that may be missing also takes its starting value when it is null.
template <class T> bool readCatchUpField(JsonReader& r, T& v, DecodeContext& c, bool mayBeMissing) {
    // The null is consumed and v is not touched, so it keeps what Keys::start() gave it. Optional
    // fields go to codec::readField, null or not.
    if (mayBeMissing && !codec::IsOptional<T> && r.peek() == JsonReader::Kind::Null)
        return r.readNull(c);
    return codec::readField(r, v, c);
}

template <class R, class Keys, std::size_t N>
bool readCatchUpRecord(JsonReader& r, R& v, DecodeContext& c,
                       const codec::FieldDesc<Reading<R, Keys>> (&fields)[N], const codec::KeyIndex& index) {
    // Decoding fills this separate value, so a failure halfway through leaves v as it was.
    Reading<R, Keys> reading;
    if (!codec::readRecord(r, reading, c, fields, index, DecodePolicy::Strict))
        return false;
    v = std::move(reading.value);
    return true;
}

} // namespace

// Describes one field: key, key length, whether it may be missing, and its reader. sizeof counts
// the terminating zero, hence the minus one: "id" gives 3 - 1 = 2. Self and Keys must be aliases
// in scope where this expands.
#define BRX_CATCHUP_DESC(Type, name)                                                                         \
    {#name, qsizetype(sizeof(#name) - 1), codec::IsOptional<Type> || Keys::mayBeMissing(#name),              \
     [](JsonReader& r, Reading<Self, Keys>& v, DecodeContext& c) {                                           \
         return readCatchUpField(r, v.value.name, c, Keys::mayBeMissing(#name));                             \
     }},

// One field list drives equality, hashing, writing and reading, so a field added to the list
// enters all four. The field table and key index are static and are built once per record type,
// not on each read.
#define BRX_CATCHUP_RECORD_IMPL(T, LIST, KEYS)                                                               \
    bool operator==(const T& a, const T& b) {                                                                \
        return true LIST(BRX_EQUAL_FIELD);                                                                   \
    }                                                                                                        \
    void hashInto(Hasher& h, const T& v) {                                                                   \
        LIST(BRX_HASH_FIELD)                                                                                 \
    }                                                                                                        \
    void jsonWrite(JsonWriter& w, const T& v) {                                                              \
        w.beginObject();                                                                                     \
        LIST(BRX_WRITE_FIELD)                                                                                \
        w.endObject();                                                                                       \
    }                                                                                                        \
    bool jsonRead(JsonReader& r, T& v, DecodeContext& c) {                                                   \
        using Self = T;                                                                                      \
        using Keys = KEYS;                                                                                   \
        static constexpr codec::FieldDesc<Reading<Self, Keys>> fields[] = {LIST(BRX_CATCHUP_DESC)};          \
        static const codec::KeyIndex index(fields);                                                          \
        return readCatchUpRecord(r, v, c, fields, index);                                                    \
    }

BRX_RECORD_IMPL(SlackCatchUpThread, BRX_SLACKCATCHUPTHREAD_FIELDS)
BRX_CATCHUP_RECORD_IMPL(SlackCatchUpConversation, BRX_SLACKCATCHUPCONVERSATION_FIELDS, ConversationKeys)
BRX_CATCHUP_RECORD_IMPL(SlackCatchUpWork, BRX_SLACKCATCHUPWORK_FIELDS, WorkKeys)

std::optional<std::size_t> SlackCatchUpConversation::nextThread() const {
    // Waiting threads come first wherever they stand: for done, open, waiting the result is 2,
    // then 1 once that one is done, then none. The index suits applyThreadPage and survives
    // noteThread, which only appends.
    for (std::size_t i = 0; i < threads.size(); ++i)
        if (threads[i].waiting && !threads[i].done)
            return i;
    for (std::size_t i = 0; i < threads.size(); ++i)
        if (!threads[i].done)
            return i;
    return std::nullopt;
}

// Keeps one entry per ts. The waiting flag is only ever raised here, so a later note with false
// does not clear it, and a thread already done stays done until reopen.
void SlackCatchUpConversation::noteThread(const QString& ts, bool waiting) {
    for (SlackCatchUpThread& t : threads)
        if (t.ts == ts) {
            if (waiting)
                t.waiting = true;
            return;
        }
    threads.push_back(SlackCatchUpThread{ts, std::nullopt, false, waiting, std::nullopt});
}

// Makes the conversation unread again: historyDone is false afterwards on every path through
// reopenHistory, and clearing unreadable brings it back into conversationsToRead.
void SlackCatchUpConversation::reopen(Timestamp from) {
    unreadable = false;
    // Only finished threads restart, bounded by `from`; an unfinished one keeps its cursor and its
    // own bound, so its paging goes on where it stood.
    for (SlackCatchUpThread& t : threads)
        if (t.done) {
            t.done = false;
            t.cursor.reset();
            t.after = from;
        }
    reopenHistory(from);
}

void SlackCatchUpConversation::reopenHistory(Timestamp from) {
    // Once headOldest is set, the position belongs to the pass it bounds. That pass starts over
    // with its bound unchanged and `from` unused. Testing this first also keeps a repeated call
    // from overwriting the saved backlog position with this pass's own.
    if (headOldest) {
        cursor.reset();
        latest.reset();
        historyDone = false;
        return;
    }
    // No position and not done means there is nothing to wind back, so headOldest stays unset.
    if (!historyDone && !cursor && !latest)
        return;
    // The interrupted position must be copied before the resets below, or it would be lost. With a
    // cursor c1 and the history not done, c1 moves to backlogCursor, backlogPending becomes true,
    // and the history restarts with headOldest at `from`. A finished history with neither cursor
    // nor latest saves no backlog.
    if (cursor || latest) {
        backlogCursor = cursor;
        backlogLatest = latest;
        backlogPending = true;
    }
    cursor.reset();
    latest.reset();
    historyDone = false;
    headOldest = from;
}

void SlackCatchUpConversation::applyThreadPage(std::size_t index, const std::optional<QString>& nextCursor,
                                               bool hasMore) {
    // An index past the end is ignored.
    if (index >= threads.size())
        return;
    SlackCatchUpThread& t = threads[index];
    if (!hasMore) {
        t.done = true;
        t.cursor.reset();
    } else if (nextCursor && nextCursor != t.cursor) {
        // Reached only with a cursor that is new. If more is announced but the cursor is absent or
        // repeated, the thread is neither advanced nor marked done.
        t.cursor = nextCursor;
    }
}

bool SlackCatchUpConversation::isRead() const {
    // With no threads, all_of is true and the history alone decides.
    return historyDone && std::ranges::all_of(threads, &SlackCatchUpThread::done);
}

// Having conversations listed or threads noted does not count as a start; some listing, history or
// thread must have a position or be finished.
bool SlackCatchUpWork::hasStarted() const {
    if (directsListed || channelsListed || directCursor || channelCursor)
        return true;
    return std::ranges::any_of(conversations, [](const SlackCatchUpConversation& c) {
        return c.cursor || c.latest || c.historyDone || c.headOldest ||
               std::ranges::any_of(c.threads, [](const SlackCatchUpThread& t) { return t.done || t.cursor; });
    });
}

bool SlackCatchUpWork::isComplete() const {
    // An unreadable conversation counts as settled, so it cannot hold up completion. With no
    // conversations, the two finished listings are enough.
    return directsListed && channelsListed &&
           std::ranges::all_of(conversations,
                               [](const SlackCatchUpConversation& c) { return c.unreadable || c.isRead(); });
}

TextList SlackCatchUpWork::conversationsToRead() const {
    // Pointers are sorted to avoid copying whole conversations; they stay valid because nothing
    // here changes the vector.
    std::vector<const SlackCatchUpConversation*> left;
    for (const SlackCatchUpConversation& c : conversations)
        if (!c.unreadable && !c.isRead())
            left.push_back(&c);
    // Stable: equal ones keep the order in which they were listed.
    std::ranges::stable_sort(left, [](const SlackCatchUpConversation* a, const SlackCatchUpConversation* b) {
        // Direct conversations come before the others, then the later update wins: a direct one
        // updated at 5, a channel at 9 and a direct one at 8 come out as 8, 5, 9.
        if (a->isDirect != b->isDirect)
            return a->isDirect;
        return a->updated > b->updated;
    });
    TextList ids;
    ids.reserve(left.size());
    for (const SlackCatchUpConversation* c : left)
        ids.push_back(c->id);
    return ids;
}

// The pointer leads into the conversations vector, so adding or removing conversations can
// invalidate it. An unknown id gives null.
SlackCatchUpConversation* SlackCatchUpWork::conversation(const QString& id) {
    const auto it = std::ranges::find(conversations, id, &SlackCatchUpConversation::id);
    return it == conversations.end() ? nullptr : &*it;
}

// The caller picks the listing by passing its cursor and flag, both updated in place. True means
// there is a new position to fetch from. False means either finished, with listed set, or no
// usable next cursor, with listed unchanged: at cursor a, a page naming b gives true, and a second
// page naming b gives false.
bool SlackCatchUpWork::applyListingPage(const std::optional<QString>& nextCursor, bool hasMore,
                                        std::optional<QString>& cursor, bool& listed) {
    if (!hasMore) {
        cursor.reset();
        listed = true;
        return false;
    }
    if (nextCursor && nextCursor != cursor) {
        cursor = nextCursor;
        return true;
    }
    return false;
}

} // namespace brx

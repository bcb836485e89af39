/*
 * Turns the catch-up progress records into JSON and back, and compares and hashes them, all driven
 * by the field lists in the header. Conversation and work are read through a Reading wrapper that
 * supplies starting values: jsonRead calls readCatchUpRecord, which has codec::readRecord go
 * through the keys, and their fields are read by readCatchUpField. ConversationKeys and WorkKeys
 * say which keys may be absent.
 */
#include "slack/SlackCatchUpWork.h"

#include "foundation/CodecImpl.h"

#include <string_view>

namespace brx {

namespace {

// The earliest date the platform's calendar names (year 1), in seconds since 2001.
constexpr double kDistantPast = -63114076800.0;

constexpr bool listed(std::initializer_list<std::string_view> keys, std::string_view key) {
    for (std::string_view k : keys)
        if (k == key)
            return true;
    return false;
}

// How each record reads: the keys that may be missing besides the optional
// fields, and the value a record starts from before its keys are read.
struct ConversationKeys {
    static constexpr bool mayBeMissing(std::string_view key) {
        // `id` and `isDirect` stay out of this list and are therefore required. A new non-optional
        // field left out becomes required too, and works saved before it would no longer read.
        return listed({"extShared", "updated", "historyDone", "backlogPending", "threads", "unreadable"},
                      key);
    }
    static SlackCatchUpConversation start() {
        SlackCatchUpConversation v;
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

// The starting value is set by the member initializer, so a key that never comes up leaves it in
// place.
template <class R, class Keys> struct Reading { R value = Keys::start(); };

// A key that may be missing also takes its starting value when it is null.
template <class T> bool readCatchUpField(JsonReader& r, T& v, DecodeContext& c, bool mayBeMissing) {
    // Optional fields are left to codec::readField, null included. For the others null is consumed
    // here and `v` keeps its starting value.
    if (mayBeMissing && !codec::IsOptional<T> && r.peek() == JsonReader::Kind::Null)
        return r.readNull(c);
    return codec::readField(r, v, c);
}

template <class R, class Keys, std::size_t N>
bool readCatchUpRecord(JsonReader& r, R& v, DecodeContext& c,
                       const codec::FieldDesc<Reading<R, Keys>> (&fields)[N], const codec::KeyIndex& index) {
    // Fields are read into a local record and moved out only on success, so a failed read leaves
    // `v` as it was.
    Reading<R, Keys> reading;
    if (!codec::readRecord(r, reading, c, fields, index, DecodePolicy::Strict))
        return false;
    v = std::move(reading.value);
    return true;
}

} // namespace

// Expects `Self` and `Keys` to be declared where it expands. The length leaves out the terminating
// zero: `since` has size 6 and length 5.
#define BRX_CATCHUP_DESC(Type, name)                                                                         \
    {#name, qsizetype(sizeof(#name) - 1), codec::IsOptional<Type> || Keys::mayBeMissing(#name),              \
     [](JsonReader& r, Reading<Self, Keys>& v, DecodeContext& c) {                                           \
         return readCatchUpField(r, v.value.name, c, Keys::mayBeMissing(#name));                             \
     }},

// One field added to a header list reaches all four functions. The key index is built on the first
// read and reused afterwards.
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

// Threads use the plain macro, as they have no lenient keys beyond their optional fields.
BRX_RECORD_IMPL(SlackCatchUpThread, BRX_SLACKCATCHUPTHREAD_FIELDS)
BRX_CATCHUP_RECORD_IMPL(SlackCatchUpConversation, BRX_SLACKCATCHUPCONVERSATION_FIELDS, ConversationKeys)
BRX_CATCHUP_RECORD_IMPL(SlackCatchUpWork, BRX_SLACKCATCHUPWORK_FIELDS, WorkKeys)

} // namespace brx

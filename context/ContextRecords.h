#pragma once

// The records of the context index and of the live sources: one item with
// its texts, people and relations, the people taking part in it, and one hit
// of an index search. Plain values, compared and hashed field by field.

#include "foundation/Codec.h"
#include "foundation/Enum.h"
#include "foundation/Timestamp.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace brx {

// Someone taking part in an item. `email` is the address as the source gave
// it; `identities` are further identity keys ("slack:T:U"). `verified` says
// the address is known to be this person's: the mail passed its
// Authentication-Results check, or the user has written to it. Only a
// verified address may take over a person the index knows by name alone.
struct ContextParticipant {
#define BRX_CONTEXTPARTICIPANT_FIELDS(F)                                                                 \
    F(std::optional<QString>, name)                                                                      \
    F(std::optional<QString>, email)                                                                     \
    F(TextList, identities)                                                                              \
    F(bool, verified)
    BRX_FIELDS(BRX_CONTEXTPARTICIPANT_FIELDS)
};
BRX_RECORD(ContextParticipant)

struct ContextItem {
    // Where an item comes from. The order is fixed: the index stores a
    // source as its position plus one and selects sources by the bit of
    // that number.
    enum class Source { gmail, calendar, slack, meeting, granola, card, drive, github, linear, hubspot, salesforce, connector };

    // Which of title (1), gist (2) and keywords (4) Brenvix wrote itself.
    struct Texts {
        static constexpr std::int64_t title = 1;
        static constexpr std::int64_t gist = 2;
        static constexpr std::int64_t keywords = 4;
#define BRX_CONTEXTITEMTEXTS_FIELDS(F) F(std::int64_t, rawValue)
        BRX_FIELDS(BRX_CONTEXTITEMTEXTS_FIELDS)
        bool contains(std::int64_t bits) const { return (rawValue & bits) == bits; }
    };

    // A link from this item to another by the other's key (which need not
    // be indexed yet).
    struct Relation {
        enum class Kind { sameThread, sameSeries, recapOf };
#define BRX_CONTEXTITEMRELATION_FIELDS(F) F(ContextItem::Relation::Kind, kind) F(QString, key)
        BRX_FIELDS(BRX_CONTEXTITEMRELATION_FIELDS)
    };

#define BRX_CONTEXTITEM_FIELDS(F)                                                                        \
    F(QString, key)                                                                                      \
    F(ContextItem::Source, source)                                                                                    \
    F(QString, ref)                                                                                      \
    F(Timestamp, at)                                                                                     \
    F(std::optional<Timestamp>, end)                                                                     \
    F(QString, title)                                                                                    \
    F(QString, gist)                                                                                     \
    F(TextList, keywords)                                                                                \
    F(std::vector<ContextParticipant>, participants)                                                     \
    F(bool, replacesParticipants)                                                                        \
    F(ContextItem::Texts, brenvixWrote)                                                                               \
    F(std::optional<QString>, series)                                                                    \
    F(std::vector<ContextItem::Relation>, relations)                                                                  \
    F(bool, keepsLatest)
    BRX_FIELDS(BRX_CONTEXTITEM_FIELDS)
};
BRX_ENUM(ContextItem::Source, "gmail", "calendar", "slack", "meeting", "granola", "card", "drive", "github", "linear",
         "hubspot", "salesforce", "connector")
BRX_ENUM(ContextItem::Relation::Kind, "sameThread", "sameSeries", "recapOf")
BRX_RECORD(ContextItem::Texts)
BRX_RECORD(ContextItem::Relation)
BRX_RECORD(ContextItem)

// One row of an index search; `score` is 0 for a lookup by key.
struct ContextHit {
#define BRX_CONTEXTHIT_FIELDS(F)                                                                         \
    F(QString, key)                                                                                      \
    F(ContextItem::Source, source)                                                                       \
    F(Timestamp, at)                                                                                     \
    F(std::optional<Timestamp>, end)                                                                     \
    F(QString, title)                                                                                    \
    F(QString, gist)                                                                                     \
    F(TextList, people)                                                                                  \
    F(QString, ref)                                                                                      \
    F(double, score)
    BRX_FIELDS(BRX_CONTEXTHIT_FIELDS)
};
BRX_RECORD(ContextHit)

namespace context {

// Every source, in their fixed order.
inline constexpr std::size_t kSourceCount = 12;

// The number the index stores for a source (gmail 1 … connector 12), and
// the source stored under a number (none outside 1 to 12).
std::int64_t storedNumber(ContextItem::Source source);
std::optional<ContextItem::Source> sourceFromStored(std::int64_t number);
// The source's bit in a mask of sources: 1 shifted left by its stored
// number.
std::uint64_t sourceMaskBit(ContextItem::Source source);

// Whether the index keeps only where, when and who of the source's items,
// plus the texts Brenvix wrote itself: Slack and the meeting-notes service.
bool keepsOnlyMetadata(ContextItem::Source source);

// An item's ref text from named values: the present ones as one compact
// JSON object, keys sorted, a slash inside a text escaped ("\/"); "{}"
// when nothing can be written.
QString contextRefText(const TextMap<std::optional<QString>>& fields);
// The values of a ref text when it is a JSON object of texts only (either
// form of the slash); empty otherwise.
TextMap<QString> contextRefFields(QStringView ref);

} // namespace context
} // namespace brx

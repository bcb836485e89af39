#pragma once

// What a search of the user's context asks for: a text, optionally the
// person, company, deal or meeting it is about, the sources wanted, a time
// window and how many results. The two tests sources use to match their
// items against it live here too.

#include "context/ContextEntities.h"
#include "context/ContextRecords.h"
#include "foundation/Codec.h"
#include "foundation/Enum.h"
#include "foundation/Timestamp.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace brx {

struct ContextQuery {
    // The person, company, deal or meeting a search is about.
    struct Scope {
        enum class Kind { person, company, deal, meeting };
#define BRX_CONTEXTQUERYSCOPE_FIELDS(F)                                                                      \
    F(ContextQuery::Scope::Kind, kind)                                                                       \
    F(std::optional<QString>, name)                                                                          \
    F(std::optional<std::int64_t>, entity)                                                                   \
    F(TextList, emails)                                                                                      \
    F(TextList, domains)                                                                                     \
    F(TextList, identities)
        BRX_FIELDS(BRX_CONTEXTQUERYSCOPE_FIELDS)

        // The scope of typed text no entity was found for: an address, a
        // domain (for a company), a key, or else a name.
        static Scope forText(const QString& text, Kind kind);
        // The scope of a person: their addresses and other keys. A company
        // or deal also needs its neighbourhood (none when it could not be
        // read): the addresses of its first 10 people, its own domains and
        // one domain of each company linked with it.
        static Scope forEntity(const ContextEntity& entity, const std::optional<ContextNeighbours>& neighbours);

        // Whether any of the participants falls inside the scope: an address
        // among its addresses or at one of its domains (letter case aside),
        // one of its identity keys, or, only when the scope has neither
        // addresses nor domains, its name (letter case aside).
        bool matches(const std::vector<ContextParticipant>& participants) const;
    };

    // What the user or agent asked for, as typed.
    QString text;
    std::optional<Scope> scope;
    // Empty: every source.
    std::set<ContextItem::Source> sources;
    // Only items at or after `after` and before `before`.
    std::optional<Timestamp> after;
    std::optional<Timestamp> before;
    // How many results are wanted.
    int limit = 10;

    friend bool operator==(const ContextQuery&, const ContextQuery&) = default;

    // Whether the text, lower-cased, holds every search term of the query's
    // text; true when the query has none.
    bool matchesText(QStringView text) const;
};
BRX_ENUM(ContextQuery::Scope::Kind, "person", "company", "deal", "meeting")
BRX_RECORD(ContextQuery::Scope)

void hashInto(Hasher& h, const ContextQuery& query);

} // namespace brx

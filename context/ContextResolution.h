#pragma once

// What a typed name stands for among the entities of the context graph,
// and the scope a search about someone gets: the addresses, domains and
// keys an item must involve to be about that person, company or deal.

#include "context/ContextEntities.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

struct ContextResolution {
    enum class Case { found, ambiguous, unknown };
    Case kind = Case::unknown;
    // found: the one entity; ambiguous: the candidates, best first.
    std::vector<ContextEntity> entities;

    static ContextResolution found(ContextEntity entity) { return {Case::found, {std::move(entity)}}; }
    static ContextResolution ambiguous(std::vector<ContextEntity> entities) {
        return {Case::ambiguous, std::move(entities)};
    }
    static ContextResolution unknown() { return {}; }
    friend bool operator==(const ContextResolution&, const ContextResolution&) = default;
};

// Still missing: the rest of a query of the federated search (its text,
// sources, window and limit) comes with that search; its scope is here.
struct ContextQuery {
    struct Scope {
        enum class Kind { person, company, deal, meeting };
        Kind kind = Kind::person;
        std::optional<QString> name;
        std::optional<std::int64_t> entity;
        std::vector<QString> emails;
        std::vector<QString> domains;
        std::vector<QString> identities;
        friend bool operator==(const Scope&, const Scope&) = default;

        // The scope of typed text no entity was found for: an address, a
        // domain (for a company), a key, or else a name.
        static Scope forText(const QString& text, Kind kind);
        // The scope of a person: their addresses and other keys. A company
        // or deal also needs its neighbourhood (none when it could not be
        // read): the addresses of its first 10 people, its own domains and
        // one domain of each company linked with it.
        static Scope forEntity(const ContextEntity& entity, const std::optional<ContextNeighbours>& neighbours);
    };
};

namespace context {

// At most this many ambiguous candidates are kept.
inline constexpr std::size_t kMaxAmbiguous = 6;
// How many candidates a resolution looks at.
inline constexpr int kResolutionCandidates = 8;

// The decision over the candidates of a trimmed text, best first: a text
// that stands for keys resolves only to a holder of one of them; a name to
// the one equal name, else the one word it begins, else the one candidate;
// several give the first six.
ContextResolution resolveAmong(const QString& trimmed, const std::vector<ContextEntity>& candidates);

} // namespace context
} // namespace brx

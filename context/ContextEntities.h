#pragma once

// The entities of the context graph (people, companies, deals), the
// neighbourhood of one entity, and the scope that ties a search of the index
// to one entity. Plain values with equality and hashing.

#include "context/ContextRecords.h"

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace brx {

struct ContextEntity {
    // The numbers the graph stores for a kind are its positions: 0, 1, 2.
    enum class Kind { person, company, deal };

#define BRX_CONTEXTENTITY_FIELDS(F)                                                                      \
    F(std::int64_t, id)                                                                                  \
    F(ContextEntity::Kind, kind)                                                                                        \
    F(QString, name)                                                                                     \
    F(TextList, identities)                                                                              \
    F(std::int64_t, itemCount)                                                                           \
    F(std::optional<Timestamp>, lastAt)
    BRX_FIELDS(BRX_CONTEXTENTITY_FIELDS)

    // Every "email:" identity without its scheme, in the identities' order.
    std::vector<QString> emails() const;
    // The first "domain:" identity without its scheme, or none.
    std::optional<QString> domain() const;
};
BRX_ENUM(ContextEntity::Kind, "person", "company", "deal")
BRX_RECORD(ContextEntity)

// One entity with the companies, people and deals linked with it, and its
// latest linked item of each source.
struct ContextNeighbours {
#define BRX_CONTEXTNEIGHBOURS_FIELDS(F)                                                                  \
    F(ContextEntity, entity)                                                                             \
    F(std::vector<ContextEntity>, companies)                                                             \
    F(std::vector<ContextEntity>, people)                                                                \
    F(std::vector<ContextEntity>, deals)                                                                 \
    F(std::vector<ContextHit>, lastBySource)
    BRX_FIELDS(BRX_CONTEXTNEIGHBOURS_FIELDS)
};
BRX_RECORD(ContextNeighbours)

// What a search of the index is about, and whether it keeps only the items
// linked to that entity or ranks them first.
struct ContextScope {
    struct Target {
        // In this order; the payload is `entity` for the first case, `text`
        // for the others.
        enum class Case { entity, email, domain, key, name };
        Case kind = Case::entity;
        std::int64_t entity = 0;
        QString text;

        static Target forEntity(std::int64_t id) { return {Case::entity, id, {}}; }
        static Target forEmail(QString address) { return {Case::email, 0, std::move(address)}; }
        static Target forDomain(QString domain) { return {Case::domain, 0, std::move(domain)}; }
        static Target forKey(QString key) { return {Case::key, 0, std::move(key)}; }
        // For tests: the program's searches resolve a name to its entity
        // first.
        static Target forName(QString name) { return {Case::name, 0, std::move(name)}; }
    };
    enum class Mode { restrict, prefer };

    Target target;
    Mode mode = Mode::restrict;
};
bool operator==(const ContextScope::Target& a, const ContextScope::Target& b);
bool operator==(const ContextScope& a, const ContextScope& b);
void hashInto(Hasher& h, const ContextScope::Target& v);
void hashInto(Hasher& h, const ContextScope& v);

namespace context {

// The kind stored under a number; none but for 0, 1 and 2.
std::optional<ContextEntity::Kind> entityKindFromRaw(std::int64_t raw);
inline std::int64_t rawValue(ContextEntity::Kind kind) { return std::int64_t(kind); }

} // namespace context
} // namespace brx

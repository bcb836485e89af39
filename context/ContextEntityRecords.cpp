/*
 * Turns rows of the entity, identity, link and item tables into entities and hits. The widest read
 * is neighbourhood: it loads the entity through entityRecord, lets its kind decide which links
 * linkedEntities follows and which way, then reads one item per source through hitFromRow. For the
 * ids it keeps, linkedEntities goes back to entityRecord. No state is held between calls.
 */
#include "context/ContextEntityRecords.h"

#include "context/ContextGraph.h"

#include <QStringList>
#include <algorithm>
#include <sqlite3.h>

namespace brx::context {

namespace {

// Only the first this many linked entities are loaded: each costs three
// small queries.
constexpr std::size_t kLinkedLimit = 100;

} // namespace

// Columns are read by position, with column 0, the id, skipped, so a SELECT in another order fills
// the wrong fields. An `at` without a value becomes Unix second 0, whereas an `until` without one
// leaves `end` unset.
ContextHit hitFromRow(sqlite3_stmt* row, double score) {
    ContextHit hit;
    hit.key = ContextDatabase::text(row, 1);
    hit.source = sourceFromStored(ContextDatabase::integer(row, 2)).value_or(ContextItem::Source::connector);
    hit.at = Timestamp::fromUnixSeconds(ContextDatabase::real(row, 3).value_or(0));
    if (const std::optional<double> until = ContextDatabase::real(row, 4)) hit.end = Timestamp::fromUnixSeconds(*until);
    hit.title = ContextDatabase::text(row, 5);
    hit.gist = ContextDatabase::text(row, 6);
    for (const QString& line : ContextDatabase::text(row, 7).split(u'\n', Qt::SkipEmptyParts))
        hit.people.push_back(line);
    hit.ref = ContextDatabase::text(row, 8);
    hit.score = score;
    return hit;
}

std::optional<ContextEntity> entityRecord(ContextDatabase& db, std::int64_t id, bool withCounts) {
    std::optional<ContextEntity> entity;
    db.rows("SELECT id, kind, name FROM entity WHERE id = ?1", {qint64(id)}, [&](sqlite3_stmt* s) {
        if (entity) return;
        entity = ContextEntity{};
        entity->id = ContextDatabase::integer(s, 0);
        // 1 is a company and 2 a deal; any other number reads as a person.
        const qint64 kind = ContextDatabase::integer(s, 1);
        entity->kind = kind == 1 ? ContextEntity::Kind::company
                                 : kind == 2 ? ContextEntity::Kind::deal : ContextEntity::Kind::person;
        entity->name = ContextDatabase::text(s, 2);
        entity->itemCount = 0;
    });
    if (!entity) return std::nullopt;
    db.rows("SELECT key FROM identity WHERE entity = ?1 ORDER BY key", {qint64(id)},
            [&](sqlite3_stmt* s) { entity->identities.push_back(ContextDatabase::text(s, 0)); });
    if (withCounts) {
        // The IN list counts an item once however many links lead to it. Without items max(at) is
        // NULL, so `lastAt` stays unset.
        const std::string sql = "SELECT count(*), max(at) FROM item WHERE id IN (" + entityItemsQuery(entity->kind, 1) + ")";
        db.rows(sql.c_str(), {qint64(id)}, [&](sqlite3_stmt* s) {
            entity->itemCount = ContextDatabase::integer(s, 0);
            if (const std::optional<double> last = ContextDatabase::real(s, 1))
                entity->lastAt = Timestamp::fromUnixSeconds(*last);
        });
    }
    return entity;
}

std::vector<ContextEntity> linkedEntities(ContextDatabase& db, std::int64_t id, ContextLinkKind kind,
                                          LinkDirection direction) {
    std::vector<qint64> ids;
    db.rows(direction == LinkDirection::outgoing ? "SELECT dst FROM link WHERE src = ?1 AND kind = ?2"
                                                 : "SELECT src FROM link WHERE dst = ?1 AND kind = ?2",
            {qint64(id), qint64(kind)}, [&](sqlite3_stmt* s) { ids.push_back(ContextDatabase::integer(s, 0)); });
    // The cut comes before the sort, so the order by item count holds only among the ids kept: of
    // 130 links the last 30 found are not loaded, even if one of them has the most items.
    if (ids.size() > kLinkedLimit) ids.resize(kLinkedLimit);
    std::vector<ContextEntity> out;
    for (const qint64 linked : ids)
        if (std::optional<ContextEntity> entity = entityRecord(db, linked, true)) out.push_back(std::move(*entity));
    std::stable_sort(out.begin(), out.end(),
                     [](const ContextEntity& a, const ContextEntity& b) { return a.itemCount > b.itemCount; });
    return out;
}

std::optional<ContextNeighbours> neighbourhood(ContextDatabase& db, std::int64_t id) {
    std::optional<ContextEntity> entity = entityRecord(db, id, true);
    if (!entity) return std::nullopt;
    ContextNeighbours out;
    out.entity = *entity;
    using L = ContextLinkKind;
    constexpr LinkDirection from = LinkDirection::outgoing, to = LinkDirection::incoming;
    // worksAt runs from person to company, dealCompany from deal to company and dealPerson from
    // deal to person. A deal thus follows its links outward, a company inward, and a person one
    // each way.
    switch (entity->kind) {
    case ContextEntity::Kind::person:
        out.companies = linkedEntities(db, id, L::worksAt, from);
        out.deals = linkedEntities(db, id, L::dealPerson, to);
        break;
    case ContextEntity::Kind::company:
        out.people = linkedEntities(db, id, L::worksAt, to);
        out.deals = linkedEntities(db, id, L::dealCompany, to);
        break;
    case ContextEntity::Kind::deal:
        out.companies = linkedEntities(db, id, L::dealCompany, from);
        out.people = linkedEntities(db, id, L::dealPerson, from);
        break;
    }
    // With a single max() SQLite takes the bare columns from the row holding the maximum, so each
    // group gives one source's latest item and not a mix of rows. max(at) stands in column 3,
    // where hitFromRow reads `at`.
    const std::string sql = "SELECT id, key, source, max(at), until, title, gist, people, ref FROM item WHERE id IN (" +
                            entityItemsQuery(entity->kind, 1) + ") GROUP BY source";
    db.rows(sql.c_str(), {qint64(id)}, [&](sqlite3_stmt* s) { out.lastBySource.push_back(hitFromRow(s, 0)); });
    std::stable_sort(out.lastBySource.begin(), out.lastBySource.end(),
                     [](const ContextHit& a, const ContextHit& b) { return b.at < a.at; });
    return out;
}

} // namespace brx::context

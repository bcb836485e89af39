/*
 * Finds who holds an identity key, creates and merges entities, and links them to each other and
 * to items. StoredGraph answers from its GraphMemory where it can and otherwise reads the tables;
 * its writes reach the tables first and then adjust the memory, except that a merge empties the
 * memory beforehand. In companyOf these steps meet: look up the keys, reuse, merge or create a
 * company, then attach the keys nobody held. The free functions know nothing of a caller's memory.
 */
#include "context/ContextGraph.h"

#include "context/ContextKeys.h"

#include "model/records/Person.h"

#include <algorithm>
#include <sqlite3.h>

namespace brx::context {

namespace {

using Value = ContextDatabase::Value;

// The LEFT JOIN still gives the owner when its entity row is gone; kind and name are then NULL.
constexpr const char* kOwner = "SELECT i.entity, e.kind, e.name FROM identity i LEFT JOIN entity e ON e.id = i.entity\n"
                               "WHERE i.key = ?1";
constexpr const char* kEntity = "SELECT kind, name FROM entity WHERE id = ?1";
constexpr const char* kName = "SELECT name FROM entity WHERE id = ?1";
constexpr const char* kCreate = "INSERT INTO entity(kind, name) VALUES (?1, ?2)";
constexpr const char* kAttach = "INSERT OR IGNORE INTO identity(key, entity) VALUES (?1, ?2)";
constexpr const char* kLink = "INSERT OR IGNORE INTO link(src, dst, kind) VALUES (?1, ?2, ?3)";

std::optional<QString> nameOf(ContextDatabase& db, std::int64_t id) {
    std::optional<QString> name;
    db.rows(kName, {qint64(id)}, [&](sqlite3_stmt* s) {
        if (!name) name = ContextDatabase::text(s, 0);
    });
    return name;
}

std::int64_t create(ContextDatabase& db, ContextEntity::Kind kind, const QString& name) {
    db.run(kCreate, {qint64(rawValue(kind)), name});
    // Must follow the insert directly: it gives the id of the connection's latest insert.
    return sqlite3_last_insert_rowid(db.handle());
}

// Drops the entity's "name:" keys when it holds any other key; gives the
// keys dropped.
std::vector<QString> dropWeak(ContextDatabase& db, std::int64_t id) {
    std::vector<QString> dropped;
    // ';' comes right after ':' in ASCII, so the range holds the keys that start with "name:",
    // such as "name:ann". An entity with nothing but such keys fails the EXISTS test and keeps
    // them, or no key would lead to it.
    db.rows("DELETE FROM identity WHERE entity = ?1 AND key >= 'name:' AND key < 'name;'\n"
            "AND EXISTS (SELECT 1 FROM identity WHERE entity = ?1 AND NOT (key >= 'name:' AND key < 'name;'))\n"
            "RETURNING key",
            {qint64(id)}, [&](sqlite3_stmt* s) { dropped.push_back(ContextDatabase::text(s, 0)); });
    return dropped;
}

} // namespace

std::string entityItemsQuery(ContextEntity::Kind kind, int n) {
    const std::string p = "?" + std::to_string(n);
    switch (kind) {
    case ContextEntity::Kind::person: return "SELECT dst FROM link WHERE src = " + p + " AND kind = 1";
    case ContextEntity::Kind::company:
        // Two paths: the company's people (kind 2) to their items (kind 1), and its deals (kind 6)
        // to theirs (kind 8). UNION drops repeats, so an item shared by two colleagues comes once.
        return "SELECT p.dst FROM link m JOIN link p ON p.src = m.src AND p.kind = 1\nWHERE m.dst = " + p +
               " AND m.kind = 2\nUNION SELECT d.dst FROM link c JOIN link d ON d.src = c.src AND d.kind = 8\n"
               "WHERE c.dst = " +
               p + " AND c.kind = 6";
    case ContextEntity::Kind::deal: return "SELECT dst FROM link WHERE src = " + p + " AND kind = 8";
    }
    return {};
}

void addItemLink(ContextDatabase& db, std::int64_t a, std::int64_t b, ContextLinkKind kind) {
    if (a == b) return;
    // Only recapOf keeps the order given. For other kinds 9 and 4 are stored as 4 → 9 whichever
    // way round they come, so a second insert meets the same row and is ignored.
    if (kind != ContextLinkKind::recapOf && a > b) std::swap(a, b);
    db.run(kLink, {qint64(a), qint64(b), qint64(kind)});
}

std::int64_t mergeEntities(ContextDatabase& db, const std::vector<std::int64_t>& ids,
                           std::optional<std::int64_t> keeper) {
    if (!keeper) {
        if (ids.empty()) throw ContextDatabase::Failure(1, QStringLiteral("nothing to merge"));
        keeper = *std::min_element(ids.begin(), ids.end());
    }
    const qint64 k = *keeper;
    QString keeperName = nameOf(db, k).value_or(QString());
    // Leaves out repeats and the keeper, whose own row would otherwise be deleted below: ids 3, 7,
    // 7 with keeper 3 give just 7.
    std::vector<std::int64_t> others;
    for (const std::int64_t t : ids)
        if (t != k && std::find(others.begin(), others.end(), t) == others.end()) others.push_back(t);
    for (const qint64 t : others) {
        db.run("UPDATE identity SET entity = ?1 WHERE entity = ?2", {k, t});
        for (const qint64 kind : {1, 2, 6, 7, 8}) {
            // OR IGNORE leaves a row behind where the keeper already has that link, and the DELETE
            // then clears it. If 3 and 7 both link to item 20, 7's row cannot move to 3 and is
            // removed.
            db.run("UPDATE OR IGNORE link SET src = ?1 WHERE src = ?2 AND kind = ?3", {k, t, kind});
            db.run("DELETE FROM link WHERE src = ?2 AND kind = ?3", {k, t, kind});
            // These kinds end at an entity, so the merged one may also stand as `dst`. Kinds 1 and
            // 8 end at an item, whose id may equal an entity's and must not be changed.
            if (kind == 2 || kind == 6 || kind == 7) {
                db.run("UPDATE OR IGNORE link SET dst = ?1 WHERE dst = ?2 AND kind = ?3", {k, t, kind});
                db.run("DELETE FROM link WHERE dst = ?2 AND kind = ?3", {k, t, kind});
            }
        }
        db.run("UPDATE OR IGNORE pending SET src = ?1 WHERE src = ?2 AND kind = ?3", {k, t, qint64(8)});
        db.run("DELETE FROM pending WHERE src = ?2 AND kind = ?3", {k, t, qint64(8)});
        // Each name is compared with the best so far, and has to be read before its row is deleted
        // below.
        if (const std::optional<QString> otherName = nameOf(db, t); otherName && isBetterName(*otherName, keeperName)) {
            db.run("UPDATE entity SET name = ?2 WHERE id = ?1", {k, *otherName});
            keeperName = *otherName;
        }
        db.run("DELETE FROM entity WHERE id = ?1", {t});
    }
    // Has to wait until the keys have moved: a keeper known just by "name:ann" loses that key if a
    // merged entity brought one of another sort.
    dropWeak(db, k);
    return k;
}

std::optional<std::int64_t> companyEntity(ContextDatabase& db, const std::optional<QString>& domain,
                                          const std::optional<QString>& name, const std::vector<QString>& identities) {
    // This graph's memory ends with the call, and a graph the caller holds over the same tables
    // does not learn of a company made or merged here.
    StoredGraph graph(db);
    return graph.companyOf(domain, name, identities);
}

void GraphMemory::forget() {
    owners.clear();
    weakOwners.clear();
    entities.clear();
    withoutWeakKeys.clear();
    companies.clear();
    links.clear();
}

std::size_t GraphMemory::size() const {
    return std::size_t(owners.size() + weakOwners.size() + entities.size() + withoutWeakKeys.size() + companies.size() +
                       links.size());
}

// A missing row is remembered as an empty optional, so it is not queried again. The reference
// points into the hash and holds only until the next insert or forget().
const std::optional<StoredGraph::Entity>& StoredGraph::entity(std::int64_t id) {
    if (const auto known = memory_.entities.constFind(id); known != memory_.entities.cend()) return *known;
    std::optional<Entity> row;
    db_.rows(kEntity, {qint64(id)}, [&](sqlite3_stmt* s) {
        if (!row) row = Entity{entityKindFromRaw(ContextDatabase::integer(s, 0)), ContextDatabase::text(s, 1)};
    });
    return *memory_.entities.insert(id, std::move(row));
}

QHash<QString, std::optional<std::int64_t>>& StoredGraph::ownersOf(const QString& key) {
    return key.startsWith(u"name:") ? memory_.weakOwners : memory_.owners;
}

// In memory a key is unread, held by an entity, or known to be free. Storing the free state too
// spares the next query and lets attachKey fill in the owner.
std::optional<std::int64_t> StoredGraph::identityOwner(const QString& key) {
    QHash<QString, std::optional<std::int64_t>>& owners = ownersOf(key);
    if (const auto known = owners.constFind(key); known != owners.cend()) return *known;
    std::optional<std::int64_t> owner;
    db_.rows(kOwner, {key}, [&](sqlite3_stmt* s) {
        if (owner) return;
        owner = ContextDatabase::integer(s, 0);
        // The entity's row comes along: its kind and name are read next.
        memory_.entities.insert(*owner, sqlite3_column_type(s, 1) == SQLITE_NULL
                                     ? std::optional<Entity>()
                                     : std::optional(Entity{entityKindFromRaw(ContextDatabase::integer(s, 1)),
                                                            ContextDatabase::text(s, 2)}));
    });
    owners.insert(key, owner);
    return owner;
}

std::optional<ContextEntity::Kind> StoredGraph::entityKind(std::int64_t id) {
    const std::optional<Entity>& row = entity(id);
    return row ? row->kind : std::nullopt;
}

std::vector<std::int64_t> StoredGraph::peopleNamed(const QString& name) {
    std::vector<std::int64_t> ids;
    // Asks the table on each call. The EXISTS test leaves out people with only "name:" keys, and
    // NOCASE folds ASCII letters alone: "ANN" matches "Ann", but "É" does not match "é".
    db_.rows("SELECT id FROM entity WHERE kind = ?1 AND name = ?2 COLLATE NOCASE\n"
             "AND EXISTS (SELECT 1 FROM identity WHERE entity = entity.id AND NOT (key >= 'name:' AND key < 'name;'))",
             {qint64(0), name}, [&](sqlite3_stmt* s) { ids.push_back(ContextDatabase::integer(s, 0)); });
    return ids;
}

std::int64_t StoredGraph::create(ContextEntity::Kind kind, const QString& name) {
    const std::int64_t id = context::create(db_, kind, name);
    memory_.entities.insert(id, Entity{kind, name});
    // A new entity has no keys yet, so dropWeakKeys can skip it until attachKey gives it a weak
    // one.
    memory_.withoutWeakKeys.insert(id);
    return id;
}

std::int64_t StoredGraph::createPerson(const QString& name) { return create(ContextEntity::Kind::person, name); }

void StoredGraph::attachKey(const QString& key, std::int64_t id) {
    db_.run(kAttach, {key, qint64(id)});
    // A key already held keeps its entity; one not read may be held.
    QHash<QString, std::optional<std::int64_t>>& owners = ownersOf(key);
    const auto known = owners.find(key);
    if (known != owners.end() && !*known) *known = id;
    if (&owners == &memory_.weakOwners) memory_.withoutWeakKeys.remove(id);
}

void StoredGraph::dropWeakKeys(std::int64_t id) {
    if (memory_.withoutWeakKeys.contains(id)) return;
    // Removes all the weak keys or none. Those removed are then recorded as free, so identityOwner
    // need not ask the table about them.
    const std::vector<QString> dropped = dropWeak(db_, id);
    for (const QString& key : dropped)
        memory_.weakOwners.insert(key, std::nullopt);
    // Nothing dropped: it held none, or no other key to keep them.
    if (!dropped.empty()) memory_.withoutWeakKeys.insert(id);
}

QString StoredGraph::storedName(std::int64_t id) {
    const std::optional<Entity>& row = entity(id);
    return row ? row->name : QString();
}

void StoredGraph::rename(std::int64_t id, const QString& name) {
    db_.run("UPDATE entity SET name = ?2 WHERE id = ?1", {qint64(id), name});
    if (const auto known = memory_.entities.find(id); known != memory_.entities.end() && *known)
        (*known)->name = name;
}

std::int64_t StoredGraph::mergeEntities(const std::vector<std::int64_t>& ids, std::optional<std::int64_t> keeper) {
    // Keys, names, links and whole entities move: what was read no longer
    // holds.
    memory_.forget();
    return context::mergeEntities(db_, ids, keeper);
}

std::optional<std::int64_t> StoredGraph::companyEntity(const QString& domain, const QString& name) {
    if (const auto known = memory_.companies.constFind(domain); known != memory_.companies.cend()) return *known;
    // Without further identities there is just the domain's key. If it is free, companyOf creates
    // a company, say 12, and attaches the key; `owners` then gives 12 and the domain is
    // remembered. If a person holds the key, the ids differ and nothing is remembered.
    const std::optional<std::int64_t> id = companyOf(domain, name, {});
    // A company holding the domain's key is the one found for it next time.
    if (id && memory_.owners.value(domainIdentityKey(domain)) == id) memory_.companies.insert(domain, *id);
    return id;
}

std::optional<std::int64_t> StoredGraph::companyOf(const std::optional<QString>& domain,
                                                   const std::optional<QString>& name,
                                                   const std::vector<QString>& identities) {
    std::vector<QString> keys;
    if (domain) keys.push_back(domainIdentityKey(*domain));
    // Weak keys are left out, so sharing a name is not enough to find or merge companies.
    for (const QString& identity : identities)
        for (QString& key : identityKeys(identity))
            if (!key.startsWith(u"name:")) keys.push_back(std::move(key));
    if (keys.empty()) return std::nullopt;
    std::vector<QString> missing;
    std::vector<std::int64_t> found;
    // A free key goes to `missing` and a company's id to `found`, each once; a key held by a
    // person or deal goes to neither. With A free, B held by company 5 and C by 9, the two merge
    // into 5 and A is attached to it.
    for (const QString& key : keys) {
        const std::optional<std::int64_t> owner = identityOwner(key);
        if (!owner) {
            if (std::find(missing.begin(), missing.end(), key) == missing.end()) missing.push_back(key);
        } else if (entityKind(*owner) == ContextEntity::Kind::company &&
                   std::find(found.begin(), found.end(), *owner) == found.end()) {
            found.push_back(*owner);
        }
    }
    std::int64_t id = 0;
    if (found.size() == 1) {
        id = found.front();
    } else if (found.size() > 1) {
        id = mergeEntities(found, std::nullopt);
    } else {
        QString label;
        if (const std::optional<QString> cleaned = normalizedPersonName(name)) {
            label = *cleaned;
        } else if (domain) {
            const QString plain = domainIdentityKey(*domain).mid(7);
            // companyFromEmail works on an address, so the bare domain gets a made-up local part.
            const std::optional<Person> company = companyFromEmail(QStringLiteral("x@") + plain);
            label = company && !company->name.isEmpty() ? company->name : plain;
        } else {
            label = keys.front();
        }
        id = create(ContextEntity::Kind::company, label);
    }
    for (const QString& key : missing)
        attachKey(key, id);
    return id;
}

void StoredGraph::addLink(std::int64_t src, std::int64_t dst, ContextLinkKind kind) {
    const GraphMemory::Link link{src, dst, int(kind)};
    if (memory_.links.contains(link)) return;
    db_.run(kLink, {qint64(src), qint64(dst), qint64(kind)});
    // Recorded after the insert, so a write that throws does not leave the link remembered as
    // stored.
    memory_.links.insert(link);
}

} // namespace brx::context

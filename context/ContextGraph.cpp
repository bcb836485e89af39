#include "context/ContextGraph.h"

#include "context/ContextKeys.h"

#include "model/records/Person.h"

#include <algorithm>
#include <sqlite3.h>

namespace brx::context {

namespace {

using Value = ContextDatabase::Value;

constexpr const char* kOwner = "SELECT entity FROM identity WHERE key = ?1";
constexpr const char* kKind = "SELECT kind FROM entity WHERE id = ?1";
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
    return sqlite3_last_insert_rowid(db.handle());
}

void dropWeak(ContextDatabase& db, std::int64_t id) {
    db.run("DELETE FROM identity WHERE entity = ?1 AND key >= 'name:' AND key < 'name;'\n"
           "AND EXISTS (SELECT 1 FROM identity WHERE entity = ?1 AND NOT (key >= 'name:' AND key < 'name;'))",
           {qint64(id)});
}

} // namespace

std::string entityItemsQuery(ContextEntity::Kind kind, int n) {
    const std::string p = "?" + std::to_string(n);
    switch (kind) {
    case ContextEntity::Kind::person: return "SELECT dst FROM link WHERE src = " + p + " AND kind = 1";
    case ContextEntity::Kind::company:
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
    std::vector<std::int64_t> others;
    for (const std::int64_t t : ids)
        if (t != k && std::find(others.begin(), others.end(), t) == others.end()) others.push_back(t);
    for (const qint64 t : others) {
        db.run("UPDATE identity SET entity = ?1 WHERE entity = ?2", {k, t});
        for (const qint64 kind : {1, 2, 6, 7, 8}) {
            db.run("UPDATE OR IGNORE link SET src = ?1 WHERE src = ?2 AND kind = ?3", {k, t, kind});
            db.run("DELETE FROM link WHERE src = ?2 AND kind = ?3", {k, t, kind});
            if (kind == 2 || kind == 6 || kind == 7) {
                db.run("UPDATE OR IGNORE link SET dst = ?1 WHERE dst = ?2 AND kind = ?3", {k, t, kind});
                db.run("DELETE FROM link WHERE dst = ?2 AND kind = ?3", {k, t, kind});
            }
        }
        db.run("UPDATE OR IGNORE pending SET src = ?1 WHERE src = ?2 AND kind = ?3", {k, t, qint64(8)});
        db.run("DELETE FROM pending WHERE src = ?2 AND kind = ?3", {k, t, qint64(8)});
        if (const std::optional<QString> otherName = nameOf(db, t); otherName && isBetterName(*otherName, keeperName)) {
            db.run("UPDATE entity SET name = ?2 WHERE id = ?1", {k, *otherName});
            keeperName = *otherName;
        }
        db.run("DELETE FROM entity WHERE id = ?1", {t});
    }
    dropWeak(db, k);
    return k;
}

std::optional<std::int64_t> companyEntity(ContextDatabase& db, const std::optional<QString>& domain,
                                          const std::optional<QString>& name, const std::vector<QString>& identities) {
    std::vector<QString> keys;
    if (domain) keys.push_back(domainIdentityKey(*domain));
    for (const QString& identity : identities)
        for (QString& key : identityKeys(identity))
            if (!key.startsWith(u"name:")) keys.push_back(std::move(key));
    if (keys.empty()) return std::nullopt;
    std::vector<QString> missing;
    std::vector<std::int64_t> found;
    StoredGraph graph(db);
    for (const QString& key : keys) {
        const std::optional<std::int64_t> owner = graph.identityOwner(key);
        if (!owner) {
            if (std::find(missing.begin(), missing.end(), key) == missing.end()) missing.push_back(key);
        } else if (graph.entityKind(*owner) == ContextEntity::Kind::company &&
                   std::find(found.begin(), found.end(), *owner) == found.end()) {
            found.push_back(*owner);
        }
    }
    std::int64_t id = 0;
    if (found.size() == 1) {
        id = found.front();
    } else if (found.size() > 1) {
        id = mergeEntities(db, found, std::nullopt);
    } else {
        QString label;
        if (const std::optional<QString> cleaned = normalizedPersonName(name)) {
            label = *cleaned;
        } else if (domain) {
            const QString plain = domainIdentityKey(*domain).mid(7);
            const std::optional<Person> company = companyFromEmail(QStringLiteral("x@") + plain);
            label = company && !company->name.isEmpty() ? company->name : plain;
        } else {
            label = keys.front();
        }
        id = create(db, ContextEntity::Kind::company, label);
    }
    for (const QString& key : missing)
        db.run(kAttach, {key, qint64(id)});
    return id;
}

std::optional<std::int64_t> StoredGraph::identityOwner(const QString& key) { return db_.scalar(kOwner, {key}); }

std::optional<ContextEntity::Kind> StoredGraph::entityKind(std::int64_t id) {
    const std::optional<qint64> raw = db_.scalar(kKind, {qint64(id)});
    return raw ? entityKindFromRaw(*raw) : std::nullopt;
}

std::vector<std::int64_t> StoredGraph::peopleNamed(const QString& name) {
    std::vector<std::int64_t> ids;
    db_.rows("SELECT id FROM entity WHERE kind = ?1 AND name = ?2 COLLATE NOCASE\n"
             "AND EXISTS (SELECT 1 FROM identity WHERE entity = entity.id AND NOT (key >= 'name:' AND key < 'name;'))",
             {qint64(0), name}, [&](sqlite3_stmt* s) { ids.push_back(ContextDatabase::integer(s, 0)); });
    return ids;
}

std::int64_t StoredGraph::createPerson(const QString& name) { return create(db_, ContextEntity::Kind::person, name); }

void StoredGraph::attachKey(const QString& key, std::int64_t id) { db_.run(kAttach, {key, qint64(id)}); }

void StoredGraph::dropWeakKeys(std::int64_t id) { dropWeak(db_, id); }

QString StoredGraph::storedName(std::int64_t id) { return nameOf(db_, id).value_or(QString()); }

void StoredGraph::rename(std::int64_t id, const QString& name) {
    db_.run("UPDATE entity SET name = ?2 WHERE id = ?1", {qint64(id), name});
}

std::int64_t StoredGraph::mergeEntities(const std::vector<std::int64_t>& ids, std::optional<std::int64_t> keeper) {
    return context::mergeEntities(db_, ids, keeper);
}

std::optional<std::int64_t> StoredGraph::companyEntity(const QString& domain, const QString& name) {
    return context::companyEntity(db_, domain, name, {});
}

void StoredGraph::addLink(std::int64_t src, std::int64_t dst, ContextLinkKind kind) {
    db_.run(kLink, {qint64(src), qint64(dst), qint64(kind)});
}

} // namespace brx::context

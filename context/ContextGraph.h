#pragma once

// The context graph over the index's tables: the participant graph the
// store hands to participant resolution, the merge of entities that turn
// out to be one, the company of a domain, the links between two items, and
// the SQL that selects the items of an entity. Each runs inside the write
// transaction of its caller on the store's worker and throws the
// database's failure, which rolls that transaction back.

#include "context/ContextDatabase.h"
#include "context/ContextParticipants.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brx::context {

// The SELECT of one column of the item ids of an entity of `kind`, whose id
// is the statement's parameter ?n: a person's items, a company's through
// its people and its deals, a deal's own. Callers put it inside an IN list.
std::string entityItemsQuery(ContextEntity::Kind kind, int n);

// Links two items: same thread and same series once per pair (the smaller
// id first), a recap from `a` (the recap) to `b`; nothing for an item with
// itself. An existing link stays as it is.
void addItemLink(ContextDatabase& db, std::int64_t a, std::int64_t b, ContextLinkKind kind);

// Merges the entities into `keeper`, or into the smallest of them without
// one: their keys, links and deal items move over, the better name stays,
// and the keeper's "name:" keys go once it holds a real key. Gives the
// keeper. Without ids and keeper: Failure 1, "nothing to merge".
std::int64_t mergeEntities(ContextDatabase& db, const std::vector<std::int64_t>& ids,
                           std::optional<std::int64_t> keeper);

// The company of a domain and further identities, found by their keys
// (several found are merged) or made: named after `name`, else the
// organisation of the domain, else the domain or the first key. None when
// there are no keys; keys held by a person or deal stay with them.
std::optional<std::int64_t> companyEntity(ContextDatabase& db, const std::optional<QString>& domain,
                                          const std::optional<QString>& name, const std::vector<QString>& identities);

// What a participant graph read or wrote of the tables: which entity each
// identity key names (or that none does), each entity's kind and name, and
// the links it added. It is true of the tables only while everything that
// changes them goes through the graph that holds it: a rollback, or a write
// by anything else, leaves it wrong, and whoever keeps it past its graph's
// transaction must forget it then.
class GraphMemory {
  public:
    // An entity's stored kind and name; none when there is no such row.
    struct Entity {
        std::optional<ContextEntity::Kind> kind;
        QString name;
    };
    struct Link {
        std::int64_t src = 0;
        std::int64_t dst = 0;
        int kind = 0;
        friend bool operator==(const Link&, const Link&) = default;
        friend size_t qHash(const Link& l, size_t seed = 0) { return qHashMulti(seed, l.src, l.dst, l.kind); }
    };

    void forget();
    // How many keys, entities and links it holds.
    std::size_t size() const;

    // Identity key → its entity (none: no entity holds it). "name:" keys
    // apart, since dropping an entity's weak keys forgets them all.
    QHash<QString, std::optional<std::int64_t>> owners;
    QHash<QString, std::optional<std::int64_t>> weakOwners;
    QHash<std::int64_t, std::optional<Entity>> entities;
    // Entities known to hold no "name:" key.
    QSet<std::int64_t> withoutWeakKeys;
    // A mail domain as participants gave it → the company holding its key.
    QHash<QString, std::int64_t> companies;
    QSet<Link> links;
};

// The participant graph over the tables of `db`. It remembers the keys and
// entities it read or wrote, so that a graph kept for a whole write
// transaction reads each once: everything that changes keys or entities in
// that transaction must go through it (a merge forgets all it knew). Its
// own memory goes with it; one handed to it may have been filled by earlier
// graphs over the same tables, when nothing changed them meanwhile.
class StoredGraph : public ParticipantGraph {
  public:
    explicit StoredGraph(ContextDatabase& db) : db_(db), memory_(ownMemory_) {}
    StoredGraph(ContextDatabase& db, GraphMemory& memory) : db_(db), memory_(memory) {}
    StoredGraph(const StoredGraph&) = delete;
    StoredGraph& operator=(const StoredGraph&) = delete;

    std::optional<std::int64_t> identityOwner(const QString& key) override;
    std::optional<ContextEntity::Kind> entityKind(std::int64_t id) override;
    std::vector<std::int64_t> peopleNamed(const QString& name) override;
    std::int64_t createPerson(const QString& name) override;
    void attachKey(const QString& key, std::int64_t id) override;
    void dropWeakKeys(std::int64_t id) override;
    QString storedName(std::int64_t id) override;
    void rename(std::int64_t id, const QString& name) override;
    std::int64_t mergeEntities(const std::vector<std::int64_t>& ids, std::optional<std::int64_t> keeper) override;
    std::optional<std::int64_t> companyEntity(const QString& domain, const QString& name) override;
    void addLink(std::int64_t src, std::int64_t dst, ContextLinkKind kind) override;
    // As the function companyEntity, over this graph.
    std::optional<std::int64_t> companyOf(const std::optional<QString>& domain, const std::optional<QString>& name,
                                          const std::vector<QString>& identities);

  private:
    using Entity = GraphMemory::Entity;
    const std::optional<Entity>& entity(std::int64_t id);
    QHash<QString, std::optional<std::int64_t>>& ownersOf(const QString& key);
    std::int64_t create(ContextEntity::Kind kind, const QString& name);

    ContextDatabase& db_;
    GraphMemory ownMemory_;
    GraphMemory& memory_;
};

} // namespace brx::context

#pragma once

// Turning the people taking part in an item into person entities of the
// context graph: the person any of a participant's keys names already, or a
// new one; its new keys attached, its name kept up to date, two persons that
// turn out to be one merged, and the person linked to the company of their
// mail domain.
//
// The logic runs over ParticipantGraph, which the context store fills with
// its tables inside the write transaction its caller opened. Every graph
// operation may throw the store's failure; it goes through to the caller,
// which rolls the transaction back.

#include "context/ContextEntities.h"
#include "context/ContextRecords.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace brx::context {

// The kinds of the graph's links, by their stored codes.
enum class ContextLinkKind : int {
    participant = 1, // person → item
    worksAt = 2,     // person → company
    sameThread = 3,  // item → item
    sameSeries = 4,  // item → item
    recapOf = 5,     // the recap item → the item it recaps
    dealCompany = 6, // deal → company
    dealPerson = 7,  // deal → person
    dealItem = 8,    // deal → item
};

// What resolving participants reads and writes of the graph.
class ParticipantGraph {
  public:
    virtual ~ParticipantGraph() = default;
    // The entity an identity key names, if any.
    virtual std::optional<std::int64_t> identityOwner(const QString& key) = 0;
    // The kind of an entity; none when there is no such entity or its kind
    // is not one of the three.
    virtual std::optional<ContextEntity::Kind> entityKind(std::int64_t id) = 0;
    // The persons of that name (ASCII letters compared without case) that
    // hold at least one key other than a "name:" key, in row order.
    virtual std::vector<std::int64_t> peopleNamed(const QString& name) = 0;
    // A new person of that name; gives its id.
    virtual std::int64_t createPerson(const QString& name) = 0;
    // Points the key at the entity unless the key names one already.
    virtual void attachKey(const QString& key, std::int64_t id) = 0;
    // Drops the entity's "name:" keys when it holds any other key.
    virtual void dropWeakKeys(std::int64_t id) = 0;
    // The entity's stored name (empty when there is no such entity).
    virtual QString storedName(std::int64_t id) = 0;
    virtual void rename(std::int64_t id, const QString& name) = 0;
    // Merges the entities into the keeper, or the smallest id without one;
    // gives the surviving id.
    virtual std::int64_t mergeEntities(const std::vector<std::int64_t>& ids, std::optional<std::int64_t> keeper) = 0;
    // The company entity of a domain with that name, found or made; none
    // when there is none to be had.
    virtual std::optional<std::int64_t> companyEntity(const QString& domain, const QString& name) = 0;
    // Adds the link unless it exists.
    virtual void addLink(std::int64_t src, std::int64_t dst, ContextLinkKind kind) = 0;
};

// A participant's person, and the name under which it is shown.
struct ResolvedParticipant {
    std::int64_t id = 0;
    QString name;
    friend bool operator==(const ResolvedParticipant&, const ResolvedParticipant&) = default;
};

// The weak key of a name: "name:" and the name lower-cased.
QString weakNameKey(const QString& name);

// Whether an entity called `current` should take the name `candidate`:
// always when its name is empty, an address or a key; never for the same
// name in other letter case; otherwise when the candidate continues the
// current name after a space ("Jane" gives way to "Jane Doe").
bool isBetterName(const QString& candidate, const QString& current);

// The person to use for a participant known only by a name: the one person
// of that name holding a real key, else the holder of the name's weak key,
// else a new person holding only that key.
std::int64_t personNamed(const QString& name, ParticipantGraph& graph);

// The person of one participant, or none: for the user themself (any of
// the participant's keys is in `ownKeys`) and for a participant without a
// key or a name. Only a verified participant takes over a person known by
// name alone; an unverified one with the same name gets a new person.
std::optional<ResolvedParticipant> resolveParticipant(const ContextParticipant& participant,
                                                      const std::set<QString>& ownKeys, ParticipantGraph& graph);

} // namespace brx::context

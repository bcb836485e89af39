#include "context/ContextParticipants.h"

#include "context/ContextKeys.h"

#include "foundation/Text.h"
#include "model/records/Person.h"

#include <algorithm>

namespace brx::context {

namespace {

bool holds(const std::vector<QString>& list, const QString& s) { return std::find(list.begin(), list.end(), s) != list.end(); }

} // namespace

QString weakNameKey(const QString& name) { return QStringLiteral("name:") + keyFold(name); }

bool isBetterName(const QString& candidate, const QString& current) {
    const QString c = keyFold(candidate);
    const QString n = keyFold(current);
    if (n.isEmpty() || n.contains(u'@') || n.contains(u':'))
        return true;
    if (c == n)
        return false;
    return c.size() > n.size() && c.startsWith(n) && c[n.size()] == u' ';
}

std::int64_t personNamed(const QString& name, ParticipantGraph& graph) {
    if (const std::vector<std::int64_t> named = graph.peopleNamed(name); named.size() == 1)
        return named.front();
    const QString key = weakNameKey(name);
    if (const std::optional<std::int64_t> holder = graph.identityOwner(key))
        return *holder;
    const std::int64_t id = graph.createPerson(name);
    graph.attachKey(key, id);
    return id;
}

std::optional<ResolvedParticipant> resolveParticipant(const ContextParticipant& participant,
                                                      const std::set<QString>& ownKeys, ParticipantGraph& graph) {
    // 1. The name and the keys; a "name:" key only names the participant.
    std::optional<QString> name = normalizedPersonName(participant.name);
    const std::optional<QString> address = participant.email ? normalizedEmail(*participant.email) : std::nullopt;
    std::vector<QString> keys;
    if (address)
        keys = addressIdentityKeys(*address);
    for (const QString& identity : participant.identities)
        for (QString& key : identityKeys(identity))
            keys.push_back(std::move(key));
    std::vector<QString> unique;
    for (const QString& key : keys) {
        if (!key.startsWith(u"name:")) {
            if (!holds(unique, key))
                unique.push_back(key);
        } else if (!name) {
            name = normalizedPersonName(key.mid(5));
        }
    }
    // 2. The user themself gets no entity.
    for (const QString& key : unique)
        if (ownKeys.count(key))
            return std::nullopt;
    const auto byNameAlone = [&]() -> std::optional<ResolvedParticipant> {
        if (!name)
            return std::nullopt;
        return ResolvedParticipant{personNamed(*name, graph), *name};
    };
    // 3. A name and nothing else.
    if (unique.empty())
        return byNameAlone();
    // 4. What the keys name already; a key of a company or deal stays there.
    std::vector<QString> missing;
    std::vector<std::int64_t> found;
    for (const QString& key : unique) {
        const std::optional<std::int64_t> owner = graph.identityOwner(key);
        if (!owner) {
            missing.push_back(key);
            continue;
        }
        if (graph.entityKind(*owner) == ContextEntity::Kind::person &&
            std::find(found.begin(), found.end(), *owner) == found.end())
            found.push_back(*owner);
    }
    // 5. The person.
    std::int64_t id = 0;
    if (found.size() == 1) {
        id = found.front();
    } else if (found.size() > 1) {
        id = graph.mergeEntities(found, std::nullopt);
    } else if (missing.empty()) {
        return byNameAlone();
    } else if (name) {
        // A person known by name alone is taken over only by an address
        // known to be theirs; anyone can write a name beside their address.
        const std::optional<std::int64_t> placeholder = graph.identityOwner(weakNameKey(*name));
        if (placeholder && participant.verified && graph.peopleNamed(*name).empty())
            id = *placeholder;
        else
            id = graph.createPerson(*name);
    } else {
        id = graph.createPerson(address ? *address : unique.front());
    }
    // 6. The new keys; the weak ones go once a real key is there. A person
    // found by keys it held already has none left: weak keys are given only
    // to new persons, and go when a real key comes or in a merge.
    for (const QString& key : missing)
        graph.attachKey(key, id);
    if (!missing.empty())
        graph.dropWeakKeys(id);
    // 7, 8. The name, and a placeholder of the same person folded in.
    const QString stored = graph.storedName(id);
    if (name) {
        if (isBetterName(*name, stored))
            graph.rename(id, *name);
        const std::optional<std::int64_t> holder = graph.identityOwner(weakNameKey(*name));
        if (holder && *holder != id && participant.verified && graph.peopleNamed(*name) == std::vector<std::int64_t>{id})
            graph.mergeEntities({id, *holder}, id);
    }
    // 9. The company of the address.
    if (address)
        if (const std::optional<Person> company = companyFromEmail(*address); company && company->domain)
            if (const std::optional<std::int64_t> companyId = graph.companyEntity(*company->domain, company->name))
                graph.addLink(id, *companyId, ContextLinkKind::worksAt);
    // 10.
    return ResolvedParticipant{id, name ? *name : stored};
}

} // namespace brx::context

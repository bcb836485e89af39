/*
 * Builds a workstream map from clusters by fixed rules and applies the user's edits to an existing
 * map. For a build, the first item of a cluster gives its group key, clusters with equal keys are
 * pooled, and the pooled items then give the area, name and keys of one workstream. The edits
 * change the caller's map in place and keep three things in step: the keys of the streams, the
 * item-to-stream entries in `placed`, and the counters.
 */
#include "windows/WorkstreamRules.h"

#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "model/records/FirstName.h"
#include "model/records/Person.h"
#include "windows/WorkstreamAnswers.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <optional>

namespace brx::workstreams {

namespace {

bool isPersonal(const Loop& loop) {
    return (loop.connector && loop.connector->id == QLatin1String("reminders")) ||
           (loop.kind == Loop::Kind::promise && loop.promise && loop.promise->forMe.value_or(false));
}

// The order decides: a coding agent's item goes by its folder even if it has an e-mail address.
// "/work/api/" gives "agent:api". Addresses are lower-cased, so spellings that differ in case meet
// in one group. Without a key, a cluster stays a group of its own.
std::optional<QString> groupKey(const Loop& loop) {
    if (loop.isFromCodingAgent())
        return QStringLiteral("agent:") + (loop.agent ? lastPathComponent(loop.agent->cwd) : loop.counterpart);
    if (loop.counterpartEmail) return lowercased(*loop.counterpartEmail);
    if (isPersonal(loop)) return QStringLiteral("life");
    return std::nullopt;
}

// Falls from the most telling source to the least: an address for which companyFromEmail finds no
// company goes on to the repository, then the folder, then "Personal".
QString areaName(const Loop& x) {
    if (x.counterpartEmail)
        if (const std::optional<Person> company = companyFromEmail(*x.counterpartEmail)) return company->name;
    if (const std::optional<QString> repo = repoKey(x.link))
        return capitalised(repo->mid(repo->indexOf(QLatin1Char('/')) + 1));
    if (x.isFromCodingAgent() && x.agent) return capitalised(lastPathComponent(x.agent->cwd));
    if (isPersonal(x)) return QStringLiteral("Personal");
    return QStringLiteral("Other");
}

// The group must not be empty. A meeting title found on any of its items comes before the person's
// name, and the first item in order that has one decides.
QString streamName(const LoopList& group) {
    const Loop& x = group.front();
    if (x.isFromCodingAgent())
        return x.counterpart + QStringLiteral(" in ") + (x.agent ? lastPathComponent(x.agent->cwd) : QString());
    for (const Loop& loop : group) {
        if (loop.promise && loop.promise->meeting) return *loop.promise->meeting;
        if (loop.recap) return loop.recap->meeting;
    }
    // "With Ann" needs two items or more; a single item keeps its own title. A first name
    // containing "@" is an address and is not used.
    const QString first = firstName(x.counterpart, QString());
    if (group.size() >= 2 && !first.isEmpty() && !first.contains(QLatin1Char('@')))
        return QStringLiteral("With ") + first;
    return x.displayTitle();
}

bool holds(const TextList& keys, const QString& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

} // namespace

QString capitalised(const QString& text) {
    QStringList words = text.split(QLatin1Char(' '));
    for (QString& word : words) {
        // The rest starts after first.size() code units, so a first character made of two units is
        // not split. "ACME web" gives "Acme Web".
        const QString first = firstCharacters(word, 1);
        word = uppercased(first) + lowercased(QStringView(word).mid(first.size()));
    }
    return words.join(QLatin1Char(' '));
}

WorkstreamMap groupByRules(const std::vector<Cluster>& clusters, Timestamp now) {
    WorkstreamMap map = WorkstreamMap::empty();
    map.builtAt = now;
    map.builtBy = QStringLiteral("rules");
    std::vector<LoopList> groups;
    // Holds positions in `groups`, not references, because the vector may move its elements as it
    // grows. If the first and third clusters share a key, both end up in groups[0].
    std::map<QString, size_t> groupOfKey;
    for (const Cluster& cluster : clusters) {
        if (cluster.empty()) continue;
        const std::optional<QString> key = groupKey(cluster.front());
        if (key) {
            const auto found = groupOfKey.find(*key);
            if (found != groupOfKey.end()) {
                LoopList& group = groups[found->second];
                group.insert(group.end(), cluster.begin(), cluster.end());
                continue;
            }
            groupOfKey.emplace(*key, groups.size());
        }
        groups.emplace_back(cluster.begin(), cluster.end());
    }
    for (const LoopList& group : groups) {
        const QString area = areaName(group.front());
        QString areaID;
        for (const WorkstreamMap::Area& a : map.areas)
            if (a.name == area) {
                areaID = a.id;
                break;
            }
        if (areaID.isEmpty()) {
            areaID = makeID(QStringLiteral("area"), area, areaIDs(map));
            map.areas.push_back({areaID, area});
        }
        // Cut before the id is made, so that id and stored name come from the same text.
        const QString name = cutText(streamName(group), nameLimit);
        const QString id = makeID(QStringLiteral("ws"), area + QLatin1Char(' ') + name, streamIDs(map));
        // These are strong keys, so a stream built here starts without "person:" keys; move() can
        // bring them in later.
        TextList keys;
        addKeys(keys, streamKeys(group));
        map.streams.push_back({id, name, areaID, std::move(keys)});
        for (const Loop& loop : group) map.placed[loop.id] = id;
    }
    return map;
}

void move(const Loop& loop, const QString& streamID, WorkstreamMap& map) {
    // "company:" and "life" keys stay where they are: moving one item does not pull the rest of
    // its company along.
    std::vector<QString> moving;
    for (const QString& key : itemKeys(loop))
        if (isStrongKey(key) || key.startsWith(QLatin1String("person:"))) moving.push_back(key);
    for (WorkstreamMap::Stream& s : map.streams) {
        if (s.id == streamID) continue;
        s.keys.erase(std::remove_if(s.keys.begin(), s.keys.end(),
                                    [&moving](const QString& key) { return holds(moving, key); }),
                     s.keys.end());
    }
    for (WorkstreamMap::Stream& s : map.streams) {
        if (s.id != streamID) continue;
        addKeys(s.keys, moving);
        break;
    }
    map.placed[loop.id] = streamID;
    // An item is either placed or unsure, so filing it ends its time on the unsure list.
    map.unsure.erase(std::remove(map.unsure.begin(), map.unsure.end(), loop.id), map.unsure.end());
    ++map.moves;
}

void merge(const QString& fromID, const QString& intoID, WorkstreamMap& map) {
    if (fromID == intoID) return;
    const auto from = std::find_if(map.streams.begin(), map.streams.end(),
                                   [&fromID](const WorkstreamMap::Stream& s) { return s.id == fromID; });
    const auto into = std::find_if(map.streams.begin(), map.streams.end(),
                                   [&intoID](const WorkstreamMap::Stream& s) { return s.id == intoID; });
    if (from == map.streams.end() || into == map.streams.end()) return;
    // Keys and items go over before the erase below, which can invalidate both iterators.
    addKeys(into->keys, from->keys);
    for (auto& [item, stream] : map.placed)
        if (stream == fromID) stream = intoID;
    map.streams.erase(from);
    // Runs after the stream is gone; before that, its area would still count as used.
    std::erase_if(map.areas, [&map](const WorkstreamMap::Area& a) {
        return std::none_of(map.streams.begin(), map.streams.end(),
                            [&a](const WorkstreamMap::Stream& s) { return s.areaID == a.id; });
    });
    ++map.merges;
}

} // namespace brx::workstreams

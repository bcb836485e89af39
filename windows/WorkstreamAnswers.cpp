/*
 * Turns the text of two model answers into a workstream map or into changes to one, and files
 * single items by their keys without a request. An answer passes through answerObject and the
 * strict readers into Built or Placements, which fromAnswer and applyPlacements then apply
 * leniently: a wrong shape rejects the whole answer, while an unusable name, number or letter
 * skips just its entry. Answers point at things by position, so the clusters, map.streams and
 * newItems must keep the order in which the message numbered or lettered them. Items that an
 * applied answer leaves out end in map.unsure.
 */
#include "windows/WorkstreamAnswers.h"

#include "foundation/Text.h"
#include "foundation/TextCharacters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <set>

namespace brx::workstreams {

namespace {

// The object of an answer: the text from its first "{" to its last "}".
std::optional<QJsonObject> answerObject(QStringView answer) {
    // Prose or a code fence around the object is cut away, but a stray brace outside it falls
    // inside the cut and makes the parse fail. In "} {" the first opening brace comes after the
    // last closing one, so there is nothing to parse.
    const qsizetype open = answer.indexOf(QLatin1Char('{'));
    const qsizetype close = answer.lastIndexOf(QLatin1Char('}'));
    if (open < 0 || close < 0 || open >= close) return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(answer.mid(open, close - open + 1).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    return doc.object();
}

// A JSON number without a fraction, within 64 bits.
std::optional<qint64> integer(const QJsonValue& v) {
    if (!v.isDouble()) return std::nullopt;
    const double d = v.toDouble();
    // The bounds lie just inside the range of qint64 (about 9.223e18), which keeps the cast below
    // defined. 3.0 passes as 3; 3.5 fails the floor test.
    if (!std::isfinite(d) || d != std::floor(d) || d < -9.2e18 || d > 9.2e18) return std::nullopt;
    // Taken from the JSON value and not from d, since a double holds consecutive whole numbers
    // exactly just up to 2^53: 9007199254740993 would turn into 9007199254740992.
    return v.toInteger(qint64(d));
}

// The strict readers: false makes the whole answer unreadable. An optional
// key may be missing or null.
bool readText(const QJsonObject& o, const char* key, QString& out) {
    // A missing key yields an undefined value, which is no string, so absent and wrongly typed
    // fail alike.
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isString()) return false;
    out = v.toString();
    return true;
}

// One bad element fails the whole list. Numbers read before it stay in `out`, so a caller has to
// discard `out` on false.
bool readIntegers(const QJsonValue& v, std::vector<qint64>& out) {
    if (!v.isArray()) return false;
    for (const QJsonValue& e : v.toArray()) {
        const std::optional<qint64> n = integer(e);
        if (!n) return false;
        out.push_back(*n);
    }
    return true;
}

// `out` is written only after `read` succeeds, so an absent or null key leaves it empty in a fresh
// struct. A present value of the wrong type still fails.
template <class T, class Read> bool readOptional(const QJsonObject& o, const char* key, std::optional<T>& out, Read read) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) return true;
    T value{};
    if (!read(v, value)) return false;
    out = std::move(value);
    return true;
}

// `read` gets each element as an object, which lets the readers nest: readArea calls this again
// with readStream. An empty array passes, while a missing key fails as not being an array.
template <class T, class Read> bool readObjects(const QJsonValue& v, std::vector<T>& out, Read read) {
    if (!v.isArray()) return false;
    for (const QJsonValue& e : v.toArray()) {
        if (!e.isObject()) return false;
        T value{};
        if (!read(e.toObject(), value)) return false;
        out.push_back(std::move(value));
    }
    return true;
}

bool readStream(const QJsonObject& o, Built::Stream& s) {
    return readText(o, "name", s.name) && readIntegers(o.value(QLatin1String("items")), s.items);
}

bool readArea(const QJsonObject& o, Built::Area& a) {
    return readText(o, "name", a.name) && readObjects(o.value(QLatin1String("workstreams")), a.workstreams, readStream);
}

bool readOne(const QJsonObject& o, Placements::One& p) {
    const auto text = [](const QJsonValue& v, QString& out) {
        if (!v.isString()) return false;
        out = v.toString();
        return true;
    };
    const auto number = [](const QJsonValue& v, qint64& out) {
        const std::optional<qint64> n = integer(v);
        if (n) out = *n;
        return n.has_value();
    };
    const auto flag = [](const QJsonValue& v, bool& out) {
        // toBool gives false for a value of another type, so isBool decides whether the read
        // counts.
        out = v.toBool();
        return v.isBool();
    };
    return readText(o, "item", p.item) && readOptional(o, "workstream", p.workstream, number) &&
           readOptional(o, "new", p.newName, text) && readOptional(o, "area", p.area, text) &&
           readOptional(o, "unsure", p.unsure, flag);
}

bool isTrimmed(char32_t c) {
    return QChar::isSpace(c) || isLineBreak(c) || c == U'"' || c == U'\u201C' || c == U'\u201D';
}

QString joinedName(const QString& area, const QString& name) {
    return area + QLatin1Char(' ') + name;
}

} // namespace

std::vector<QString> areaIDs(const WorkstreamMap& map) {
    std::vector<QString> ids;
    for (const WorkstreamMap::Area& a : map.areas) ids.push_back(a.id);
    return ids;
}

std::vector<QString> streamIDs(const WorkstreamMap& map) {
    std::vector<QString> ids;
    for (const WorkstreamMap::Stream& s : map.streams) ids.push_back(s.id);
    return ids;
}

void addKeys(TextList& keys, const std::vector<QString>& more) {
    for (const QString& key : more)
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    // A key already held keeps its place and so its age; meeting it again doesn't protect it. With
    // 299 keys held and 3 new ones the list reaches 302 and loses its first 2.
    if (keys.size() > keysPerStream) keys.erase(keys.begin(), keys.end() - qsizetype(keysPerStream));
}

// An empty "areas" array is readable; fromAnswer turns it down later for want of a workstream. A
// wrong type in "unsure" rejects the answer although the numbers aren't used.
std::optional<Built> Built::read(QStringView answer) {
    const std::optional<QJsonObject> o = answerObject(answer);
    if (!o) return std::nullopt;
    Built built;
    const auto integers = [](const QJsonValue& v, std::vector<qint64>& out) { return readIntegers(v, out); };
    if (!readObjects(o->value(QLatin1String("areas")), built.areas, readArea) ||
        !readOptional(*o, "unsure", built.unsure, integers))
        return std::nullopt;
    return built;
}

std::optional<Placements> Placements::read(QStringView answer) {
    const std::optional<QJsonObject> o = answerObject(answer);
    if (!o) return std::nullopt;
    Placements placements;
    if (!readObjects(o->value(QLatin1String("placements")), placements.placements, readOne)) return std::nullopt;
    return placements;
}

std::optional<QString> cleanName(const QString& name) {
    const QString trimmed = trimmedWhere(QStringView(name), isTrimmed).toString();
    // The limit counts what is left after trimming, so stripped quotes cost nothing. A line feed
    // inside a name would split its entry in placementList, which gives each workstream one line.
    if (trimmed.isEmpty() || characterCount(trimmed) > nameLimit || trimmed.contains(QLatin1Char('@')) ||
        trimmed.contains(QLatin1Char('\n')))
        return std::nullopt;
    return trimmed;
}

QString makeID(const QString& prefix, const QString& name, const std::vector<QString>& taken) {
    QString slug;
    bool dash = false;
    for (const QChar c : lowercased(name)) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')) {
            // The dash is written just before the next kept character, so runs collapse and none
            // leads or trails: "Sales & Ops!" gives sales-ops.
            if (dash && !slug.isEmpty()) slug += QLatin1Char('-');
            dash = false;
            slug += c;
        } else {
            dash = true;
        }
    }
    const QString stem = prefix + QLatin1Char(':') + (slug.isEmpty() ? QStringLiteral("x") : slug);
    const auto used = [&taken](const QString& id) { return std::find(taken.begin(), taken.end(), id) != taken.end(); };
    QString id = stem;
    // The first free number wins: with area:x and area:x-2 taken, another name without a-z or 0-9
    // becomes area:x-3.
    for (qint64 n = 2; used(id); ++n) id = stem + QLatin1Char('-') + QString::number(n);
    return id;
}

std::optional<WorkstreamMap> fromAnswer(QStringView answer, const std::vector<Cluster>& clusters, Timestamp now) {
    const std::optional<Built> built = Built::read(answer);
    if (!built) return std::nullopt;
    WorkstreamMap map = WorkstreamMap::empty();
    map.builtAt = now;
    map.builtBy = QStringLiteral("model");
    const qint64 count = qint64(clusters.size());
    std::set<qint64> taken;
    std::vector<std::pair<QString, QString>> namedAreas; // accepted name, id
    bool anyStream = false;
    for (const Built::Area& area : built->areas) {
        const std::optional<QString> areaName = cleanName(area.name);
        if (!areaName) continue;
        QString areaID;
        // Areas match ignoring case, so a later "sales" adds its workstreams to the earlier
        // "Sales" and the first spelling is kept.
        for (const auto& [name, id] : namedAreas)
            if (equalsIgnoringCase(name, *areaName)) {
                areaID = id;
                break;
            }
        if (areaID.isEmpty()) {
            areaID = makeID(QStringLiteral("area"), *areaName, areaIDs(map));
            namedAreas.emplace_back(*areaName, areaID);
        }
        if (!map.areaByID(areaID)) map.areas.push_back({areaID, *areaName});
        const QString shownArea = map.areaByID(areaID)->name;
        for (const Built::Stream& stream : area.workstreams) {
            const std::optional<QString> streamName = cleanName(stream.name);
            if (!streamName) continue;
            std::vector<qint64> numbers;
            // A cluster belongs to the first workstream that claims it. With 4 clusters, items [1,
            // 3, 3, 9] give 1 and 3, a following [3, 4] gives just 4, and cluster 2 is left for
            // unsure.
            for (const qint64 n : stream.items)
                if (n >= 1 && n <= count && !taken.count(n) &&
                    std::find(numbers.begin(), numbers.end(), n) == numbers.end())
                    numbers.push_back(n);
            if (numbers.empty()) continue;
            taken.insert(numbers.begin(), numbers.end());
            // The area is part of the slug, so "Planning" under Sales and under Hiring become
            // ws:sales-planning and ws:hiring-planning instead of sharing a stem.
            const QString id = makeID(QStringLiteral("ws"), joinedName(shownArea, *streamName), streamIDs(map));
            LoopList members;
            for (const qint64 n : numbers)
                for (const Loop& loop : clusters[size_t(n - 1)]) members.push_back(loop);
            TextList keys;
            addKeys(keys, streamKeys(members));
            map.streams.push_back({id, *streamName, areaID, std::move(keys)});
            for (const Loop& loop : members) map.placed[loop.id] = id;
            anyStream = true;
        }
    }
    // Without this the caller would get a map with no workstreams and each item unsure, instead of
    // learning that the answer was of no use.
    if (!anyStream) return std::nullopt;
    // Worked out from what was not taken, not from the answer's own "unsure" list, so clusters the
    // answer forgot or put under a rejected name are kept too.
    for (qint64 n = 1; n <= count; ++n)
        if (!taken.count(n))
            for (const Loop& loop : clusters[size_t(n - 1)]) map.unsure.push_back(loop.id);
    return map;
}

QString placementList(const WorkstreamMap& map, const LoopList& newItems,
                      const std::map<QString, std::vector<QString>>& samples) {
    QStringList lines{QStringLiteral("Workstreams:")};
    for (size_t i = 0; i < map.streams.size(); ++i) {
        const WorkstreamMap::Stream& s = map.streams[i];
        const WorkstreamMap::Area* area = map.areaByID(s.areaID);
        // The number is the position in map.streams plus one, and applyPlacements subtracts the
        // one again. A finished line reads "1. Sales › Renewals: first sample | second sample".
        QString line = QString::number(i + 1) + QStringLiteral(". ") + (area ? area->name : QString()) +
                       QStringLiteral(" \u203A ") + s.name;
        const auto found = samples.find(s.id);
        if (found != samples.end() && !found->second.empty()) {
            QStringList first;
            for (size_t k = 0; k < std::min<size_t>(found->second.size(), 2); ++k) first << found->second[k];
            line += QStringLiteral(": ") + first.join(QStringLiteral(" | "));
        }
        lines << line;
    }
    lines << QString() << QStringLiteral("New items:");
    for (size_t i = 0; i < newItems.size(); ++i)
        lines << letter(qsizetype(i)) + QStringLiteral(". ") + itemLine({newItems[i]});
    return lines.join(QLatin1Char('\n'));
}

void applyPlacements(QStringView answer, WorkstreamMap& map, const LoopList& newItems) {
    // An unreadable answer becomes an empty list, so the loop does nothing and the last step sets
    // all the new items aside.
    const std::vector<Placements::One> placements =
        Placements::read(answer).value_or(Placements{}).placements;
    std::vector<bool> filed(newItems.size(), false);
    for (const Placements::One& p : placements) {
        const QString wanted = lowercased(p.item);
        // Finds the item by generating letters until one matches: "B" is lowercased and stops at
        // index 1. A letter beyond the list ends at newItems.size() and is skipped.
        size_t at = 0;
        while (at < newItems.size() && letter(qsizetype(at)) != wanted) ++at;
        if (at == newItems.size()) continue;
        // A valid number wins over a new name given beside it; an invalid one falls through to the
        // new name. New workstreams are appended at the end, so the numbers from the message keep
        // their meaning during the loop.
        if (p.workstream && *p.workstream >= 1 && *p.workstream <= qint64(map.streams.size())) {
            // The id is passed as a reference into map.streams. That holds because file() changes
            // keys but neither resizes the list nor touches ids.
            file(newItems[at], map.streams[size_t(*p.workstream - 1)].id, map);
            filed[at] = true;
            continue;
        }
        const std::optional<QString> newName = p.newName ? cleanName(*p.newName) : std::nullopt;
        if (!newName) continue;
        // A missing or unusable area doesn't lose the placement: the workstream goes under
        // "Other", which is created on first need and then found by name.
        const QString areaName =
            (p.area ? cleanName(*p.area) : std::nullopt).value_or(QStringLiteral("Other"));
        QString areaID;
        for (const WorkstreamMap::Area& a : map.areas)
            if (equalsIgnoringCase(a.name, areaName)) {
                areaID = a.id;
                break;
            }
        if (areaID.isEmpty()) {
            areaID = makeID(QStringLiteral("area"), areaName, areaIDs(map));
            if (!map.areaByID(areaID)) map.areas.push_back({areaID, areaName});
        }
        const QString id = makeID(QStringLiteral("ws"), joinedName(areaName, *newName), streamIDs(map));
        // The workstream has to be in the map before file() runs, since file() looks it up by id
        // to give it the item's strong keys.
        map.streams.push_back({id, *newName, areaID, {}});
        file(newItems[at], id, map);
        filed[at] = true;
    }
    // An item may already be unsure from before, so it is added only if absent.
    for (size_t i = 0; i < newItems.size(); ++i)
        if (!filed[i] && std::find(map.unsure.begin(), map.unsure.end(), newItems[i].id) == map.unsure.end())
            map.unsure.push_back(newItems[i].id);
}

std::optional<QString> streamFor(const Loop& loop, const WorkstreamMap& map) {
    const std::vector<QString> keys = itemKeys(loop);
    const auto holds = [](const WorkstreamMap::Stream& s, const QString& key) {
        return std::find(s.keys.begin(), s.keys.end(), key) != s.keys.end();
    };
    // The item's key order decides first and the map's order second: a thread match in the last
    // workstream beats a repo match in the first.
    for (const QString& key : keys) {
        if (!isStrongKey(key)) continue;
        for (const WorkstreamMap::Stream& s : map.streams)
            if (holds(s, key)) return s.id;
    }
    for (const QString& key : keys) {
        if (isStrongKey(key)) continue;
        const WorkstreamMap::Stream* only = nullptr;
        int holders = 0;
        // `only` keeps the first holder and counts when no second one turns up. A person known to
        // two workstreams settles nothing, and the next weak key is tried.
        for (const WorkstreamMap::Stream& s : map.streams)
            if (holds(s, key) && ++holders == 1) only = &s;
        if (holders == 1) return only->id;
    }
    return std::nullopt;
}

// `streamID` must be the id of a workstream in the map, because `placed` takes it unchecked. An
// item filed before simply moves, but keys it gave its former workstream stay there.
void file(const Loop& loop, const QString& streamID, WorkstreamMap& map) {
    map.placed[loop.id] = streamID;
    map.unsure.erase(std::remove(map.unsure.begin(), map.unsure.end(), loop.id), map.unsure.end());
    for (WorkstreamMap::Stream& s : map.streams) {
        if (s.id != streamID) continue;
        std::vector<QString> strong = itemKeys(loop);
        std::erase_if(strong, [](const QString& key) { return !isStrongKey(key); });
        addKeys(s.keys, strong);
        return;
    }
}

} // namespace brx::workstreams

// The heads-up's memory and its three stores in the user defaults.

#include "capture/HeadsUpMemory.h"

#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/Enum.h"
#include "foundation/SystemZone.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/records/LocalTime.h"
#include "platform/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <optional>

namespace brx::windows {

namespace {

// These names are the stored format: renaming one makes the loader find nothing and start empty.
const char kLastVisitsKey[] = "headsUpLastVisits";
const char kToldUrgentKey[] = "headsUpToldUrgent";
const char kIgnoredKey[] = "headsUpIgnoredInARow";

// The JSON stored under `key`, or null when there is none or it is no text.
QJsonDocument storedJson(const UserDefaults* defaults, const char* key) {
    // Without defaults the memory still works, but lasts only as long as the object. Text that is
    // no valid JSON also ends as a null document, which the loaders read as an empty table.
    if (!defaults) {
        return {};
    }
    const DefaultsRead<QString> text = defaults->textValue(QString::fromLatin1(key));
    return text ? QJsonDocument::fromJson(text->toUtf8()) : QJsonDocument();
}

void storeJson(UserDefaults* defaults, const char* key, const QJsonDocument& document) {
    if (defaults) {
        defaults->set(QString::fromLatin1(key), QString::fromUtf8(document.toJson(QJsonDocument::Compact)));
    }
}

// Accepts 3 and 3.0 but not 2.5 or the text "3". The bound keeps the later conversion to `int`
// within range.
bool isWholeNumber(const QJsonValue& value) {
    if (!value.isDouble()) {
        return false;
    }
    const double d = value.toDouble();
    return std::isfinite(d) && d == std::floor(d) && std::fabs(d) <= double(std::numeric_limits<int>::max());
}

// Names a day by the Unix second of its local midnight, so all moments of that day share it: in
// UTC, second 90000 falls in the day begun at 86400 and gives "|86400".
QString daySuffix(Timestamp today, const QTimeZone& zone) {
    return QStringLiteral("|") + QString::number(qint64(std::floor(HeadsUpMemory::dayStart(today, zone).unixSeconds())));
}

TextSet ofToday(const TextSet& keys, Timestamp today, const QTimeZone& zone) {
    const QString suffix = daySuffix(today, zone);
    TextSet kept;
    for (const QString& key : keys) {
        // The bar in the suffix makes the whole number match: "|86400" is not the end of a key
        // closing in "|186400", though the bare digits would be.
        if (key.endsWith(suffix)) {
            kept.insert(key);
        }
    }
    return kept;
}

} // namespace

HeadsUpMemory::HeadsUpMemory(UserDefaults* defaults, const Clock& clock, QTimeZone zone, QObject* parent)
    : QObject(parent), defaults_(defaults), clock_(clock), zone_(std::move(zone)) {}

HeadsUpMemory::~HeadsUpMemory() = default;

// One memory per model: the first call creates it as a child of the model's object, which then
// owns it, and later calls find it there. The time zone is the one in force at that first call.
HeadsUpMemory& HeadsUpMemory::of(AppModel& model) {
    if (auto* memory = modelObject(model)->findChild<HeadsUpMemory*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *memory;
    }
    return *new HeadsUpMemory(envOf(model).defaults, *envOf(model).clock, systemZone(), modelObject(model));
}

// Falls back to `t` itself when `localMoment` gives no moment for midnight.
Timestamp HeadsUpMemory::dayStart(Timestamp t, const QTimeZone& zone) {
    const QDate day = localDate(t, zone);
    return localMoment(day, QTime(0, 0), zone).value_or(t);
}

QString HeadsUpMemory::urgentKey(const Loop& loop, Timestamp date, const QTimeZone& zone) {
    return loop.id + daySuffix(date, zone);
}

LastVisits HeadsUpMemory::loadLastVisits(const UserDefaults* defaults) {
    const QJsonObject object = storedJson(defaults, kLastVisitsKey).object();
    LastVisits visits;
    for (auto it = object.begin(); it != object.end(); ++it) {
        // One value that is no finite number discards the whole table, whatever its key. A key
        // that names no known source is merely skipped, and is gone from the store after the next
        // save.
        if (!it.value().isDouble() || !std::isfinite(it.value().toDouble())) {
            return {};
        }
        if (const std::optional<LoopSource> source = enumFromText<LoopSource>(it.key())) {
            visits[*source] = Timestamp::fromUnixSeconds(it.value().toDouble());
        }
    }
    return visits;
}

TextSet HeadsUpMemory::loadToldUrgent(const UserDefaults* defaults, Timestamp today, const QTimeZone& zone) {
    const QJsonArray array = storedJson(defaults, kToldUrgentKey).array();
    TextSet keys;
    for (const QJsonValue& value : array) {
        // As with the visits, one wrong entry empties the set; urgent cards may then be told once
        // more today.
        if (!value.isString()) {
            return {};
        }
        keys.insert(value.toString());
    }
    return ofToday(keys, today, zone);
}

IgnoredInARow HeadsUpMemory::loadIgnored(const UserDefaults* defaults) {
    const QJsonObject object = storedJson(defaults, kIgnoredKey).object();
    IgnoredInARow table;
    for (auto it = object.begin(); it != object.end(); ++it) {
        // A count that is not whole voids the table, so no source stays backed off on damaged
        // data.
        if (!isWholeNumber(it.value())) {
            return {};
        }
        if (const std::optional<LoopSource> source = enumFromText<LoopSource>(it.key())) {
            table[*source] = int(it.value().toDouble());
        }
    }
    return table;
}

void HeadsUpMemory::saveIgnored(UserDefaults* defaults, const IgnoredInARow& table) {
    QJsonObject object;
    for (const auto& [source, count] : table) {
        object.insert(enumText(source), count);
    }
    storeJson(defaults, kIgnoredKey, QJsonDocument(object));
}

// Loaded on first use and kept; from then on the copy in memory is what counts and the store is
// only written.
const LastVisits& HeadsUpMemory::lastVisits() {
    if (!lastVisits_) {
        lastVisits_ = loadLastVisits(defaults_);
    }
    return *lastVisits_;
}

// Days are filtered at loading, not on each read. Keys of an earlier day may linger in memory, but
// they carry that day's suffix and match nothing today.
const TextSet& HeadsUpMemory::toldUrgent() {
    if (!toldUrgent_) {
        toldUrgent_ = loadToldUrgent(defaults_, clock_.now(), zone_);
    }
    return *toldUrgent_;
}

const IgnoredInARow& HeadsUpMemory::ignoredInARow() {
    if (!ignored_) {
        ignored_ = loadIgnored(defaults_);
    }
    return *ignored_;
}

// Settles the visit: engaged sets the count to 0, told but ignored adds 1, never told leaves it.
// The source is returned only as the count reaches `kBackOffCount`: going from one below it
// reports the source, and further ignored visits do not. The record is cleared first, so a second
// call returns nothing.
std::optional<LoopSource> HeadsUpMemory::close() {
    if (!record) {
        return std::nullopt;
    }
    const HeadsUpRecord closed = *record;
    record.reset();
    const int n = ignoredAt(closed.source);
    const int m = closed.engaged ? 0 : closed.told ? n + 1 : n;
    if (m != n) {
        setIgnored(closed.source, m);
    }
    if (m >= kBackOffCount && n < kBackOffCount) {
        return closed.source;
    }
    return std::nullopt;
}

// Only notes it on the open visit; the count itself changes in `close`. Without an open visit
// nothing happens.
void HeadsUpMemory::markEngaged() {
    if (record) {
        record->engaged = true;
    }
}

std::optional<Timestamp> HeadsUpMemory::recordVisit(LoopSource source, Timestamp at) {
    // Called for its loading: `lastVisits_` must hold a table before it is searched and changed
    // below, or the saved visits would be lost.
    lastVisits();
    std::optional<Timestamp> previous;
    if (const auto it = lastVisits_->find(source); it != lastVisits_->end()) {
        previous = it->second;
    }
    (*lastVisits_)[source] = at;
    saveLastVisits();
    return previous;
}

void HeadsUpMemory::tell(const QString& urgentKey) {
    // Loads the stored keys first, so that the save below adds to them rather than replacing them.
    // Telling the same key twice leaves one entry.
    toldUrgent();
    toldUrgent_->insert(urgentKey);
    saveToldUrgent();
}

void HeadsUpMemory::setIgnored(LoopSource source, int count) {
    // The table has to be loaded before one count is set, since the save writes it whole.
    ignoredInARow();
    (*ignored_)[source] = count;
    saveIgnored();
}

void HeadsUpMemory::saveLastVisits() {
    QJsonObject object;
    for (const auto& [source, at] : lastVisits()) {
        object.insert(enumText(source), at.unixSeconds());
    }
    storeJson(defaults_, kLastVisitsKey, QJsonDocument(object));
}

// Writes only today's keys, so the store does not grow from day to day; the set in memory is left
// uncut.
void HeadsUpMemory::saveToldUrgent() {
    QJsonArray array;
    for (const QString& key : ofToday(toldUrgent(), clock_.now(), zone_)) {
        array.append(key);
    }
    storeJson(defaults_, kToldUrgentKey, QJsonDocument(array));
}

void HeadsUpMemory::saveIgnored() { saveIgnored(defaults_, ignoredInARow()); }

} // namespace brx::windows

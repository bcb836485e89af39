/*
 * Turns the fix tracker preferences into one flat record and converts that record to and from
 * JSON. fixesFact fills it from the model, toJson writes it in a fixed key order, and fromJson
 * gives a record back only when the types fit. sendsFixesFact decides from the preferences and the
 * sync state whether there is something to send.
 */
#include "agents/FixesFact.h"

#include "foundation/Enum.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/ModelParts.h"
#include "model/SyncState.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace brx {

namespace {

// A start exactly this old is already dropped, because the test in fixesFact is strict.
constexpr double kStartsKeptSeconds = 604800;

QJsonValue orNull(const std::optional<QString>& text) { return text ? QJsonValue(*text) : QJsonValue(); }

// An absent key and a null both give none. A value of another type sets *wrong, which is never
// cleared here, so one flag can serve several calls and be checked once after the last.
std::optional<QString> textOrNone(const QJsonObject& o, const char* key, bool* wrong) {
    const QJsonValue value = o.value(QLatin1StringView(key));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        *wrong = true;
    return value.toString();
}

// 3.0 passes and 3.5 does not. The limit lies just below 2^53, up to which a double holds each
// whole number exactly, so the cast loses nothing.
std::optional<qint64> wholeNumber(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15)
        return std::nullopt;
    return qint64(d);
}

// Fractions of a second are floored, so 10.9 becomes 10, and a time before 1970 moves to the
// earlier second as well.
QString internetTime(Timestamp t) {
    const qint64 unix = qint64(std::floor(t.seconds + Timestamp::kUnixOffset));
    return QDateTime::fromSecsSinceEpoch(unix, Qt::UTC).toString(Qt::ISODate);
}

} // namespace

QByteArray FixesFact::toJson() const {
    // Written by hand, in order: the codec leaves absent values out, the
    // fact writes them as null.
    QJsonArray startList;
    for (const QString& s : starts)
        startList.append(s);
    // QJsonDocument takes only an array or an object at the top, so the value is wrapped in an
    // array and the brackets are cut off again: ["a"] becomes "a". Qt does the escaping this way.
    const auto text = [](const QJsonValue& v) { return QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).mid(1).chopped(1); };
    QByteArray out = "{";
    const auto add = [&](const char* key, const QJsonValue& value) {
        // Beyond the opening brace there is already a pair, so a comma is due.
        if (out.size() > 1)
            out += ',';
        out += '"' + QByteArray(key) + "\":" + text(value);
    };
    add("v", double(v));
    add("tracker", orNull(tracker));
    add("target", orNull(target));
    add("targetName", orNull(targetName));
    add("agent", orNull(agent));
    add("delegateId", orNull(delegateId));
    add("linearRepo", orNull(linearRepo));
    add("dailyCap", double(dailyCap));
    add("starts", startList);
    return out + '}';
}

std::optional<FixesFact> FixesFact::fromJson(QByteArrayView json) {
    const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject o = document.object();
    const std::optional<qint64> v = wholeNumber(o.value("v"));
    const std::optional<qint64> cap = wholeNumber(o.value("dailyCap"));
    const QJsonValue starts = o.value("starts");
    if (!v || !cap || !starts.isArray())
        return std::nullopt;
    FixesFact fact;
    fact.v = *v;
    fact.dailyCap = *cap;
    bool wrong = false;
    for (const QJsonValue& s : starts.toArray()) {
        if (!s.isString())
            return std::nullopt;
        fact.starts.push_back(s.toString());
    }
    fact.tracker = textOrNone(o, "tracker", &wrong);
    fact.target = textOrNone(o, "target", &wrong);
    fact.targetName = textOrNone(o, "targetName", &wrong);
    fact.agent = textOrNone(o, "agent", &wrong);
    fact.delegateId = textOrNone(o, "delegateId", &wrong);
    fact.linearRepo = textOrNone(o, "linearRepo", &wrong);
    if (wrong)
        return std::nullopt;
    return fact;
}

FixesFact agents::fixesFact(const AppModel& model, Timestamp now) {
    FixesFact fact;
    const Preferences& prefs = coreState(model).prefs();
    // With no tracker the fact keeps its defaults: v 1, a cap of 5, no starts and null for the
    // rest.
    if (!prefs.fixTracker)
        return fact;
    const FixTracker& tracker = *prefs.fixTracker;
    const QString kind = tracker.tracker == FiledIssue::Tracker::linear ? QStringLiteral("linear")
                                                                        : QStringLiteral("github");
    // Auto-start settings are kept per tracker under its kind and id, as in "github:" followed by
    // the id. A tracker without an entry gets a default FixAutoStart, whose cap then replaces the
    // fact's own.
    const auto stored = prefs.fixAutoStart.find(kind + QLatin1Char(':') + tracker.id);
    const FixAutoStart settings = stored != prefs.fixAutoStart.end() ? stored->second : FixAutoStart{};
    fact.tracker = kind;
    fact.target = tracker.id;
    fact.targetName = tracker.name;
    if (settings.agent)
        fact.agent = enumText(*settings.agent);
    if (settings.delegate)
        fact.delegateId = settings.delegate->id;
    fact.linearRepo = settings.repo;
    fact.dailyCap = settings.dailyCap;
    std::vector<Timestamp> recent;
    // A start later than `now` gives a negative age and is kept.
    for (const Timestamp& t : settings.starts)
        if (now - t < kStartsKeptSeconds)
            recent.push_back(t);
    std::sort(recent.begin(), recent.end(), [](Timestamp a, Timestamp b) { return a.seconds < b.seconds; });
    for (const Timestamp& t : recent)
        fact.starts.push_back(internetTime(t));
    return fact;
}

bool agents::sendsFixesFact(const AppModel& model) {
    // A sentFixes without a value counts as not sent.
    return coreState(model).prefs().fixTracker.has_value() ||
           syncState(model).graph.sentFixes.value_or(false);
}

} // namespace brx

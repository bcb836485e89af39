/*
 * Reduces cards, errors, ages and codes to the short texts that usage events carry, and checks
 * properties against their fixed vocabularies. `draftSent` starts from the card's properties and
 * adds to them; `draftFailed` pairs a coarse reason with the code from `errorReason`. Exact ages
 * and error messages stay out of the events, because they are turned into buckets and codes first.
 * `offVocabulary` asks `vocabularyOf` about each key, where an empty list means that the key is
 * unrestricted.
 */
#include "model/records/UsageEvent.h"

#include "model/Loop.h"

#include <algorithm>

namespace brx {

// Takes two enum texts and a flag, so none of the card's own wording enters the event.
UsageProperties UsageEvent::cardProperties(const Loop& loop) {
    return {{QStringLiteral("source"), enumText(loop.source)},
            {QStringLiteral("kind"), enumText(loop.kind)},
            {QStringLiteral("has_draft"), loop.hasDraft()}};
}

QString UsageEvent::ageBucket(const Loop& loop, Timestamp now) {
    // The difference is in seconds: a card added 7200 seconds ago is 120 minutes old and reads
    // "under_4h". A start later than `now` gives a negative age, which reads "under_5m".
    const double minutes = (now - loop.addedAt.value_or(loop.receivedAt)) / 60;
    if (minutes < 5)
        return QStringLiteral("under_5m");
    // The tests must run in rising order, as each relies on the smaller bounds having failed.
    // Bounds are exclusive: exactly 60 minutes is already "under_4h".
    if (minutes < 60)
        return QStringLiteral("under_1h");
    if (minutes < 240)
        return QStringLiteral("under_4h");
    if (minutes < 1440)
        return QStringLiteral("under_1d");
    if (minutes < 4320)
        return QStringLiteral("under_3d");
    return QStringLiteral("3d_plus");
}

UsageEvent UsageEvent::draftSent(const QString& action, const Loop& loop, std::optional<Timestamp> now) {
    UsageEvent event{QStringLiteral("draft_sent"), cardProperties(loop)};
    event.properties[QStringLiteral("action")] = action;
    // `draftEditedAt` is tested first, so a draft never edited reads "none" even when `modelDraft`
    // is set. Only for an edited draft does `modelDraft` choose between "rewritten" and "edited".
    event.properties[QStringLiteral("edit")] = !loop.draftEditedAt ? QStringLiteral("none")
                                               : loop.modelDraft   ? QStringLiteral("rewritten")
                                                                   : QStringLiteral("edited");
    // Without `now` the "age" key is left out altogether instead of being sent empty.
    if (now)
        event.properties[QStringLiteral("age")] = ageBucket(loop, *now);
    return event;
}

UsageEvent UsageEvent::draftFailed(const RequestError& error) {
    const auto* api = std::get_if<APIError>(&error);
    // The null test must come first, since the other conditions read through `api`. A 429 from
    // another service, or one without the marker in its body, stays a plain "error"; in both cases
    // the "error" property still reads "http_429".
    const bool dailyLimit = api && api->kind == APIError::Kind::http && api->service == QStringLiteral("Brenvix") &&
                            api->status == 429 && api->body.contains(QStringLiteral("daily_limit"));
    return {QStringLiteral("draft_failed"),
            {{QStringLiteral("reason"), dailyLimit ? QStringLiteral("daily_limit") : QStringLiteral("error")},
             {QStringLiteral("error"), errorReason(error)}}};
}

// Bounds are exclusive here too: an action undone after exactly 10 seconds reads "under_1m".
QString UsageEvent::undoneAfter(double seconds) {
    if (seconds < 10)
        return QStringLiteral("under_10s");
    if (seconds < 60)
        return QStringLiteral("under_1m");
    if (seconds < 600)
        return QStringLiteral("under_10m");
    return QStringLiteral("10m_plus");
}

QString UsageEvent::errorReason(const RequestError& error) {
    const auto* api = std::get_if<APIError>(&error);
    // Whatever the transport met, a time-out included, is the network's.
    if (!api)
        return QStringLiteral("network");
    switch (api->kind) {
    case APIError::Kind::http:
        return QStringLiteral("http_") + QString::number(api->status);
    case APIError::Kind::missingKey:
        return QStringLiteral("no_key");
    case APIError::Kind::refused:
        return QStringLiteral("refused");
    case APIError::Kind::notConnected:
        return QStringLiteral("not_connected");
    case APIError::Kind::timedOut:
        return QStringLiteral("timed_out");
    case APIError::Kind::signInDeclined:
        return QStringLiteral("declined");
    case APIError::Kind::badResponse:
        return QStringLiteral("bad_response");
    }
    // Reached only by a kind that has no case above. The switch has no default, so compilers that
    // warn about unhandled enum values can point out a newly added kind.
    return QStringLiteral("other");
}

QString UsageEvent::dismissReason(qint64 code) {
    // The position in this array is the code itself, so reordering the texts would change what
    // existing codes mean. The bound in the return below must grow with the array.
    static const QString names[] = {QStringLiteral("not_for_me"), QStringLiteral("not_mine"),
                                    QStringLiteral("fewer_from"), QStringLiteral("never_from"),
                                    QStringLiteral("sweep")};
    return code >= 0 && code < 5 ? names[code] : names[0];
}

const std::vector<QString>& UsageEvent::vocabularyOf(const QString& key) {
    static const std::vector<QString> services = {
        QStringLiteral("google"),      QStringLiteral("slack"), QStringLiteral("github"),
        QStringLiteral("linear"),      QStringLiteral("granola"), QStringLiteral("reminders"),
        QStringLiteral("claude_code"), QStringLiteral("codex"), QStringLiteral("cursor"),
        QStringLiteral("app")};
    // The built-in connectors by their recipe ids (connectors/Recipe.cpp).
    static const std::vector<QString> apps = {QStringLiteral("todoist"), QStringLiteral("custom")};
    static const std::vector<QString> places = {QStringLiteral("email"), QStringLiteral("chat"),
                                                QStringLiteral("agent"), QStringLiteral("other")};
    // Static like the other lists because the function returns a reference; a local list would be
    // gone by the time the caller read it.
    static const std::vector<QString> free;
    if (key == u"service")
        return services;
    if (key == u"app")
        return apps;
    if (key == u"place")
        return places;
    return free;
}

std::optional<QString> UsageEvent::offVocabulary(const UsageProperties& properties) {
    for (const auto& [key, value] : properties) {
        // Keys without fixed texts, such as "action" or "edit", pass with whatever value they
        // hold.
        const std::vector<QString>& fixed = vocabularyOf(key);
        if (fixed.empty())
            continue;
        // A number or flag gives a null pointer here and is refused before the search. The
        // comparison is exact, so "Email" under "place" is refused as well. Only the key is
        // returned, which keeps the refused text out of the answer. The map is sorted by key, so
        // if both "service" and "app" are wrong, "app" is the one reported.
        const QString* text = std::get_if<QString>(&value);
        if (!text || std::find(fixed.begin(), fixed.end(), *text) == fixed.end())
            return key;
    }
    return std::nullopt;
}

} // namespace brx

/*
 * Answers who the other person of a Slack direct message is and which time zone a Slack user has,
 * from maps in the model's sources state first and from Slack on a miss. slackDMPartner goes from
 * channel to user id and from there to name and e-mail; slackTimeZone goes from user id to zone.
 * Both store a profile through rememberSlackPerson, so what one has read serves the other. The
 * model can go away during a co_await, so each wait is followed by a check before the model is
 * touched again.
 */
#include "slack/SlackPartner.h"

#include "model/FieldIds.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/Moment.h"
#include "model/records/Person.h"

#include "foundation/HttpClient.h"
#include "foundation/Text.h"
#include "slack/SlackClient.h"

#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

// The entry of `map` for `key`, or none.
template <class T> std::optional<T> entry(const TextMap<T>& map, const QString& key) {
    const auto it = map.find(key);
    if (it == map.end())
        return std::nullopt;
    return it->second;
}

// Stores `value` under `key`, or removes the entry when there is none.
template <class T> void store(TextMap<T>& map, const QString& key, const std::optional<T>& value) {
    if (value)
        map[key] = *value;
    else
        map.erase(key);
}

} // namespace

void slack::rememberSlackPerson(AppModel& model, const QString& id, const SlackClient::Person& person) {
    // The name is written on every profile read, so an entry here also tells slackDMPartner that
    // the profile has been read.
    sourcesState(model).slackNames[id] = person.name;
    store(sourcesState(model).slackEmails, id, person.email);
    store(sourcesState(model).slackZones, id, person.timeZone);
    store(sourcesState(model).slackPhotos, id, person.photo);
}

std::optional<QTimeZone> slack::knownSlackTimeZone(const AppModel& model, const QString& id) {
    const std::optional<QString> name = entry(sourcesState(model).slackZones, id);
    if (!name)
        return std::nullopt;
    const QTimeZone zone(name->toUtf8());
    return zone.isValid() ? std::optional(zone) : std::nullopt;
}

// `channel` is taken by value: the coroutine needs its own copy after it has been suspended.
QCoro::Task<slack::SlackDMPartner> slack::slackDMPartner(AppModel& model, QString channel) {
    const std::optional<QString> token = list::slackUserToken(model);
    if (!token || token->isEmpty())
        co_return slack::SlackDMPartner{};
    ModelPointer self(&model);
    const SlackClient slack = SlackClient::of(model, *token);

    if (!sourcesState(model).slackDMPartners.contains(channel)) {
        const auto user = co_await slack.directMessageUser(channel);
        if (!self)
            co_return slack::SlackDMPartner{};
        // Three things can be missing: the call's success, a user in the answer, and a non-empty
        // id. Only a full id is stored, since any entry stops later calls from asking Slack.
        if (user && *user && !(*user)->isEmpty()) sourcesState(model).slackDMPartners[channel] = **user;
    }
    const std::optional<QString> partner = entry(sourcesState(model).slackDMPartners, channel);
    if (!partner)
        co_return slack::SlackDMPartner{};

    // Only the name is tested, so a known person without an e-mail is not read again for it.
    if (!sourcesState(model).slackNames.contains(*partner)) {
        const auto person = co_await slack.person(*partner);
        if (!self)
            co_return slack::SlackDMPartner{};
        if (person)
            rememberSlackPerson(model, *partner, *person);
    }

    slack::SlackDMPartner result;
    result.name = entry(sourcesState(model).slackNames, *partner);
    if (const std::optional<QString> email = entry(sourcesState(model).slackEmails, *partner))
        result.email = lowercased(*email);
    co_return result;
}

QCoro::Task<std::optional<QTimeZone>> slack::slackTimeZone(AppModel& model, std::optional<QString> userID) {
    if (!userID)
        co_return std::nullopt;
    if (!sourcesState(model).slackZones.contains(*userID)) {
        const std::optional<QString> token = list::slackUserToken(model);
        if (token && !token->isEmpty()) {
            ModelPointer self(&model);
            const auto person = co_await SlackClient::of(model, *token).person(*userID);
            if (!self)
                co_return std::nullopt;
            if (person)
                rememberSlackPerson(model, *userID, *person);
        }
    }
    // Cache hit, missing token and failed read all end here; the last two find no entry and give
    // none.
    co_return knownSlackTimeZone(model, *userID);
}

} // namespace brx

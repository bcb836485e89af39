/*
 * Finds the name and email of the other person in a Slack direct message, in two steps: channel to
 * user id, then user id to person. Each step asks Slack only when the model's maps in sources()
 * lack the answer, and stores what it learns there for later calls.
 */
#include "model/AppModel.h"
#include "model/FieldIds.h"
#include "model/SourcesState.h"

#include "foundation/HttpClient.h"
#include "foundation/Text.h"
#include "slack/SlackClient.h"

#include <QPointer>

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

QCoro::Task<AppModel::SlackDMPartner> AppModel::slackDMPartner(QString channel) {
    const std::optional<QString> token = slackUserToken();
    if (!token || token->isEmpty())
        co_return SlackDMPartner{};
    // The model may be destroyed during either wait, so `self` is checked after each one before
    // any member is touched.
    QPointer<AppModel> self(this);
    const SlackClient slack(*env().http, env().endpoints.slack);

    if (!sources().slackDMPartners.contains(channel)) {
        const auto user = co_await slack.channelUser(*token, channel);
        if (!self)
            co_return SlackDMPartner{};
        // A failed or empty answer is not stored, so the next call asks again.
        if (user && *user && !(*user)->isEmpty())
            sources().slackDMPartners[channel] = **user;
    }
    const std::optional<QString> partner = entry(sources().slackDMPartners, channel);
    if (!partner)
        co_return SlackDMPartner{};

    // The name alone marks a person as known; the other details are stored along with it.
    if (!sources().slackNames.contains(*partner)) {
        const auto person = co_await slack.person(*token, *partner);
        if (!self)
            co_return SlackDMPartner{};
        if (person) {
            sources().slackNames[*partner] = person->name;
            // A detail Slack no longer gives is removed, not left at its old value.
            store(sources().slackEmails, *partner, person->email);
            store(sources().slackZones, *partner, person->timeZone);
            store(sources().slackPhotos, *partner, person->photo);
        }
    }

    // If the person could not be read, the result simply lacks what the maps don't hold.
    SlackDMPartner result;
    result.name = entry(sources().slackNames, *partner);
    if (const std::optional<QString> email = entry(sources().slackEmails, *partner))
        result.email = lowercased(*email);
    co_return result;
}

} // namespace brx

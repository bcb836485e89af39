#include "slack/SlackPartner.h"

#include "list/Moment.h"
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

QCoro::Task<slack::SlackDMPartner> slack::slackDMPartner(AppModel& model, QString channel) {
    const std::optional<QString> token = list::slackUserToken(model);
    if (!token || token->isEmpty())
        co_return slack::SlackDMPartner{};
    QPointer<AppModel> self(&model);
    const SlackClient slack = SlackClient::of(model, *token);

    if (!model.sources().slackDMPartners.contains(channel)) {
        const auto user = co_await slack.directMessageUser(channel);
        if (!self)
            co_return slack::SlackDMPartner{};
        if (user && *user && !(*user)->isEmpty())
            model.sources().slackDMPartners[channel] = **user;
    }
    const std::optional<QString> partner = entry(model.sources().slackDMPartners, channel);
    if (!partner)
        co_return slack::SlackDMPartner{};

    if (!model.sources().slackNames.contains(*partner)) {
        const auto person = co_await slack.person(*partner);
        if (!self)
            co_return slack::SlackDMPartner{};
        if (person) {
            model.sources().slackNames[*partner] = person->name;
            store(model.sources().slackEmails, *partner, person->email);
            store(model.sources().slackZones, *partner, person->timeZone);
            store(model.sources().slackPhotos, *partner, person->photo);
        }
    }

    slack::SlackDMPartner result;
    result.name = entry(model.sources().slackNames, *partner);
    if (const std::optional<QString> email = entry(model.sources().slackEmails, *partner))
        result.email = lowercased(*email);
    co_return result;
}

} // namespace brx

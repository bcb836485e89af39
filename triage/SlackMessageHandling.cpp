/*
 * Takes one incoming Slack message through a chain of gates, cheapest first, and hands what is
 * left to judgeSlackMessage. The names, e-mail addresses, places and sharing flags it reads are
 * stored in the model's sources state, which later steps look up again instead of passing values
 * along. The person and place reads therefore have to come before the outside test, the reminder
 * and promise checks and the plain text. The model can go away during an await, so a guard pointer
 * is tested before the model is used again.
 */
#include "triage/SlackMessageHandling.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "foundation/Timestamp.h"
#include "model/AppWiring.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SlackMentions.h"
#include "model/SourcesState.h"
#include "model/records/Moment.h"
#include "model/records/Person.h"
#include "slack/SlackClient.h"
#include "slack/SlackColleagues.h"
#include "slack/SlackPartner.h"
#include "slack/SlackPersonReads.h"
#include "slack/SlackText.h"
#include "triage/PromisesToYou.h"
#include "triage/SlackJudging.h"
#include "triage/TheyPromised.h"

#include <QPointer>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

// The directory's entry for `key`, or none.
template <class T> std::optional<T> directoryEntry(const TextMap<T>& map, const QString& key) {
    const auto it = map.find(key);
    // The value is copied out, so the result stays good when another handling changes the map
    // during an await.
    return it == map.end() ? std::nullopt : std::optional<T>(it->second);
}

// A failed Slack read: reported, and tried again only when it may pass.
SlackHandling slackReadFailed(AppModel& model, const RequestError& error) {
    recordProblem(model, QStringLiteral("Slack: ") + describe(error),
                  ErrorSource{ErrorSource::Kind::slack, {}});
    return isTemporaryFailure(error) ? SlackHandling::retry() : SlackHandling::done();
}

// The sender as the directory knows them (display name, e-mail address
// lowercased); none before they are known.
std::optional<Person> knownSender(const AppModel& model, const QString& sender) {
    const std::optional<QString> name = directoryEntry(sourcesState(model).slackNames, sender);
    // The name decides whether the sender is known. A missing address still gives a Person, just
    // without an e-mail.
    if (!name)
        return std::nullopt;
    const std::optional<QString> email = directoryEntry(sourcesState(model).slackEmails, sender);
    return Person{*name, email ? std::optional<QString>(lowercased(*email)) : std::nullopt, std::nullopt};
}

} // namespace

QCoro::Task<SlackHandling> slack::handleSlackMessage(AppModel& model, SlackMessageEvent event, SlackMentionContext context) {
    const std::optional<SlackIdentity>& identity = sourcesState(model).slackIdentity;
    const std::optional<QString> token = list::slackUserToken(model);
    if (!identity || !token)
        co_return SlackHandling::done();
    // The id and team are copied before the first await. `identity` refers into the model's state,
    // which can change while a read is awaited.
    const QString me = identity->userId;
    const std::optional<QString> team = identity->teamId;

    // What never concerns the user goes before any Slack read.
    if (!event.user || *event.user == me || event.botId)
        co_return SlackHandling::done();
    // An ordinary message has no subtype and passes; one with a subtype must be in the kept set.
    if (event.subtype && !slackKeptSubtypes().contains(*event.subtype))
        co_return SlackHandling::done();
    const QString sender = *event.user;
    const bool direct = event.isDirect();
    // The closing bracket belongs to the match: for the user U12, "<@U12>" counts but "<@U123>"
    // does not.
    const bool mentioned = event.text.contains(QStringLiteral("<@") + me + u'>');
    const bool concerns = !direct && !mentioned && isAddressed(event, me, context.names, context.inThread);
    // A channel message that neither mentions nor addresses the user passes only as a possible
    // outside question. That is provisional, since sharing and the sender's address are known only
    // after the reads below.
    if (!direct && !mentioned && !concerns && !isOutsideQuestion(event, team))
        co_return SlackHandling::done();

    // The people directory: the sender and everyone mentioned, one read
    // after another, each id once it has no entry (another message's
    // handling may have filled it meanwhile).
    ModelPointer self(&model);
    const SlackClient client = SlackClient::of(model, *token);
    // The sender comes first and repeats are dropped, so somebody mentioned twice, or a sender who
    // mentions themselves, takes one turn in the loop.
    TextList ids{sender};
    for (const QString& id : slackMentionIDs(event.text))
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    for (const QString& id : ids) {
        while (!sourcesState(model).slackNames.contains(id)) {
            // Another handling's read of the same person is waited for, not
            // made twice; when it failed, this one reads.
            const auto person = co_await readSlackPersonOnce(model, client, id);
            if (!self)
                co_return SlackHandling::done();
            // The answer has three forms: empty after waiting for another handling, an error, or
            // the person. On empty the loop tests the directory again, and reads once more if the
            // name is still absent.
            if (!person)
                continue;
            // One failed read ends the handling, even for somebody who is only mentioned. People
            // stored before it stay in the directory, so a retry need not read them again.
            if (!*person)
                co_return slackReadFailed(model, person->error());
            rememberSlackPerson(model, id, **person);
        }
    }

    // The place directory.
    const QString& channel = event.channel;
    // A direct conversation needs only its place name. The sharing flag is used by the outside
    // test alone, which direct messages never reach.
    if (direct) {
        if (!sourcesState(model).slackPlaces.contains(channel)) {
            const auto place = co_await client.placeName(channel, event.channelType);
            if (!self)
                co_return SlackHandling::done();
            if (!place)
                co_return slackReadFailed(model, place.error());
            sourcesState(model).slackPlaces[channel] = *place;
        }
    } else if (!sourcesState(model).slackPlaces.contains(channel) ||
               !sourcesState(model).slackExtShared.contains(channel)) {
        // One call gives both name and sharing, so it is made when either is absent and both
        // entries are written together.
        const auto place = co_await client.channelNameAndSharing(channel);
        if (!self)
            co_return SlackHandling::done();
        if (!place)
            co_return slackReadFailed(model, place.error());
        sourcesState(model).slackPlaces[channel] = place->first;
        sourcesState(model).slackExtShared[channel] = place->second;
    }

    // A channel message that came in only as an outside person's question:
    // judged only in a channel shared with another organisation, and not
    // when the sender is a colleague after all.
    bool outside = false;
    // The same three conditions as the early gate, so only a message let through as an outside
    // question gets in here.
    if (!direct && !mentioned && !concerns) {
        if (!directoryEntry(sourcesState(model).slackExtShared, channel).value_or(false))
            co_return SlackHandling::done();
        // A sender with no known address cannot be recognised as a colleague and stays outside.
        if (const std::optional<QString> email = directoryEntry(sourcesState(model).slackEmails, sender);
            email && isColleagueAddress(model, *email))
            co_return SlackHandling::done();
        outside = true;
    }

    const Timestamp at = Timestamp::fromUnixSeconds(slackTimeValue(event.ts));
    // This hook runs for channel messages as well as direct ones, but only for those that passed
    // every gate above. It is optional, so it is tested before the call.
    if (const std::optional<Person> person = knownSender(model, sender))
        if (const auto& wrote = appWiring().personWrote)
            wrote(model, *person, QStringLiteral("Slack"), at);
    // Only one-to-one conversations have the type "im"; group conversations skip both checks below
    // and go on to the judgment.
    if (event.channelType == u"im") {
        if (const std::optional<Person> person = knownSender(model, sender)) {
            const QString plain =
                strippingInvisibles(slackPlainText(event.text, sourcesState(model).slackNames));
            // The last argument names the message by channel and ts, for example
            // "D1:1700000000.000100".
            QCoro::Task<void> delivered =
                triage::checkDelivery(model, *person, plain, QStringLiteral("Slack"), at, channel + u':' + event.ts);
            co_await std::move(delivered);
            if (!self)
                co_return SlackHandling::done();
        }
        // The sender is looked up afresh, because the directory may have changed while the
        // delivery check was awaited.
        if (const std::optional<Person> person = knownSender(model, sender)) {
            co_await triage::owedLoopFromSlack(model, event, person->name, person->email);
            if (!self)
                co_return SlackHandling::done();
        }
    }

    SlackJudging message;
    message.event = event;
    message.text = slackPlainText(event.text, sourcesState(model).slackNames);
    // Without a directory entry the sender's Slack id stands in for the name, so the field is
    // filled either way.
    message.name = directoryEntry(sourcesState(model).slackNames, sender).value_or(sender);
    message.email = directoryEntry(sourcesState(model).slackEmails, sender);
    message.timeZone = knownSlackTimeZone(model, sender);
    message.place =
        directoryEntry(sourcesState(model).slackPlaces, channel).value_or(QStringLiteral("Slack"));
    message.outside = outside;
    // This path handles messages as they arrive, so the score still decides whether a card is
    // raised.
    message.broughtIn = false;
    co_return co_await judgeSlackMessage(model, std::move(message));
}

} // namespace brx

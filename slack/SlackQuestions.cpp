/*
 * Picks out messages that wait for an answer, keeps them in slackQuestions and finds the person
 * each one waits on. noteSlackQuestion decides from the event and the model's state alone, and
 * does not test who wrote the message: the caller must pass the user's own. A direct-message
 * question may be kept without a partner; slackQuestionPartner then looks the person up, asking
 * Slack if needed, and stores the answer in slackDMPartners, where the next question of that
 * channel finds it.
 */
#include "slack/SlackQuestions.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "foundation/Timestamp.h"
#include "google/FollowUps.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ProblemTexts.h"
#include "model/SlackMentions.h"
#include "model/SourcesState.h"
#include "model/records/PromiseLens.h"
#include "slack/SlackText.h"

#include <QPointer>

#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

// Words of the footers that forwarded newsletters and notifications carry.
bool hasNewsletterFooter(const QString& text) {
    QString folded = lowercased(text);
    // Typeset apostrophes become plain ones, so that "You’re receiving this" matches. The phrases
    // must stay lower case, since they are compared with lowercased text.
    folded.replace(QChar(0x2019), u'\'');
    static const QStringView phrases[] = {
        u"unsubscribe",
        u"you're getting this because",
        u"you are getting this because",
        u"you're receiving this",
        u"you are receiving this",
        u"you received this email because",
        u"receiving this email because",
        u"manage your email preferences",
        u"update your email preferences",
        u"to stop receiving these",
    };
    return std::ranges::any_of(phrases, [&](QStringView p) { return folded.contains(p); });
}

// The one person other than the user that `text` mentions; none when it
// mentions nobody else or several.
std::optional<QString> onlyOtherMention(const QString& text, const std::optional<SlackIdentity>& me) {
    // Repeated mentions count once: A, A and the user give A, while A and B give none. While the
    // user's identity is unknown, their own id counts like any other.
    TextList others;
    for (const QString& id : slackMentionIDs(text)) {
        if ((me && id == me->userId) || std::ranges::find(others, id) != others.end())
            continue;
        others.push_back(id);
    }
    if (others.size() != 1)
        return std::nullopt;
    return others.front();
}

std::optional<QString> questionEntry(const TextMap<QString>& map, const QString& key) {
    const auto it = map.find(key);
    return it == map.end() ? std::nullopt : std::optional(it->second);
}

bool lacksConversationScope(const RequestError& error) {
    const APIError* api = std::get_if<APIError>(&error);
    return api && api->kind == APIError::Kind::http && api->service == u"Slack" && api->body == u"missing_scope";
}

} // namespace

void slack::noteSlackQuestion(AppModel& model, const SlackMessageEvent& event) {
    if (event.subtype && !slackKeptSubtypes().contains(*event.subtype))
        return;
    // Links are taken out first, so that a "?" in a web address does not make the message look
    // like a question.
    const QString withoutLinks = slackTextWithoutLinks(event.text, sourcesState(model).slackNames);
    if (!FollowUps::expectsReply(withoutLinks) || hasNewsletterFooter(withoutLinks))
        return;

    SlackQuestion question;
    question.channel = event.channel;
    question.ts = event.ts;
    question.text = strippingInvisibles(slackPlainText(event.text, sourcesState(model).slackNames));
    question.askedAt = Timestamp::fromUnixSeconds(slackTimeValue(event.ts));
    if (event.channelType == u"im") {
        // A thread reply inside a direct message is not kept as a question.
        if (event.threadTs)
            return;
        // This may be none; slackQuestionPartner fills the gap later, so no call to Slack is
        // needed here.
        question.partner = questionEntry(sourcesState(model).slackDMPartners, event.channel);
    } else {
        question.partner = onlyOtherMention(event.text, sourcesState(model).slackIdentity);
        if (!question.partner)
            return;
        if (event.threadTs) {
            if (!event.text.contains(u'?'))
                return;
            const Loop* card = findLoop(model, slackConversationKey(event));
            // Only an open card stands in for the question; a closed one does not keep it from
            // being noted.
            if (card && card->status == Loop::Status::open)
                return;
        }
        // Slack names a thread by the ts of its first message. A message outside a thread would
        // start one itself, so its own ts is the one its replies will carry. Direct-message
        // questions return no thread here.
        question.thread = event.threadTs.value_or(event.ts);
        question.place = questionEntry(sourcesState(model).slackPlaces, event.channel);
        if (!question.place && event.channelType == u"mpim")
            question.place = QStringLiteral("Group message");
    }
    sourcesState(model).slackQuestions.insert_or_assign(question.key(), std::move(question));
    scheduleSave(model);
}

QCoro::Task<std::expected<std::optional<QString>, RequestError>>
slack::slackQuestionPartner(AppModel& model, SlackQuestion question, SlackClient client) {
    if (question.partner)
        co_return question.partner;
    if (std::optional<QString> known = questionEntry(sourcesState(model).slackDMPartners, question.channel))
        co_return known;

    ModelPointer self(&model);
    const auto user = co_await client.directMessageUser(question.channel);
    if (!self)
        co_return std::nullopt;
    if (user) {
        // A successful answer that names nobody is final: it is returned as none, is not stored,
        // and does not lead to the history below.
        if (*user) sourcesState(model).slackDMPartners[question.channel] = **user;
        co_return *user;
    }
    // Only the missing permission opens the way to the history; another failure, such as a lost
    // connection, says nothing about the partner and goes back to the caller.
    if (!lacksConversationScope(user.error()))
        co_return std::unexpected(user.error());

    const std::optional<SlackIdentity> me = sourcesState(model).slackIdentity;
    const auto writers = co_await client.historyUsers(question.channel, QStringLiteral("0"));
    if (!self)
        co_return std::nullopt;
    if (!writers)
        co_return std::unexpected(writers.error());
    const auto other =
        std::ranges::find_if(*writers, [&](const QString& id) { return !me || id != me->userId; });
    // When only the user has written so far, nothing is stored, so a later call looks again.
    if (other == writers->end())
        co_return std::nullopt;
    sourcesState(model).slackDMPartners[question.channel] = *other;
    co_return *other;
}

} // namespace brx

/*
 * Ends the waits that a Slack message from another person answers. noteSlackAnswer packs the event
 * into a SlackAnswer and picks the road: a direct message is settled by noteDirectAnswer alone,
 * while any other message goes through the check for outside threads, then the stored questions,
 * then the open follow-up cards. Questions sit in the sources state and are erased once answered,
 * with an Interaction recorded; cards sit in the core state and are closed by id. Questions and
 * follow-up cards yield only to a message strictly later than themselves.
 */
#include "slack/SlackThreadReplies.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "google/MailReads.h"
#include "model/CoreState.h"
#include "model/Interactions.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/SlackMentions.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/FirstName.h"
#include "model/records/Interaction.h"
#include "slack/SlackColleagues.h"
#include "slack/SlackReplyMarks.h"
#include "slack/SlackText.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

namespace {

// What one message from another person is, for the waits it may end.
struct SlackAnswer {
    // A reference, so a SlackAnswer must not outlive the event handed to noteSlackAnswer; it is
    // built and used within that one call.
    const SlackMessageEvent& event;
    QString user;
    double at = 0;          // the message's ts as a number
    Timestamp when;         // the same as a time
    bool mentionsMe = false;

    // The thread rule: a reply in a thread answers only what waits in that
    // thread; a top-level message answers what waits outside a thread, or
    // anything when it mentions the user.
    bool answersIn(const std::optional<QString>& thread) const {
        // A reply in thread "100.1" ends only a wait whose thread is "100.1". A wait without a
        // thread stays, even when the reply mentions the user.
        if (event.threadTs)
            return thread && *thread == *event.threadTs;
        return !thread || mentionsMe;
    }
};

void closeAnsweredOnItsOwn(AppModel& model, const QString& id, const QString& text,
                   std::optional<Interaction::Outcome> outcome) {
    google::closeOnItsOwn(model, id, text, std::nullopt, outcome);
}

QString repliedText(const Loop& card) { return firstName(card.counterpart) + QStringLiteral(" replied"); }

bool isColleague(const AppModel& model, const SlackMessageEvent& event, const QString& user) {
    // A matching team id settles it at once. A different or absent one is not yet a no, since the
    // address kept for the person may still show a colleague; without a kept address the answer is
    // false.
    const std::optional<SlackIdentity>& me = sourcesState(model).slackIdentity;
    if (event.userTeam && me && *event.userTeam == me->teamId)
        return true;
    const TextMap<QString>& emails = sourcesState(model).slackEmails;
    const auto email = emails.find(user);
    return email != emails.end() && slack::isColleagueAddress(model, email->second);
}

// A colleague's reply in the thread of an outside person's question closes
// the thread's card.
void closeAnsweredOutsideThread(AppModel& model, const SlackAnswer& answer) {
    if (!isColleague(model, answer.event, answer.user))
        return;
    // The caller has made sure that threadTs is set; the search below dereferences it without a
    // test.
    const std::vector<Loop>& loops = coreState(model).loops();
    const auto card = std::ranges::find_if(loops, [&](const Loop& l) {
        return slack::isOpenSlackMessageCard(l, answer.event.channel, *answer.event.threadTs);
    });
    // An unset `outside` counts as not outside. The asker writing again in their own thread has
    // answered nothing, so the card stays.
    if (card == loops.end() || !card->slack || card->slack->outside != true ||
        (card->slack->sender && *card->slack->sender == answer.user))
        return;
    const TextMap<QString>& names = sourcesState(model).slackNames;
    const auto name = names.find(answer.user);
    const QString first = name == names.end() ? QString() : firstName(name->second);
    const QString text =
        QStringLiteral("Answered by ") + (first.isEmpty() ? QStringLiteral("a colleague") : first);
    // Copied out before the close, since `card` points into the live list, which closing may
    // change.
    const QString id = card->id;
    closeAnsweredOnItsOwn(model, id, text, std::nullopt);
}

// Records that the person answered the user's question, once per person
// and question.
void recordAnswer(AppModel& model, const SlackQuestion& question, const SlackAnswer& answer) {
    const TextMap<QString>& names = sourcesState(model).slackNames;
    const auto name = names.find(answer.user);
    // Without a known name nothing is recorded. The callers have erased the question by then, so
    // it is not tried again later.
    if (name == names.end())
        return;
    const TextMap<QString>& emails = sourcesState(model).slackEmails;
    const auto email = emails.find(answer.user);
    // The folded address is the person's key; the "name:" prefix keeps a key made from a name
    // apart from one made from an address.
    const QString person = email != emails.end() ? keyFold(email->second)
                                                 : QStringLiteral("name:") + keyFold(name->second);
    std::vector<Interaction> entries = listState(model).interactions();
    if (std::ranges::any_of(entries, [&](const Interaction& i) {
            return i.person == person && i.receivedAt == question.askedAt &&
                   i.outcome == Interaction::Outcome::theyAnswered;
        }))
        return;
    Interaction answered;
    answered.loopID = question.followUpID();
    answered.person = person;
    answered.name = name->second;
    answered.source = Loop::Source::slack;
    answered.kind = Loop::Kind::followUp;
    answered.outcome = Interaction::Outcome::theyAnswered;
    answered.receivedAt = question.askedAt;
    answered.closedAt = answer.when;
    answered.account = QStringLiteral("slack");
    entries.push_back(std::move(answered));
    list::storeInteractions(model, std::move(entries));
}

// The user's questions in a conversation that the message answers.
void answerQuestions(AppModel& model, const SlackAnswer& answer) {
    TextMap<SlackQuestion>& questions = sourcesState(model).slackQuestions;
    // The loop header does not advance: a question that stays is stepped over with ++it, an
    // answered one is erased and erase() gives the next position.
    for (auto it = questions.begin(); it != questions.end();) {
        const SlackQuestion& q = it->second;
        if (q.channel != answer.event.channel || q.partner != answer.user || !answer.answersIn(q.thread) ||
            !(answer.at > slackTimeValue(q.ts))) {
            ++it;
            continue;
        }
        // A copy, because `q` refers into the map and the erase below destroys what it refers to.
        const SlackQuestion answered = q;
        it = questions.erase(it);
        recordAnswer(model, answered, answer);
        refreshContextSoon(model);
        scheduleSave(model);
    }
}

// The follow-up cards waiting on this person in this conversation.
void closeAnsweredFollowUps(AppModel& model, const SlackAnswer& answer) {
    // Walks a copy of the cards, since closing one may change the live list under the loop.
    const std::vector<Loop> cards = coreState(model).loops();
    for (const Loop& card : cards) {
        if (card.status != Loop::Status::open || card.kind != Loop::Kind::followUp || !card.slack)
            continue;
        // The card must wait in this channel, on this person, and in a thread the message may
        // answer. A message with the very time of the card does not close it.
        if (card.slack->channel != answer.event.channel || card.slack->mention != answer.user ||
            !answer.answersIn(card.slack->replyThread) || !(answer.when > card.receivedAt))
            continue;
        closeAnsweredOnItsOwn(model, card.id, repliedText(card), Interaction::Outcome::theyAnswered);
    }
}

// A direct message: who it is with, the question asked there, and its
// follow-up card.
void noteDirectAnswer(AppModel& model, const SlackAnswer& answer) {
    const QString& channel = answer.event.channel;
    // Noted before any time is compared, so the partner is kept even when the message answers
    // nothing.
    sourcesState(model).slackDMPartners.insert_or_assign(channel, answer.user);
    TextMap<SlackQuestion>& questions = sourcesState(model).slackQuestions;
    // The question is looked up by the channel id itself, and the thread rule is not asked: in a
    // direct conversation any later message answers it, in a thread or not.
    if (const auto it = questions.find(channel); it != questions.end() && answer.at > slackTimeValue(it->second.ts)) {
        const SlackQuestion answered = it->second;
        questions.erase(it);
        recordAnswer(model, answered, answer);
        scheduleSave(model);
    }
    // The card's id is the prefix followed by the channel id, so one direct conversation has one
    // follow-up id to look for.
    const QString followUp = QLatin1String(LoopIdPrefix::slackFollowUp) + channel;
    const std::vector<Loop>& loops = coreState(model).loops();
    const auto card = std::ranges::find_if(
        loops, [&](const Loop& l) { return l.id == followUp && l.status == Loop::Status::open; });
    if (card == loops.end() || !(answer.when > card->receivedAt))
        return;
    const QString id = card->id;
    closeAnsweredOnItsOwn(model, id, repliedText(*card), Interaction::Outcome::theyAnswered);
}

} // namespace

void slack::noteSlackAnswer(AppModel& model, const SlackMessageEvent& event) {
    if ((event.subtype && !slackKeptSubtypes().contains(*event.subtype)) || !event.user)
        return;
    const double at = slackTimeValue(event.ts);
    // mentionsMe starts as false and is filled in below; the roads taken before that do not read
    // it.
    SlackAnswer answer{event, *event.user, at, Timestamp::fromUnixSeconds(at), false};
    if (event.channelType == u"im") {
        noteDirectAnswer(model, answer);
        return;
    }
    // Group conversations ("mpim") are left out here, but their questions and follow-up cards are
    // still handled below.
    if (event.channelType != u"mpim" && event.threadTs)
        closeAnsweredOutsideThread(model, answer);
    const std::optional<SlackIdentity>& me = sourcesState(model).slackIdentity;
    // While the user's identity is unknown mentionsMe stays false, so a top-level message then
    // ends only waits outside a thread.
    if (me) {
        const TextList mentioned = slackMentionIDs(event.text);
        answer.mentionsMe = std::ranges::find(mentioned, me->userId) != mentioned.end();
    }
    answerQuestions(model, answer);
    closeAnsweredFollowUps(model, answer);
}

} // namespace brx

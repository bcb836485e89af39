/*
 * Turns unanswered Slack questions into follow-up cards, one question at a time.
 * followUpSlackQuestions copies the waiting questions and hands them to followUp, which asks
 * slackFollowUpTiming first, then reads who wrote since, finds the partner, name and place, has a
 * nudge drafted and swaps the question for a card. The map slackQuestions can change during a
 * co_await, so after a wait the model pointer is tested before the model is touched, and
 * stillWaiting before a question is changed or becomes a card.
 */
#include "slack/SlackFollowUps.h"

#include "ai/AIClients.h"
#include "ai/Drafter.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SortOrders.h"
#include "model/SourcesState.h"
#include "model/records/Moment.h"
#include "slack/SlackClient.h"
#include "slack/SlackPartner.h"
#include "slack/SlackQuestions.h"
#include "slack/SlackReplyMarks.h"
#include "ai/AIPause.h"

#include <QPointer>

#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// All in seconds: 13 days is 1,123,200, and kRecheck is 30 minutes.
constexpr double kDay = 86400;
constexpr double kStaleAfterDue = 13 * kDay;
constexpr double kLongestWait = 60 * kDay;
constexpr double kRecheck = 1800;

// One run of the pass: the client, the user's own id and whether a Slack
// failure was reported already.
struct FollowUpRun {
    AppModel& model;
    // Tested after each co_await; `model` may be used only while this still points to it.
    ModelPointer self;
    SlackClient client;
    QString me;
    bool reported = false;
};

// The question still waiting under its key, when it is still `q` (not
// replaced by a newer one, not removed).
SlackQuestion* stillWaiting(AppModel& model, const SlackQuestion& q) {
    // The returned pointer leads into this map, so it must not be held across a co_await, when the
    // entry may be erased.
    TextMap<SlackQuestion>& questions = sourcesState(model).slackQuestions;
    const auto it = questions.find(q.key());
    return it != questions.end() && it->second.ts == q.ts ? &it->second : nullptr;
}

void forget(AppModel& model, const SlackQuestion& q) {
    if (stillWaiting(model, q)) sourcesState(model).slackQuestions.erase(q.key());
}

// A failed Slack call for `q`: Slack no longer knowing the conversation ends
// the question; anything else is reported once per run and read again later.
void slackFailed(FollowUpRun& run, const SlackQuestion& q, const RequestError& error) {
    if (const APIError* api = std::get_if<APIError>(&error);
        api && api->kind == APIError::Kind::http && api->service == u"Slack" &&
        (api->body == u"channel_not_found" || api->body == u"thread_not_found")) {
        forget(run.model, q);
        return;
    }
    // The flag lasts for the whole run: five questions failing in one outage leave one problem,
    // and they stay in the map for a later pass.
    if (run.reported)
        return;
    run.reported = true;
    recordProblem(run.model, QStringLiteral("Slack: ") + describe(error),
                  ErrorSource{ErrorSource::Kind::slack, {}});
}

// Somebody but the user wrote after the question: anybody in a direct
// message, only the partner in a thread.
bool isAnswered(const FollowUpRun& run, const SlackQuestion& q, const std::vector<QString>& writers) {
    return std::ranges::any_of(writers, [&](const QString& id) {
        // The user's own later messages are no answer, so writing again in the same conversation
        // leaves the question waiting.
        if (id == run.me)
            return false;
        return !q.thread || (q.partner && id == *q.partner);
    });
}

// Builds the card under the question's followUpID, the id followUp looks up on a later pass to see
// whether a card is open already.
Loop followUpCard(const SlackQuestion& q, const QString& partner, const QString& name,
                  const std::optional<QString>& email, const QString& place, const std::optional<QString>& draft,
                  const std::optional<Deadline>& deadline) {
    Loop card;
    card.id = q.followUpID();
    card.source = Loop::Source::slack;
    card.kind = Loop::Kind::followUp;
    card.status = Loop::Status::open;
    card.title = slack::slackCardTitle(q.text);
    card.preview = slack::slackCardPreview(q.text);
    card.counterpart = name;
    card.counterpartEmail = email;
    card.draft = draft;
    card.receivedAt = q.askedAt;
    card.rank = 0;
    if (deadline) {
        card.askedByWords = deadline->words;
        card.askedBy = deadline->due;
    }
    SlackRef ref;
    ref.channel = q.channel;
    ref.ts = q.ts;
    ref.replyThread = q.thread;
    ref.place = place;
    if (q.thread)
        ref.mention = partner;
    card.slack = ref;
    card.isDemo = false;
    return card;
}

std::optional<QString> known(const TextMap<QString>& map, const QString& key) {
    const auto it = map.find(key);
    return it == map.end() ? std::nullopt : std::optional(it->second);
}

// Follows one question to its end. False once the model is gone.
QCoro::Task<bool> followUp(FollowUpRun& run, SlackQuestion taken) {
    AppModel& model = run.model;
    const SlackQuestion* waiting = stillWaiting(model, taken);
    if (!waiting)
        co_return true;
    // Copied, because `waiting` points into the map and the question is needed after the co_awaits
    // below.
    const SlackQuestion q = *waiting;
    const Calendar calendar = Calendar::current();
    // Read against the time of asking, not the present, so a pass some days later doesn't shift
    // the date.
    const std::optional<Deadline> deadline = deadlineDate(q.text, q.askedAt, calendar);
    const Loop* card = findLoop(model, q.followUpID());
    const bool openCard = card && card->status != Loop::Status::done;
    switch (slack::slackFollowUpTiming(q, deadline, openCard, coreState(model).exactNow, calendar)) {
    case slack::FollowUpTiming::wait:
        co_return true;
    case slack::FollowUpTiming::drop:
        forget(model, q);
        co_return true;
    case slack::FollowUpTiming::check:
        break;
    }
    // Stamped before Slack is asked, so a failed read counts too: a pass 10 minutes later finds
    // 600 < 1800 seconds and waits.
    if (SlackQuestion* entry = stillWaiting(model, q)) entry->checkedAt = coreState(model).exactNow;

    // One co_await per statement: a co_await inside a conditional
    // expression miscompiles here.
    std::expected<std::vector<QString>, RequestError> writers;
    if (q.thread)
        writers = co_await run.client.threadReplyUsers(q.channel, *q.thread, q.ts);
    else
        writers = co_await run.client.historyUsers(q.channel, q.ts);
    if (!run.self)
        co_return false;
    if (!writers) {
        slackFailed(run, q, writers.error());
        co_return true;
    }
    if (!stillWaiting(model, q))
        co_return true;
    if (isAnswered(run, q, *writers)) {
        forget(model, q);
        co_return true;
    }

    const auto found = co_await slack::slackQuestionPartner(model, q, run.client);
    if (!run.self)
        co_return false;
    if (!found) {
        slackFailed(run, q, found.error());
        co_return true;
    }
    // No partner was found, but no call failed: the question stays and is read again after 30
    // minutes at the earliest.
    if (!*found)
        co_return true;
    const QString partner = **found;
    // Nobody but the user is there to answer, so the question is given up.
    if (partner == run.me) {
        forget(model, q);
        co_return true;
    }

    if (!sourcesState(model).slackNames.contains(partner)) {
        const auto person = co_await run.client.person(partner);
        if (!run.self)
            co_return false;
        if (!person) {
            slackFailed(run, q, person.error());
            co_return true;
        }
        slack::rememberSlackPerson(model, partner, *person);
    }
    const QString name = known(sourcesState(model).slackNames, partner).value_or(partner);

    QString place = QStringLiteral("Direct message");
    if (q.place) {
        place = *q.place;
    } else if (q.thread) {
        // Slack is asked only for a thread whose question carries no place of its own; the name is
        // then kept in slackPlaces.
        const auto named = co_await run.client.placeName(q.channel, QStringLiteral("channel"));
        if (!run.self)
            co_return false;
        if (!named) {
            slackFailed(run, q, named.error());
            co_return true;
        }
        place = *named;
        sourcesState(model).slackPlaces[q.channel] = place;
    }

    // The draft is optional: without a drafter, or when drafting fails, the card is still made,
    // with no draft.
    std::optional<QString> draft;
    if (const std::optional<Drafter> drafter = ai::drafter(model)) {
        const auto drafted = co_await drafter->draftSlackNudge(
            *envOf(model).http, q.text, name, coreState(model).prefs().firstName,
            q.thread ? std::optional(place) : std::nullopt);
        if (!run.self)
            co_return false;
        if (drafted)
            draft = *drafted;
        else
            recordProblem(model, ai::draftFailureText(drafted.error()),
                          ErrorSource{ErrorSource::Kind::ai, {}});
    }

    if (!stillWaiting(model, q))
        co_return true;
    // No co_await lies between the check above and the new card, so the question can't change in
    // between. Removing it keeps the next pass from raising it again.
    forget(model, q);
    takeIncomingLoop(model, followUpCard(q, partner, name, known(sourcesState(model).slackEmails, partner),
                                         place, draft, deadline));
    co_return true;
}

} // namespace

Timestamp slack::slackFollowUpDue(const SlackQuestion& question, const std::optional<Deadline>& deadline,
                                  const Calendar& calendar) {
    // Without a deadline the due time is the very moment the day-old gate in slackFollowUpTiming
    // opens.
    return deadline ? followUpMorning(*deadline, calendar) : question.askedAt + kDay;
}

slack::FollowUpTiming slack::slackFollowUpTiming(const SlackQuestion& question,
                                                 const std::optional<Deadline>& deadline, bool openCard,
                                                 Timestamp now, const Calendar& calendar) {
    if (now - question.askedAt < kDay)
        return FollowUpTiming::wait;
    const Timestamp due = slackFollowUpDue(question, deadline, calendar);
    // Tested before the due time, so a question with a deadline 70 days out is dropped once it is
    // a day old instead of waiting. Without a deadline, due is askedAt plus 1 day, so the question
    // is dropped when more than 14 days old.
    if (now - due > kStaleAfterDue || due > question.askedAt + kLongestWait || openCard)
        return FollowUpTiming::drop;
    if (now < due || (question.checkedAt && now - *question.checkedAt < kRecheck))
        return FollowUpTiming::wait;
    return FollowUpTiming::check;
}

QCoro::Task<void> slack::followUpSlackQuestions(AppModel& model) {
    const std::optional<QString> token = list::slackUserToken(model);
    const std::optional<SlackIdentity> identity = sourcesState(model).slackIdentity;
    if (!token || token->isEmpty() || !identity)
        co_return;
    FollowUpRun run{model, ModelPointer(&model), SlackClient::of(model, *token), identity->userId};

    // A copy, since followUp erases entries from the map while the loop is still going.
    std::vector<SlackQuestion> queue;
    for (const auto& [key, question] : sourcesState(model).slackQuestions)
        queue.push_back(question);
    std::ranges::stable_sort(queue, askedOrder);
    // Awaited one by one, so the questions share `run` and its reported flag in turn.
    for (SlackQuestion& question : queue)
        if (!co_await followUp(run, std::move(question)))
            co_return;
    // Saves the checkedAt stamps as well as the removals, also when Slack calls failed.
    scheduleSave(model);
}

} // namespace brx

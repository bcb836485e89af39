#include "triage/SlackJudging.h"

#include "ai/AIClients.h"
#include "ai/AIPause.h"
#include "ai/Decisions.h"
#include "ai/Drafter.h"
#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ProblemTexts.h"
#include "model/Problems.h"
#include "model/RelationshipWeights.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/DeadlinePhrases.h"
#include "model/records/FirstName.h"
#include "model/records/SlackPendingChange.h"
#include "slack/SlackEdits.h"
#include "slack/SlackReplyMarks.h"
#include "state/Preferences.h"
#include "trackers/AutoFileReport.h"
#include "trackers/CustomerReportIntake.h"
#include "triage/AskCount.h"
#include "triage/AsksSettled.h"
#include "triage/DraftReply.h"
#include "triage/LeftOutStore.h"
#include "triage/MailCard.h"
#include "triage/SameTask.h"
#include "triage/TodoLine.h"
#include "triage/Triage.h"
#include "triage/TriageEngine.h"

#include <QPointer>
#include <QStringList>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

// A to-do score from this on makes the message a to-do in to-do mode.
constexpr double kTodoFrom = 0.5;

Timestamp messageInstant(const QString& ts) { return Timestamp::fromUnixSeconds(slackTimeValue(ts)); }

// "Direct message · reply today", "Mentioned in #ops · Ana is waiting on this
// · takes a minute".
QString slackWhy(const slack::SlackJudging& m, const Judgment& judgment) {
    QStringList parts{m.event.isDirect() ? m.place : QStringLiteral("Mentioned in ") + m.place};
    parts += Triage::whyParts(judgment, firstName(m.name, QString()));
    return parts.join(QStringLiteral(" · "));
}

Loop slackCard(const AppModel& model, const slack::SlackJudging& m, const Judgment& judgment,
               const std::optional<sending::SlackReplyDraft>& draft, const std::optional<QString>& todoTitle) {
    const SlackMessageEvent& event = m.event;
    Loop card;
    card.id = slackConversationKey(event);
    card.source = Loop::Source::slack;
    card.kind = Loop::Kind::reply;
    card.status = Loop::Status::open;
    card.title = slack::slackCardTitle(m.text);
    card.preview = slack::slackCardPreview(m.text);
    card.counterpart = m.name;
    card.counterpartEmail = m.email;
    card.why = slackWhy(m, judgment);
    if (draft) {
        card.draft = draft->drafted.text;
        card.gist = draft->drafted.gist;
        card.stance = draft->drafted.stance;
        if (!draft->offered.empty()) {
            card.offeredSlots = draft->offered;
            card.timesOffered = draft->offered.back().start;
        }
    }
    if (event.user) {
        const TextMap<Url>& photos = sourcesState(model).slackPhotos;
        if (const auto it = photos.find(*event.user); it != photos.end())
            card.photo = it->second;
    }
    card.receivedAt = messageInstant(event.ts);
    card.rank = google::mailCardRank(judgment, card.receivedAt, coreState(model).exactNow);
    card.slack = slack::slackMessageRef(event, m.place, m.outside);
    card.judgment = judgment;
    card.isDemo = false;
    card.todo = judgment.todo;
    card.todoTitle = todoTitle;
    return card;
}

// The deadline the text asks for (else the one the open card of the
// conversation carries) and how many times the sender has asked.
void addAsks(const AppModel& model, Loop& card, const QString& text) {
    const Loop* stored = findLoop(model, card.id);
    if (const std::optional<Deadline> deadline = deadlineDate(text, card.receivedAt, Calendar::current())) {
        card.askedByWords = deadline->words;
        card.askedBy = deadline->due;
    } else if (stored && stored->status == Loop::Status::open) {
        card.askedByWords = stored->askedByWords;
        card.askedBy = stored->askedBy;
    }
    const TextMap<Loop>& parked = coreState(model).deferredIncoming();
    const auto it = parked.find(card.id);
    card.timesAsked = triage::slackAskCount(it != parked.end() ? &it->second : stored, card.counterpart, card.receivedAt);
}

// The stored card of the conversation came from a later message.
bool newerCardStored(const AppModel& model, const Loop& card) {
    const Loop* stored = findLoop(model, card.id);
    const double storedTs = stored && stored->slack ? slackTimeValue(stored->slack->ts) : 0;
    return storedTs > slackTimeValue(card.slack->ts);
}

// An edit or a deletion of the message that came before its card: an edit
// is applied to the card taken in, a deletion leaves it out. False when
// none waits.
QCoro::Task<bool> tookPendingChange(AppModel& model, Loop card) {
    TextMap<SlackPendingChange>& pending = sourcesState(model).slackPendingChanges;
    const QString channel = card.slack->channel;
    const QString ts = card.slack->ts;
    const auto it = pending.find(channel + u':' + ts);
    if (it == pending.end())
        co_return false;
    const std::optional<QString> edited = it->second.text;
    pending.erase(it);
    if (edited) {
        takeIncomingLoop(model, std::move(card));
        co_await slack::slackMessageEdited(model, channel, ts, *edited);
    }
    co_return true;
}

// Where a built card goes: nowhere when a newer card of the conversation is
// stored or a deletion waits; else the list (with an edit that waits), by
// way of the customer-fix intake unless the user brought it in.
QCoro::Task<SlackHandling> placeSlackCard(AppModel& model, Loop card, SlackMessageEvent event, bool broughtIn) {
    if (newerCardStored(model, card))
        co_return SlackHandling::done();
    if (const bool changed = co_await tookPendingChange(model, card); changed)
        co_return SlackHandling::done();
    if (broughtIn) {
        takeIncomingLoop(model, std::move(card));
        co_return SlackHandling::done();
    }
    ModelPointer self(&model);
    const bool joined = co_await trackers::joinReportToFix(model, card);
    if (!self || joined)
        co_return SlackHandling::done();
    // What came while the intake was asked wins as well.
    if (slack::slackRepliedSince(model, event) || newerCardStored(model, card))
        co_return SlackHandling::done();
    if (const bool changed = co_await tookPendingChange(model, card); changed)
        co_return SlackHandling::done();
    const QString id = card.id;
    takeIncomingLoop(model, std::move(card));
    co_await trackers::autoFileReport(model, id);
    co_return SlackHandling::done();
}

// A raised message: its draft (unless drafts are paused or no model can
// write one), its to-do line, the same-task check, then the card. The user's
// reply in the conversation meanwhile ends it without a card.
QCoro::Task<SlackHandling> raiseSlackCard(AppModel& model, slack::SlackJudging m, Judgment judgment, bool wantsTodo) {
    ModelPointer self(&model);
    std::optional<sending::SlackReplyDraft> draft;
    if (std::optional<Drafter> drafter = ai::drafter(model);
        drafter && !ai::isStillPaused(model, syncState(model).draftsPausedUntil)) {
        Drafter::SlackReply reply;
        reply.text = m.text;
        reply.sender = m.name;
        reply.place = m.place;
        reply.wantTodo = wantsTodo;
        std::optional<std::expected<sending::SlackReplyDraft, RequestError>> written =
            co_await sending::draftSlackMessageReply(model, std::move(*drafter), std::move(reply), judgment,
                                                     coreState(model).exactNow, m.timeZone);
        if (!self || !written)
            co_return SlackHandling::done();
        if (*written)
            draft = std::move(**written);
        else
            ai::aiErrorNote(model, written->error());
    }

    std::optional<QString> todoTitle = draft ? draft->drafted.todoTitle : std::nullopt;
    if (wantsTodo && !todoTitle) {
        todoTitle = co_await list::todoTitleForSlack(model, slackConversationKey(m.event), m.event, m.text, m.name,
                                                     m.place);
        if (!self)
            co_return SlackHandling::done();
    }

    if (slack::slackRepliedSince(model, m.event))
        co_return SlackHandling::done();
    Loop card = slackCard(model, m, judgment, draft, todoTitle);
    QCoro::Task<std::optional<QString>> finding = people::findSameTask(model, card);
    if (std::optional<QString> same = co_await std::move(finding); same && !card.sameAs)
        card.sameAs = std::move(same);
    if (!self || slack::slackRepliedSince(model, m.event))
        co_return SlackHandling::done();
    addAsks(model, card, m.text);
    co_return co_await placeSlackCard(model, std::move(card), m.event, m.broughtIn);
}

} // namespace

SlackRef slack::slackMessageRef(const SlackMessageEvent& event, const QString& place, bool outside) {
    SlackRef ref;
    ref.channel = event.channel;
    ref.ts = event.ts;
    ref.replyThread = event.threadRoot();
    ref.place = place;
    ref.sender = event.user;
    if (outside)
        ref.outside = true;
    return ref;
}

QCoro::Task<SlackHandling> slack::judgeSlackMessage(AppModel& model, SlackJudging message) {
    const SlackMessageEvent& event = message.event;
    if (slackRepliedSince(model, event))
        co_return SlackHandling::done();

    ModelPointer self(&model);
    const Triage triage = ai::makeTriage(model);
    const std::expected<Judgment, RequestError> judged = co_await triage.sortSlack(
        *envOf(model).http, message.text, message.name, message.place, coreState(model).prefs().firstName);
    if (!self)
        co_return SlackHandling::done();
    if (!judged) {
        recordProblem(model, QStringLiteral("Couldn't check a Slack message: ") + describe(judged.error()),
                      ErrorSource{ErrorSource::Kind::ai, {}});
        co_return isTemporaryFailure(judged.error()) ? SlackHandling::retry() : SlackHandling::done();
    }
    const Judgment judgment = *judged;

    const Preferences& prefs = coreState(model).prefs();
    const double bar =
        list::triageThreshold(model, google::senderPerson(EmailAddress{message.name, message.email.value_or(QString())}));
    const bool wantsTodo = prefs.todoMode && judgment.todo && *judgment.todo >= kTodoFrom;
    const bool raised = judgment.needsReply >= bar || message.broughtIn || wantsTodo;
    if (raised && !slackRepliedSince(model, event))
        co_return co_await raiseSlackCard(model, std::move(message), judgment, wantsTodo);

    // Here the message is low, or raised in a conversation the user has
    // answered since. Only the rules judged while the AI is paused: the
    // message waits for the AI instead of being left out.
    const std::optional<Timestamp>& pausedUntil = syncState(model).modelPausedUntil;
    const bool replied = slackRepliedSince(model, event);
    if (judgment.byRules == true && ai::isStillPaused(model, pausedUntil) && ai::decisionsClient(model) && !replied)
        co_return SlackHandling::later(*pausedUntil);
    if (!replied)
        triage::leaveOutSlack(model, event, message.text, message.name, message.email, message.place,
                              message.outside);

    // A message may settle an ask the user waits on, whatever became of it.
    co_await triage::checkAsksSettledInSlack(model, event, message.text, message.name, judgment);
    co_return SlackHandling::done();
}

} // namespace brx

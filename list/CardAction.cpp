/*
 * Turns a list key, a small row button or a click into work on one card. cardAction is the common
 * gate: it only reads the model and answers with an action or none. listKey puts the conditions of
 * the moment in front of it, and restingRowActions asks it which buttons to show.
 * performCardAction then does the work from the action and a card id, so the card may have changed
 * in between, and the answer and reply-all cases look it up again. A click takes its own path
 * through actOnClick.
 */
#include "list/CardAction.h"
#include "list/ActOnFocused.h"

#include "agents/AgentAsks.h"
#include "agents/AgentLaunch.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "list/ReopenIfShown.h"
#include "list/ReplyRow.h"
#include "list/SimpleActions.h"
#include "model/ActionsInFlight.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/LookFirst.h"
#include "model/LookFirstConfirm.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/TickGate.h"
#include "model/records/CodingAgent.h"
#include "model/records/DueDates.h"
#include "model/records/Moment.h"
#include "model/records/PeopleBook.h"
#include "sending/PutAway.h"
#include "sending/PutOff.h"
#include "state/Preferences.h"
#include "trackers/LinearCards.h"
#include "triage/Answers.h"
#include "triage/ReplyRecipients.h"

#include <QPointer>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace brx::list {

namespace {

using K = ListKey::Kind;
using A = CardAction::Kind;

bool isOneOf(Loop::Kind kind, std::initializer_list<Loop::Kind> kinds) { return std::ranges::find(kinds, kind) != kinds.end(); }

// The answer key's action: a question card whose agent asks one single
// question, not multi-select, with at least `n` options.
std::optional<CardAction> answerAction(const Loop& loop, qint64 n) {
    if (loop.kind != Loop::Kind::question || !loop.agent || !loop.agent->questions ||
        loop.agent->questions->size() != 1)
        return std::nullopt;
    const AgentQuestion& question = loop.agent->questions->front();
    // The key's number counts from 1 and the options from 0: with three options, 3 picks
    // options[2], while 0 and 4 give none. The lower bound has to be tested before the cast to an
    // unsigned index below.
    if (question.multiSelect || n < 1 || n > qint64(question.options.size()))
        return std::nullopt;
    return CardAction::answer(question.question, question.options[std::size_t(n - 1)].label);
}

// Whether the edit key has a draft to open on this card.
bool editable(const Loop& loop) {
    if (loop.status != Loop::Status::open)
        return false;
    // This comes before both draft tests, so a promise with writingSince set is refused even when
    // it already holds a draft.
    if (loop.kind == Loop::Kind::promise && loop.promise && loop.promise->writingSince)
        return false;
    // A draft from an agent can be edited whatever the card's kind.
    if (loop.agentDraft)
        return true;
    // A plain draft counts only on these four kinds, or on a card of another kind that carries a
    // proposal.
    return loop.draft && (isOneOf(loop.kind, {Loop::Kind::reply, Loop::Kind::followUp, Loop::Kind::promise,
                                              Loop::Kind::recap}) ||
                          loop.proposal);
}

} // namespace

bool laterTakes(const Loop& loop) {
    return loop.status != Loop::Status::sending &&
           isOneOf(loop.kind, {Loop::Kind::reply, Loop::Kind::followUp, Loop::Kind::promise});
}

bool doneTakes(const Loop& loop) {
    return loop.status != Loop::Status::sending &&
           isOneOf(loop.kind, {Loop::Kind::reply, Loop::Kind::followUp, Loop::Kind::review, Loop::Kind::promise});
}

bool putAwayTakes(const Loop& loop) {
    return loop.status == Loop::Status::open && !isOneOf(loop.kind, {Loop::Kind::approval, Loop::Kind::question});
}

std::optional<CardAction> cardAction(const AppModel& model, const ListKey& key, const Loop& loop) {
    switch (key.kind) {
    case K::answer: return answerAction(loop, key.number);
    case K::edit: return editable(loop) ? std::optional(CardAction::of(A::edit)) : std::nullopt;
    case K::later: return laterTakes(loop) ? std::optional(CardAction::of(A::later)) : std::nullopt;
    case K::done: return doneTakes(loop) ? std::optional(CardAction::of(A::done)) : std::nullopt;
    case K::replyAll:
        if (loop.status == Loop::Status::open && offersReplyChoices(loop, model))
            return CardAction::of(A::replyAll);
        return std::nullopt;
    case K::putAway: return putAwayTakes(loop) ? std::optional(CardAction::of(A::putAway)) : std::nullopt;
    case K::linear: {
        if (!trackers::canMoveToLinear(model, loop))
            return std::nullopt;
        // A key press cannot say which team is meant, so two or more known teams give no action.
        // With one team, or none known yet, the move goes ahead and performCardAction passes no
        // team.
        const auto teams = trackers::linearTeams(model);
        if (teams && teams->size() >= 2)
            return std::nullopt;
        return CardAction::of(A::moveToLinear);
    }
    case K::start: {
        const std::vector<CodingAgent> offered = agents::codingAgents(model, loop);
        if (offered.empty())
            return std::nullopt;
        // The key takes the first agent offered, so the order of codingAgents decides which one
        // starts.
        return CardAction::start(offered.front());
    }
    case K::next:
    case K::previous:
    case K::nextAgent:
    case K::find:
    case K::shortcuts: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<CardAction> listKey(AppModel& model, const ListKey& key, const Loop& loop) {
    if (coreState(model).editingLoopID() || pageIsOpen(model) || listState(model).typingInList())
        return std::nullopt;
    switch (key.kind) {
    case K::replyAll:
    case K::linear:
    case K::start:
    case K::nextAgent:
    case K::find: return std::nullopt;
    default: return cardAction(model, key, loop);
    }
}

void performCardAction(AppModel& model, const CardAction& action, const QString& id) {
    switch (action.kind) {
    case A::start: agents::startCodingAgent(model, id, action.agent, std::nullopt); return;
    case A::answer: {
        // An answer goes as the simple actions' answers do: only from an
        // item open now, and not while another action on it is in flight.
        const Loop* live = findLoop(model, id);
        if (!live || live->status != Loop::Status::open)
            return;
        const std::optional<ActionsInFlight::Entry> inFlight = ActionsInFlight::of(model).enter(id);
        if (!inFlight)
            return;
        agents::answerAgentAsk(model, id, AgentDecision::answers(TextMap<QString>{{action.question, action.option}}));
        return;
    }
    case A::edit:
        coreState(model).setEditingLoopID(id);
        return;
    case A::later:
        // The time is in seconds: 3600 is the hour that the resting row's "Later, back in an hour"
        // promises, so the two must change together.
        sending::snoozeLoop(model, id, coreState(model).exactNow + 3600);
        return;
    case A::done: markDone(model, id); return;
    case A::replyAll: {
        const Loop* loop = findLoop(model, id);
        if (!loop)
            return;
        // Everyone on it becomes the sender only, and the other way round:
        // the reply now reaches someone besides the sender, or it cannot.
        bool senderOnly = true;
        // With one address left in cc, senderOnly becomes true; with to and cc both empty it
        // becomes false. A card that offers no reply choices keeps true.
        if (offersReplyChoices(*loop, model)) {
            const ReplyRecipients now = replyRecipients(*loop, false, model);
            senderOnly = !now.to.empty() || !now.cc.empty();
        }
        sending::setSenderOnly(model, id, senderOnly);
        return;
    }
    case A::putAway: sending::putAway(model, id); return;
    case A::moveToLinear:
        handOff(trackers::moveToLinear(ModelPointer(&model), id, std::nullopt), "add to Linear");
        return;
    }
}

std::vector<RestingRowAction> restingRowActions(const AppModel& model, const Loop& loop) {
    if (loop.status != Loop::Status::open)
        return {};
    std::vector<RestingRowAction> out;
    // The buttons ask the same function as the keys, so a button is not shown where its key would
    // be refused.
    const auto applies = [&](K key) { return cardAction(model, ListKey::of(key), loop); };
    if (const auto later = applies(K::later))
        out.push_back({QStringLiteral("Later, back in an hour"), *later});
    const auto done = applies(K::done);
    if (done)
        out.push_back({loop.kind == Loop::Kind::followUp ? QStringLiteral("Stop waiting") : QStringLiteral("Done"),
                       *done});
    // An open follow-up already has "Stop waiting" from the done key, so its row is that and
    // Later; a reply gets Later, "Done" and its dismiss title.
    if (const auto putAway = applies(K::putAway); putAway && !(loop.kind == Loop::Kind::followUp && done))
        out.push_back({dismissTitle(loop), *putAway});
    return out;
}

void actOnClick(AppModel& model, const Loop& loop) {
    if (coreState(model).editingLoopID() || pageIsOpen(model) || listState(model).typingInList()) return;
    // This comes before the plan is marked started, so a click that only brings back a row already
    // shown does not start the day.
    if (windows::reopenIfShown(model, loop.id))
        return;
    if (isPlanDue(model)) markPlanStarted(model);
    const SimpleActions actions = simpleActions(model, loop);
    const QString trigger = actions.primary ? actions.primary->title() : QStringLiteral("A click");
    // Only an open card with at least one reason stops here to ask; a card in another status goes
    // straight on to the action, as does the classic look.
    if (!coreState(model).prefs().classicLook && loop.status == Loop::Status::open &&
        !LookFirst::reasons(loop, std::nullopt, model).empty()) {
        LookFirst::ask(loop, trigger, model);
        return;
    }
    list::actOnFocused(model, false, loop, trigger);
}

QString wasDueWords(Timestamp due, Timestamp now, const Calendar& calendar, const QLocale& locale) {
    const qint64 dueDay = calendar.dayNumber(due);
    const qint64 today = calendar.dayNumber(now);
    // A day number of 0 means the date could not be placed. With due day 100, today 101 differs by
    // 1 and stays "yesterday", while today 102 differs by 2 and goes on to dayWord; a later due
    // date gives a negative difference and also ends here.
    if (dueDay == 0 || today == 0 || today - dueDay < 2)
        return QStringLiteral("Was due yesterday");
    return QStringLiteral("Was due ") + dayWord(due, now, calendar, locale);
}

} // namespace brx::list

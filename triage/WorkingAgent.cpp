/*
 * Links cards with the coding agents that work on them. A work id sent back by an agent is turned
 * into a card, the card tells which agent and session belong to it, and the steps an agent hands
 * over are merged into the card's own. For agent and session alike, the card's agent run is looked
 * at before its promise. Merging writes the steps to the model, clears the card's sent go-ahead
 * and, on a first hand-off, posts a notification.
 */
#include "triage/WorkingAgent.h"

#include "agents/HandoffRequest.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/AgentDraft.h"
#include "model/records/SendReport.h"
#include "ui/Notifier.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace brx::triage {

namespace {

const QLatin1String kWorkIdPrefix("brenvix-");

// A step's text trimmed; none when nothing is left.
std::optional<QString> stepTextOrNone(const std::optional<QString>& text) {
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}

// The agent named by an agent run: Claude Code when the name is no agent.
LoopSource runsAgent(const AgentRun& run) { return enumFromText<LoopSource>(run.agent).value_or(LoopSource::claudeCode); }

// `at` is the step's position in the request, the same key under which `drafts` holds its draft.
// Blank details and copy texts become none, so that mergeStep does not overwrite known text with
// nothing.
HandoffStep stepOf(const HandoffRequest::Step& given, const std::map<qsizetype, AgentDraft>& drafts, qsizetype at) {
    HandoffStep step;
    step.title = given.title.trimmed();
    step.detail = stepTextOrNone(given.detail);
    step.link = given.linkURL();
    step.copy = stepTextOrNone(given.copy);
    if (const auto draft = drafts.find(at); draft != drafts.end())
        step.draft = draft->second;
    return step;
}

// Only what the new step brings is replaced: a step sent again with just a link keeps its earlier
// detail, copy text and draft. The incoming title must already be trimmed, as stepOf does. Steps
// of one request are merged one after another, so two with the same title also become one.
void mergeStep(HandoffStepList& steps, HandoffStep step) {
    const QString title = lowercased(step.title);
    const auto same = std::ranges::find_if(
        steps, [&](const HandoffStep& known) { return lowercased(known.title.trimmed()) == title; });
    if (same == steps.end()) {
        steps.push_back(std::move(step));
        return;
    }
    if (step.detail)
        same->detail = step.detail;
    if (step.link)
        same->link = step.link;
    if (step.copy)
        same->copy = step.copy;
    // Once the step is done its draft is frozen, while detail, link and copy text may still
    // change.
    if (step.draft && !same->doneAt)
        same->draft = step.draft;
}

void tellFirstHandoff(AppModel& model, const Loop& card, LoopSource agent, qsizetype count) {
    const std::shared_ptr<Notifier>& notifier = listState(model).notifier;
    if (!notifier)
        return;
    const QString steps = count == 1 ? QStringLiteral("a step") : QString::number(count) + QStringLiteral(" steps");
    const QString handed = sourceDisplayName(agent) + QStringLiteral(" handed you ") + steps;
    const Preferences& prefs = coreState(model).prefs();
    // The simple window leads with the card's text and puts the hand-off in the body. Otherwise
    // the hand-off is the title and the card is named below it.
    const bool simple = prefs.simpleWindow && !prefs.classicLook;
    const QString title = simple ? Notifier::loopText(card) : handed;
    const QString body = simple ? handed : QStringLiteral("For \u201C") + card.title + QStringLiteral("\u201D");
    // The notifier asks passively in a meeting unless the card is an agent's
    // or a meeting's.
    notifier->post(card.id, {}, title, body, Notifier::Weight::needsYou, std::nullopt, std::nullopt);
}

} // namespace

bool matchesAgentWork(const Loop& loop, const QString& id) {
    return (loop.kind == Loop::Kind::promise || loop.agentRun) && loop.status != Loop::Status::done && !loop.isDemo &&
           agentWorkID(loop.id) == id;
}

std::optional<Loop> loopForAgentWork(const AppModel& model, const std::optional<QString>& id) {
    if (!id)
        return std::nullopt;
    // matchesAgentWork compares exactly, so " BRENVIX-7F " has to become "brenvix-7f" here first.
    const QString wanted = lowercased(id->trimmed());
    if (!wanted.startsWith(kWorkIdPrefix))
        return std::nullopt;
    for (const Loop& loop : coreState(model).loops())
        if (matchesAgentWork(loop, wanted))
            return loop;
    return std::nullopt;
}

LoopSource workingAgent(const Loop& loop) {
    if (loop.agentRun)
        return runsAgent(*loop.agentRun);
    if (loop.promise) {
        if (loop.promise->agentSession)
            return loop.promise->agentSession->agent;
        // An agent name that is not a known source is passed over, which leads to the default
        // below.
        if (loop.promise->workAgent)
            if (const std::optional<LoopSource> agent = enumFromText<LoopSource>(*loop.promise->workAgent))
                return *agent;
    }
    return LoopSource::claudeCode;
}

std::optional<AgentSessionRef> agentSession(const Loop& loop) {
    // A run without a session id does not end the search; the promise may still hold a session
    // that can be resumed.
    if (loop.agentRun && !loop.agentRun->sessionId.isEmpty())
        return AgentSessionRef{runsAgent(*loop.agentRun), loop.agentRun->sessionId, loop.agentRun->cwd};
    if (loop.promise && loop.promise->agentSession && !loop.promise->agentSession->sessionId.isEmpty())
        return loop.promise->agentSession;
    return std::nullopt;
}

Loop mergeHandoffSteps(AppModel& model, const HandoffRequest& request, LoopSource agent, const Loop& card,
                       const std::map<qsizetype, AgentDraft>& drafts) {
    // No step list at all marks a first hand-off; an empty list counts as an earlier one. This is
    // read before the merge gives the card a list.
    const bool first = !card.steps.has_value();
    // The merge starts from the `card` passed in and then replaces the listed card's steps whole,
    // so `card` has to be a current copy.
    HandoffStepList steps = card.steps.value_or(HandoffStepList{});
    for (qsizetype i = 0; i < qsizetype(request.steps.size()); ++i)
        mergeStep(steps, stepOf(request.steps[std::size_t(i)], drafts, i));
    // Counted after merging and before the list is moved away: "Run it" and "run it" in one
    // request are announced as "a step".
    const qsizetype count = qsizetype(steps.size());
    changeLoop(model, card.id, [&](Loop& l) { l.steps = std::move(steps); });
    if (agentsState(model).goAheadSent().contains(card.id))
        agentsState(model).mutateGoAheadSent([&](TextSet& sent) { sent.erase(card.id); });
    const Loop* listed = findLoop(model, card.id);
    const Loop merged = listed ? *listed : card;
    if (first)
        tellFirstHandoff(model, merged, agent, count);
    return merged;
}

} // namespace brx::triage

/*
 * Decides what finishing a recap card would do, and does it. One choice of agent feeds two
 * opposite answers: closeLoopAgent gives an agent that can take several prompts, and
 * closeLoopAgentNote explains the choices that can't. closeLoopStarts filters the recap's promises
 * through canCloseLoopStart, which also reads the unticked rows kept by setCloseLoopSkip and the
 * recent agent starts. closeRecapLoop settles the agent and the promises first, then sends, then
 * opens the prompts, and closes the card itself only when nothing was sent and nothing is left to
 * wait for.
 */
#include "sending/RecapClose.h"

#include "agents/AgentLaunch.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "meetings/RecapCards.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/LoopProperties.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/Toast.h"
#include "model/records/CodingAgent.h"
#include "model/records/FirstName.h"
#include "model/records/SimpleAction.h"
#include "sending/SendLoop.h"
#include <optional>
#include <vector>

namespace brx {

namespace {

bool postIsReady(const RecapRef& recap) {
    return recap.slack && recap.slack->channel && hasNonBlankText(recap.slack->text);
}

// A promise whose plan an agent could carry out, before any work on it.
bool hasPlanToStart(const Loop& l) { return l.agentPlan && l.agentPlan->steps && !l.workStartedAt; }

// A start of the same promise this recently keeps it out.
constexpr double kStartedWithin = 86400;

// The agent Close this loop uses, whatever it takes: the user's choice
// when it can be reached (the copy choice needs nothing), else the fallback.
std::optional<CodingAgent> preferredAgent(const AppModel& model) {
    std::optional<CodingAgent> agent;
    // A missing choice, or a stored text that names no known agent, leaves this empty and so leads
    // to the fallback.
    if (const std::optional<QString>& chosen = coreState(model).prefs().codingAgent)
        agent = enumFromText<CodingAgent>(*chosen);
    if (agent && *agent != CodingAgent::copy && !agents::hasLinkHandler(model, *agent))
        agent.reset();
    if (!agent)
        agent = agents::fallbackCodingAgent(model);
    return agent;
}

} // namespace

bool meetings::recapMailDue(const Loop& card) {
    // Any state of emailSent other than true counts as still to go.
    return card.recap && !card.recap->to.empty() && card.recap->emailSent != true && card.hasDraft();
}

bool meetings::recapHasSomethingToSend(const Loop& card) {
    return card.recap && (recapMailDue(card) || postIsReady(*card.recap));
}

std::optional<CodingAgent> meetings::closeLoopAgent(const AppModel& model) {
    const std::optional<CodingAgent> agent = preferredAgent(model);
    // Must name the same agents as the test in closeLoopAgentNote; otherwise a choice could start
    // nothing and give no reason, or do both.
    if (!agent || *agent == CodingAgent::cursor || *agent == CodingAgent::copy)
        return std::nullopt;
    return agent;
}

bool meetings::canCloseLoopStart(const AppModel& model, const Loop& promise, CodingAgent agent, const Loop& recap) {
    if (!hasPlanToStart(promise) || !agents::canStart(model, promise, agent))
        return false;
    // Skips are kept by recap first and promise second, so unticking a promise on one recap leaves
    // it ticked on another.
    const TextMap<TextSet>& skips = dayState(model).meetingCardSkips();
    if (const auto found = skips.find(recap.id); found != skips.end() && found->second.contains(promise.id))
        return false;
    const TextMap<AgentStartAsk>& starts = agentsState(model).agentStarts;
    // Starts are matched by the promise they were for, whichever agent took them. A start 23 hours
    // ago (82800 seconds) is under 86400 and keeps the promise out; one 25 hours ago (90000) does
    // not.
    for (const auto& [key, start] : starts)
        if (start.loopID == promise.id && coreState(model).exactNow - start.at < kStartedWithin) return false;
    return true;
}

std::vector<Loop> meetings::closeLoopStarts(const AppModel& model, const Loop& recap) {
    const std::optional<CodingAgent> agent = closeLoopAgent(model);
    if (!agent)
        return {};
    std::vector<Loop> starts;
    for (Loop& promise : recapPromises(model, recap))
        if (canCloseLoopStart(model, promise, *agent, recap))
            starts.push_back(std::move(promise));
    return starts;
}

std::optional<QString> meetings::closeLoopAgentNote(const AppModel& model, const Loop& recap) {
    const std::optional<CodingAgent> agent = preferredAgent(model);
    if (!agent || (*agent != CodingAgent::cursor && *agent != CodingAgent::copy))
        return std::nullopt;
    const std::vector<Loop> promises = recapPromises(model, recap);
    // Looks at the plan alone, so an unticked or recently started promise can still bring up the
    // note.
    if (std::ranges::none_of(promises, hasPlanToStart))
        return std::nullopt;
    return codingAgentButtonName(*agent) +
           QStringLiteral(" takes one prompt at a time, so Close this loop doesn't start these. Start each from its "
                          "own card.");
}

void meetings::setCloseLoopSkip(AppModel& model, const QString& promiseId, bool on, const QString& recapId) {
    // Only unticked promises are stored, so a row starts out ticked. An emptied set reads the same
    // as no entry.
    dayState(model).mutateMeetingCardSkips([&](TextMap<TextSet>& skips) {
        if (on)
            skips[recapId].erase(promiseId);
        else
            skips[recapId].insert(promiseId);
    });
}

QString meetings::startRowTitle(const Loop& promise) {
    const QString first = firstName(promise.counterpart, promise.counterpartEmail.value_or(QString()));
    return first.isEmpty() ? promise.displayTitle() : promise.displayTitle() + QStringLiteral(", for ") + first;
}

// An e-mail that is due doesn't count here: a recap with only that gives false.
bool meetings::hasRecapPostOrStarts(const AppModel& model, const Loop& recap) {
    if (recap.recap && postIsReady(*recap.recap))
        return true;
    return !closeLoopStarts(model, recap).empty();
}

void meetings::closeRecapLoop(AppModel& model, const QString& id) {
    const Loop* found = findLoop(model, id);
    if (!found || found->kind != Loop::Kind::recap || found->status != Loop::Status::open)
        return;
    // Copied because the send and the starts can change the stored card while it is still needed
    // below.
    const Loop card = *found;
    const std::optional<CodingAgent> agent = closeLoopAgent(model);
    // Gathered before the send, so the prompts opened are those that qualified when the user
    // pressed.
    const std::vector<Loop> starts = closeLoopStarts(model, card);
    // Without the account to send from the recap stays for later; its
    // promises still open.
    const bool sends = recapHasSomethingToSend(card) && !sendAccountNote(model, card);
    if (sends) {
        sending::sendLoop(model, id);
        const Loop* after = findLoop(model, id);
        // Only a card now marked as sending has its send under way. If it is gone or in any other
        // state, no prompt is opened.
        if (!after || after->status != Loop::Status::sending)
            return;
    }
    if (!agent)
        return;
    int started = 0;
    for (const Loop& promise : starts)
        if (agents::startCodingAgent(model, promise.id, *agent, std::nullopt))
            ++started;
    // When no prompt opened, the card is not closed here and no toast claims a start.
    if (started == 0)
        return;
    const QString name = codingAgentButtonName(*agent);
    if (!sends) {
        const RecapRef& recap = *card.recap;
        // Wider than recapHasSomethingToSend: recipients still without their e-mail hold the card
        // open even when its draft is blank, and a Slack channel does so even without text. With
        // two such recipients and an empty draft, nothing is sent but the card stays.
        const bool waits = (!recap.to.empty() && recap.emailSent != true) || (recap.slack && recap.slack->channel);
        if (!waits) closeLoop(model, id, QStringLiteral("Started in ") + name, false, false);
    }
    const QString going = sends ? QStringLiteral(", and the recap is on its way") : QString();
    const QString press = *agent == CodingAgent::claudeCode ? QStringLiteral("Press Return") : QStringLiteral("Send it");
    // Two starts alongside a send read "Opened 2 prompts in", the agent's name, then ", and the
    // recap is on its way."
    const QString text = started == 1
                             ? QStringLiteral("Opened in ") + name + going + QStringLiteral(". ") + press +
                                   QStringLiteral(" there to start.")
                             : QStringLiteral("Opened ") + QString::number(started) + QStringLiteral(" prompts in ") +
                                   name + going + QStringLiteral(". ") + press + QStringLiteral(" in each to start.");
    coreState(model).setToast(Toast::plain(text, coreState(model).exactNow));
}

} // namespace brx

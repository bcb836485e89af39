/*
 * Builds, shows, delays and closes the card a coding-agent session gets when its turn has ended. A
 * card is shown directly through showNextPromptCard, or later through scheduleNextPromptCard,
 * whose coroutine ends in that same function with `holding` false. The card's id is made from the
 * session's id, which is how the functions here find it again. Pending showings are kept as one
 * task handle per session in `waitingSoon`, shared by the scheduler, the canceller and the
 * coroutine. Credentials are masked on a copy used for telling the user, not on the card given to
 * the model.
 */
#include "agents/NextPromptCard.h"

#include "agents/AgentAsks.h"
#include "agents/AgentWaits.h"
#include "agents/ToolUseText.h"
#include "agents/TurnWork.h"
#include "foundation/Codec.h"
#include "foundation/CredentialMask.h"
#include "foundation/Enum.h"
#include "foundation/TaskHandle.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/TickGate.h"
#include "ui/Notifier.h"

#include <QPointer>
#include <algorithm>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

QString waitId(const QString& sessionId) { return QLatin1String(LoopIdPrefix::agentWait) + sessionId; }

QCoro::Task<> showWhenStillIdle(ModelPointer model, TaskHandle handle, HookInput input, LoopSource agent,
                                QString why) {
    if (!model)
        co_return;
    const double delay = agentsState(*model).agentWaitDelay;
    const bool slept = co_await sleepFor(*envOf(*model).clock, delay, handle.token());
    // Leaves `waitingSoon` alone: cancelWaitingSoon has already erased the entry, and a newer
    // showing may have put its own handle there.
    if (!slept || handle.isCancelled() || !model) {
        handle.markFinished();
        co_return;
    }
    // The entry is erased only while it still holds this handle; removing a later one would put
    // that showing out of cancelWaitingSoon's reach.
    TextMap<TaskHandle>& soon = agentsState(*model).waitingSoon;
    if (const auto it = soon.find(input.sessionId); it != soon.end() && it->second == handle)
        soon.erase(it);
    handle.markFinished();
    // Looked up after the sleep, so a message kept in the meantime is preferred to the one that
    // came with the stop.
    const auto& kept = agentsState(*model).lastAgentMessage;
    const auto message = kept.find(input.sessionId);
    const std::optional<QString> last =
        message != kept.end() ? std::optional<QString>(message->second) : input.lastAssistantMessage;
    agents::showNextPromptCard(*model, input, agent, why, last, /*holding=*/false);
}

// The card as the desktop is told of it: credentials in the agent's words
// masked; the plain "Waiting for your next prompt" when masking cannot
// finish.
Loop toldCard(Loop card) {
    // A missing detail is passed on as an empty string, so that an empty optional here means just
    // that masking did not finish. If either text fails, both are given up, since the title may be
    // a question taken from the detail.
    const std::optional<QString> title = maskedCredentials(card.title);
    const std::optional<QString> detail =
        card.agent && card.agent->detail ? maskedCredentials(*card.agent->detail) : std::optional<QString>(QString());
    if (!title || !detail) {
        card.title = QStringLiteral("Waiting for your next prompt");
        if (card.agent)
            card.agent->detail.reset();
        return card;
    }
    card.title = *title;
    if (card.agent && card.agent->detail)
        card.agent->detail = *detail;
    return card;
}

} // namespace

Loop agents::nextPromptCard(const HookInput& input, LoopSource agent, const QString& why,
                            const std::optional<QString>& lastMessage, Timestamp now) {
    Loop card;
    card.id = waitId(input.sessionId);
    card.source = agent;
    card.kind = LoopKind::waiting;
    card.status = LoopStatus::open;
    AgentRef ref;
    ref.sessionId = input.sessionId;
    ref.cwd = input.cwd.value_or(QString());
    if (lastMessage)
        ref.detail = ClaudeHooks::lastParagraphs(*lastMessage, kWaitingDetailCharacters);
    // The question is looked for in the shortened detail, not the full message, so a question used
    // as the title comes from text the card keeps. Without a last message the detail stays unset
    // and the fixed title is used.
    card.title = ClaudeHooks::lastQuestion(ref.detail).value_or(QStringLiteral("Waiting for your next prompt"));
    card.counterpart = sourceDisplayName(agent);
    card.why = why;
    card.agent = std::move(ref);
    card.receivedAt = now;
    return card;
}

void agents::showNextPromptCard(AppModel& model, const HookInput& input, LoopSource agent, const QString& why,
                                const std::optional<QString>& lastMessage, bool holding) {
    const QString id = waitId(input.sessionId);
    // An open card of the session (not the terminal's) was told already.
    const auto shownBefore =
        std::any_of(coreState(model).loops().begin(), coreState(model).loops().end(), [&](const Loop& l) {
            // A done card does not count, so a session that waits again after its card was closed
            // is told afresh.
            return l.id == id && l.status != Loop::Status::done &&
                   !(l.agent && l.agent->tool == QStringLiteral("terminal"));
        });
    // Settled before takeIncomingLoop, after which the new card itself could pass for one shown
    // before. An open card refreshed with `holding` false stays silent; with `holding` true the
    // user is told again.
    const bool notify = !shownBefore || holding;
    const Loop card = nextPromptCard(input, agent, why, lastMessage, coreState(model).exactNow);
    // nextPromptCard sets `agent` on each card it makes, so it can be read here without a test.
    const bool asking = ClaudeHooks::lastQuestion(card.agent->detail).has_value();
    takeIncomingLoop(model, card);

    // Comes before the returns below, so a card refreshed without a notification still gets its
    // turn's work.
    if (agent == LoopSource::claudeCode && input.transcriptPath)
        agents::attachTurnWork(model, *input.transcriptPath, id, input);

    if (!notify)
        return;
    // A quiet agent's card has already gone to the model; only the notification is left out.
    const TextList& quiet = coreState(model).prefs().quietAgents;
    if (std::find(quiet.begin(), quiet.end(), enumText(agent)) != quiet.end())
        return;
    if (agents::quietAtTerminalNow(model))
        return;
    const Loop told = toldCard(card);
    // A held turn is posted at once under the card's id, with a separate category when the agent
    // asked something. Other turns go to noteAgentFinished, and nothing is told if that is not
    // set.
    if (holding) {
        const Notifier::Text text = Notifier::agentWaitingText(told, asking, model);
        if (const std::shared_ptr<Notifier>& notifier = listState(model).notifier)
            notifier->post(id, {}, text.title, text.body, Notifier::Weight::needsYou, std::nullopt, std::nullopt,
                           asking ? QStringLiteral("agent-next-prompt-ask") : QStringLiteral("agent-next-prompt"));
        return;
    }
    if (const auto& noteFinished = appWiring().noteAgentFinished)
        noteFinished(model, told, asking);
}

void agents::scheduleNextPromptCard(AppModel& model, const HookInput& input, LoopSource agent, const QString& why) {
    // Must come before the new handle is stored, or it would cancel that one. The handle is stored
    // before the coroutine is made, because a QCoro task starts running at once.
    agents::cancelWaitingSoon(model, input.sessionId);
    TaskHandle handle;
    agentsState(model).waitingSoon[input.sessionId] = handle;
    handOff(showWhenStillIdle(ModelPointer(&model), handle, input, agent, why), "next-prompt card");
}

void agents::cancelWaitingSoon(AppModel& model, const QString& sessionId) {
    TextMap<TaskHandle>& soon = agentsState(model).waitingSoon;
    const auto it = soon.find(sessionId);
    if (it == soon.end())
        return;
    // The coroutine holds its own copy of the handle and sees the cancellation through it, so
    // erasing the entry does not hide it.
    it->second.cancel();
    soon.erase(it);
}

void agents::releaseNextPromptWait(AppModel& model, const QString& sessionId) {
    agents::resolveAgentWait(model, sessionId);
}

void agents::closeNextPromptCard(AppModel& model, const QString& sessionId, const QString& text) {
    const QString id = waitId(sessionId);
    const auto& loops = coreState(model).loops();
    // With no card, or one already done, nothing happens, so a second call does not close the card
    // again with another text.
    if (std::any_of(loops.begin(), loops.end(),
                    [&](const Loop& l) { return l.id == id && l.status != Loop::Status::done; }))
        closeLoop(model, id, text, /*undoable=*/false, /*toast=*/false);
}

void agents::forgetHeldPrompt(AppModel& model, const QString& cardId) {
    // Once the card is out of heldForPrompt, askForNextPrompts drops proposals that arrive late.
    // Each set is changed only if it has the card, so a repeated call changes nothing.
    AgentsState& agents = agentsState(model);
    if (agents.heldForPrompt().contains(cardId))
        agents.mutateHeldForPrompt([&](TextSet& held) { held.erase(cardId); });
    if (agents.nextPromptSuggestions().contains(cardId))
        agents.mutateNextPromptSuggestions([&](auto& suggestions) { suggestions.erase(cardId); });
}

} // namespace brx

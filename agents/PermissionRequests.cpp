/*
 * Turns an agent's permission request into an approval card and the user's decision into the
 * hook's reply. The coroutine builds the card, adds it to the model, posts a notification, offers
 * the card to the phone and then suspends until a decision comes or the wait ends. The same danger
 * test feeds both the notification's category and the limit on where the request may be allowed.
 * Without a usable decision no reply is given, which leaves the question to the agent itself.
 */
#include "agents/PermissionRequests.h"

#include "agents/AgentAsks.h"
#include "agents/AgentRules.h"
#include "agents/CommandSafety.h"
#include "agents/PhoneAsks.h"
#include "agents/RiskyCommands.h"
#include "agents/ToolUseText.h"
#include "foundation/Clock.h"
#include "foundation/JSONValue.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"

#include <QUuid>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

Loop agents::approvalCard(const HookInput& input, LoopSource agent, const QString& uuid, Timestamp now) {
    const QString tool = input.toolName.value_or(QStringLiteral("a tool"));
    Loop card;
    // The uuid keeps two requests of one session apart; with the session id alone they would share
    // a card id, and an answer could not tell them apart.
    card.id = QStringLiteral("agent:") + input.sessionId + QLatin1Char(':') + uuid;
    card.source = agent;
    card.kind = LoopKind::approval;
    card.status = LoopStatus::open;
    card.title = ClaudeHooks::title(tool, input.toolInput);
    card.counterpart = sourceDisplayName(agent);
    card.why = agents::hookProject(input.cwd.value_or(QString()));
    card.rank = 0;
    card.receivedAt = now;
    AgentRef ref;
    ref.sessionId = input.sessionId;
    ref.cwd = input.cwd.value_or(QString());
    ref.tool = tool;
    ref.detail = ClaudeHooks::detail(tool, input.toolInput);
    // Only Claude Code takes a rule back with its allow.
    if (agent == LoopSource::claudeCode)
        ref.always = ClaudeHooks::alwaysSuggestion(input.permissionSuggestions, input.toolName, input.toolInput);
    card.agent = ref;
    return card;
}

bool agents::onlyAtMac(const Loop& card) {
    return card.kind == LoopKind::approval && card.agent && card.agent->tool == QStringLiteral("Bash") &&
           ClaudeHooks::isDangerous(card.agent->detail.value_or(QString()));
}

QString agents::approvalCategory(const Loop& card) {
    // Only "Bash" with a recorded detail can be risky here. The three tests are alternatives: a
    // command that merely sends a message gets the risky category, yet onlyAtMac stays false for
    // it.
    const bool risky = card.agent && card.agent->tool == QStringLiteral("Bash") && card.agent->detail &&
                       (onlyAtMac(card) || ClaudeHooks::sendsMessage(*card.agent->detail) ||
                        isRiskyCommand(*card.agent->detail));
    return risky ? QStringLiteral("agent-approval-risky") : QStringLiteral("agent-approval");
}

Notifier::Text agents::approvalNotice(const Loop& card, bool simpleLook) {
    if (simpleLook)
        return {Notifier::loopText(card), QStringLiteral("Needs approval") + Notifier::inSuffix(card.why)};
    const QString tool = card.agent && card.agent->tool ? *card.agent->tool : QStringLiteral("a tool");
    // A missing or empty headline falls back to the tool's name, so the text after the colon is
    // not left blank.
    const std::optional<QString> line =
        ClaudeHooks::headline(tool, card.agent ? card.agent->detail : std::optional<QString>());
    return {card.counterpart + QStringLiteral(" needs approval"),
            card.why + QStringLiteral(": ") + (line && !line->isEmpty() ? *line : tool)};
}

std::optional<QByteArray> agents::approvalReply(const Loop& card, const std::optional<AgentDecision>& decision) {
    if (!decision)
        return std::nullopt;
    switch (decision->kind()) {
    case AgentDecision::Case::allow:
        return ClaudeHooks::permissionReply(true, {});
    case AgentDecision::Case::allowAlways: {
        std::vector<JSONValue> rules;
        // Without a stored rule, as on cards of agents other than Claude Code, the list stays
        // empty and "always" becomes a plain allow for this one request.
        if (card.agent && card.agent->always)
            rules.push_back(*card.agent->always);
        return ClaudeHooks::permissionReply(true, rules);
    }
    case AgentDecision::Case::deny:
        return ClaudeHooks::permissionReply(false, {});
    // These decisions belong to questions and held turns; an approval hook has no reply for them.
    case AgentDecision::Case::answers:
    case AgentDecision::Case::next:
        return std::nullopt;
    }
    return std::nullopt;
}

QCoro::Task<std::optional<QByteArray>> agents::askPermission(ModelPointer model, HookInput input,
                                                             LoopSource agent, CancelToken hungUp) {
    if (!model)
        co_return std::nullopt;
    // This copy lives in the coroutine until the reply is written, so the always rule is still at
    // hand if the model's card has changed or gone by then.
    const Loop card =
        agents::approvalCard(input, agent, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(),
                             coreState(*model).exactNow);
    // Must come before the phone offer below, which looks the card up by id among the model's open
    // loops and does nothing when it is not found.
    addLoop(*model, card);

    // Posted with sound also in a meeting, and whatever kinds the user muted.
    const Preferences& prefs = coreState(*model).prefs();
    // The classic look wins: with both preferences set, the notice takes its detailed form.
    const Notifier::Text text = agents::approvalNotice(card, prefs.simpleWindow && !prefs.classicLook);
    if (const std::shared_ptr<Notifier>& notifier = listState(*model).notifier)
        notifier->post(card.id, {}, text.title, text.body, Notifier::Weight::needsYou, std::nullopt, std::nullopt,
                       agents::approvalCategory(card));
    relayWhenAwayStep(*model, card.id);
    agents::offerAskToPhone(*model, card.id, input.transcriptPath);

    // The model may be gone when this resumes, so what follows uses only the local card and the
    // decision.
    const std::optional<AgentDecision> decision =
        co_await agents::waitForDecision(*model, card.id, /*closesOnExpiry=*/true, std::move(hungUp));
    co_return agents::approvalReply(card, decision);
}

} // namespace brx

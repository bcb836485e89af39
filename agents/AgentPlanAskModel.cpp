/*
 * Supplies the texts and buttons that offer a card's plan to coding agents, and carries out the
 * user's choice. Nearly everything is worked out again on each read from the agents that can take
 * the card now, so a single notification is enough to refresh the whole view. The wording turns on
 * whether exactly one agent is offered. The only state kept here is whether the user has opened
 * the plan; the card itself is looked up by its id each time.
 */
#include "agents/AgentPlanAskModel.h"

#include "agents/AgentLaunch.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "model/records/CodingAgent.h"
#include "model/records/SimpleAction.h"

#include <QVariantMap>
#include <optional>
#include <vector>

namespace brx {

// The app model is held by reference and must outlive this object. The three connections end by
// themselves when this object is destroyed.
AgentPlanAskModel::AgentPlanAskModel(AppModel& model, QString loopId, QObject* parent)
    : QObject(parent), model_(model), loopId_(std::move(loopId)) {
    // The agents that can take the card follow the list and the settings
    // (the preferred agent, those heard from); whether the plan shows at
    // once follows the look the settings choose.
    connect(&coreState(model_), &CoreState::loopsChanged, this, &AgentPlanAskModel::changed);
    connect(&coreState(model_), &CoreState::prefsChanged, this, &AgentPlanAskModel::changed);
    // ... and what the desktop says it can open.
    connect(&agentsState(model_), &AgentsState::agentPresenceAnswersChanged, this, &AgentPlanAskModel::changed);
}

// A card that has left the list gives an empty list, so the texts fall back to their general
// wording, no buttons are made and a send does nothing.
std::vector<CodingAgent> AgentPlanAskModel::offered() const {
    const Loop* loop = findLoop(model_, loopId_);
    return loop ? agents::codingAgents(model_, *loop) : std::vector<CodingAgent>{};
}

std::optional<CodingAgent> AgentPlanAskModel::singleAgent() const {
    const std::vector<CodingAgent> agents = offered();
    // None and several agents give the same answer here, so callers that must tell them apart have
    // to use the list itself.
    if (agents.size() == 1)
        return agents.front();
    return std::nullopt;
}

bool AgentPlanAskModel::planHidden() const {
    const Preferences& prefs = coreState(model_).prefs();
    // The plan is hidden only with the game plan on, the classic look off and the link not yet
    // used; changing either setting can show or hide it at once.
    return prefs.gamePlan && !prefs.classicLook && !planShown_;
}

QString AgentPlanAskModel::seePlanTitle() const {
    const std::optional<CodingAgent> one = singleAgent();
    return (one ? codingAgentButtonName(*one) : QStringLiteral("A coding agent")) +
           QStringLiteral(" could do this. See the plan");
}

QString AgentPlanAskModel::seePlanHelp() const { return QStringLiteral("The steps Brenvix wrote for it"); }

QString AgentPlanAskModel::planLabel() const {
    const std::optional<CodingAgent> one = singleAgent();
    return QStringLiteral("Plan for ") + (one ? codingAgentButtonName(*one) : QStringLiteral("your coding agent"));
}

QString AgentPlanAskModel::askText() const {
    const std::optional<CodingAgent> one = singleAgent();
    // With one agent the sentence is complete and ends in a question mark; otherwise it stays
    // open, for the agent names on the buttons to finish.
    return one ? QStringLiteral("Send this to ") + codingAgentButtonName(*one) + QLatin1Char('?')
               : QStringLiteral("Send this to");
}

QVariantList AgentPlanAskModel::sendButtons() const {
    const std::vector<CodingAgent> agents = offered();
    const auto help = [](CodingAgent agent) {
        return QStringLiteral("Open ") + codingAgentButtonName(agent) +
               QStringLiteral(" with this plan typed. Nothing runs until you send it there");
    };
    QVariantList buttons;
    // A lone button can say just "Send" because the question above it already names the agent.
    if (agents.size() == 1) {
        buttons.append(QVariantMap{{QStringLiteral("title"), QStringLiteral("Send")},
                                   {QStringLiteral("help"), help(agents.front()) + QStringLiteral(" (C)")},
                                   {QStringLiteral("agent"), enumText(agents.front())}});
        return buttons;
    }
    // Only the first button, the preferred agent's, gets the "(C)" mark. The "agent" entry is the
    // key that comes back to send() when a button is pressed.
    for (std::size_t i = 0; i < agents.size(); ++i)
        buttons.append(QVariantMap{{QStringLiteral("title"), codingAgentButtonName(agents[i])},
                                   {QStringLiteral("help"), help(agents[i]) + (i == 0 ? QStringLiteral(" (C)") : QString())},
                                   {QStringLiteral("agent"), enumText(agents[i])}});
    return buttons;
}

QString AgentPlanAskModel::notForTitle() const {
    const std::optional<CodingAgent> one = singleAgent();
    return one ? QStringLiteral("Not for ") + agentShortName(*one) : QStringLiteral("Not for an agent");
}

QString AgentPlanAskModel::notForHelp() const {
    return QStringLiteral("Put the plan away: this one isn't for a coding agent");
}

void AgentPlanAskModel::showPlan() {
    // The plan goes from hidden to shown once and never back in this object, so a repeated call
    // sends no needless notification.
    if (planShown_)
        return;
    planShown_ = true;
    emit changed();
}

void AgentPlanAskModel::send(const QString& agent) {
    const std::optional<CodingAgent> chosen = enumFromText<CodingAgent>(agent);
    if (!chosen)
        return;
    // The agents are worked out afresh, because the list or the settings may have changed since
    // the button was drawn; an agent no longer offered is ignored.
    const std::vector<CodingAgent> agents = offered();
    if (std::find(agents.begin(), agents.end(), *chosen) == agents.end())
        return;
    // The local list has the same name as the namespace, but a name before "::" is never looked up
    // as a variable, so this still reaches the namespace. Passing no folder leaves that choice to
    // the start.
    agents::startCodingAgent(model_, loopId_, *chosen, std::nullopt);
}

void AgentPlanAskModel::putAway() { list::putPlanAway(model_, loopId_); }

// Only Claude Code has a shorter form; any other agent keeps its button name.
QString agentShortName(CodingAgent agent) {
    return agent == CodingAgent::claudeCode ? QStringLiteral("Claude") : codingAgentButtonName(agent);
}

} // namespace brx

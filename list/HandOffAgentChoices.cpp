/*
 * Works out which coding agents can take an item and keeps that list current for a picker. The
 * view holds the last list it worked out and rebuilds it when the loops, the settings, the
 * hand-off in progress or the known agents change. A press comes back as an index into that list,
 * is checked against the item as it stands now, and goes on as a panel touch.
 */
#include "list/HandOffAgentChoices.h"

#include "agents/AgentLaunch.h"
#include "agents/TaskPrompt.h"
#include "list/PanelDispatch.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PanelTouch.h"
#include "model/records/CodingAgent.h"
#include "model/records/SimpleAction.h"
#include "ui/CapsuleLook.h"

#include <algorithm>
#include <vector>

namespace brx {

namespace list {

std::vector<HandOffAgentChoice> handOffAgentChoices(const AppModel& model, const Loop& loop) {
    std::vector<HandOffAgentChoice> out;
    if (loop.status != Loop::Status::open || !agents::canHandToAgent(loop))
        return out;
    for (const CodingAgent agent : agents::codingAgents(model, loop))
        out.push_back({agent, codingAgentButtonName(agent), codingAgentSymbol(agent), handOffAgentHelp(agent)});
    return out;
}

QVariantList handOffAgentChoiceMaps(const std::vector<HandOffAgentChoice>& choices) {
    QVariantList out;
    // The order must stay that of the choices: the position of a map in this list is the index
    // chooseAgent later receives.
    for (const HandOffAgentChoice& c : choices)
        out.append(QVariantMap{
            {QStringLiteral("title"), c.title}, {QStringLiteral("symbol"), c.symbol}, {QStringLiteral("help"), c.help}});
    return out;
}

QString handOffAgentHelp(CodingAgent agent) {
    return QStringLiteral("Hand it to ") + codingAgentButtonName(agent) +
           QStringLiteral(": it opens on this with a prompt written for you.\nNothing runs until you ") +
           (agent == CodingAgent::claudeCode ? QStringLiteral("press Return there")
                                             : QStringLiteral("send it there")) +
           QStringLiteral(". What it writes comes back here for you to send.");
}

bool offersHandOffAgent(const AppModel& model, const Loop& loop, CodingAgent agent) {
    // The choices are worked out afresh rather than taken from a drawn list, so an item that has
    // closed since then offers no agent.
    const std::vector<HandOffAgentChoice> live = handOffAgentChoices(model, loop);
    return std::ranges::any_of(live, [&](const HandOffAgentChoice& c) { return c.agent == agent; });
}

} // namespace list

// The model is kept by reference and must outlive the view. The item is kept by id and looked up
// at each use, so its removal leaves no dangling pointer.
HandOffAgentChoicesView::HandOffAgentChoicesView(AppModel& model, QString loopId, std::function<void()> motion,
                                                 QObject* parent)
    : QObject(parent), model_(model), loopId_(std::move(loopId)), motion_(std::move(motion)) {
    // The agents follow the settings (those heard from, the folders); the
    // choices are read afresh each time a picker opens.
    connect(&coreState(model), &CoreState::loopsChanged, this, &HandOffAgentChoicesView::refresh);
    connect(&coreState(model), &CoreState::prefsChanged, this, &HandOffAgentChoicesView::refresh);
    connect(&dayState(model), &DayState::handingOffChanged, this, &HandOffAgentChoicesView::refresh);
    // The agents the desktop can open, once it says.
    connect(&agentsState(model), &AgentsState::agentPresenceAnswersChanged, this, &HandOffAgentChoicesView::refresh);
    // The first fill; without it the picker would stay empty until one of the signals above fired.
    refresh();
}

int HandOffAgentChoicesView::choiceKind() { return CapsuleLook::Tint; }
int HandOffAgentChoicesView::buttonSize() { return CapsuleLook::Regular; }

void HandOffAgentChoicesView::refresh() {
    const Loop* loop = findLoop(model_, loopId_);
    // An item that no longer exists counts as having no choices, which also turns offersAgents
    // false.
    std::vector<list::HandOffAgentChoice> next = loop ? list::handOffAgentChoices(model_, *loop)
                                                      : std::vector<list::HandOffAgentChoice>{};
    // The signals above fire for many changes that don't touch this item, so equal choices end
    // here and the buttons are not rebuilt.
    if (next == choices_)
        return;
    choices_ = std::move(next);
    emit changed();
}

void HandOffAgentChoicesView::chooseAgent(int index) {
    // A picker cancelled (or fading out after Cancel) hands nothing over.
    if (dayState(model_).handingOff() != loopId_)
        return;
    const Loop* loop = findLoop(model_, loopId_);
    // The index comes from QML and is signed: negatives must be ruled out before the cast, or -1
    // would become a huge size_t.
    if (!loop || index < 0 || size_t(index) >= choices_.size())
        return;
    // Copied out before the motion callback runs, so a refresh that replaces choices_ meanwhile
    // can't change which agent is sent.
    const CodingAgent agent = choices_[size_t(index)].agent;
    if (!list::offersHandOffAgent(model_, *loop, agent))
        return;
    // The motion is asked for before the touch, so it is in place when the item's change moves the
    // layout.
    if (motion_)
        motion_();
    list::handlePanelTouch(model_, PanelTouch::handOffAgent(agent), loopId_);
}

} // namespace brx

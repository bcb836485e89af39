/*
 * Decides which sections an item's card shows and runs the one switch that lets coding agents
 * notify or keeps them quiet. The section flags are worked out afresh from the model and the item
 * at each call. The switch is read by agentsSpeakUp and written by setAgentsSpeakUp; both take
 * their agents from switchAgents, so they cover the same set.
 */
#include "windows/SimpleItem.h"

#include "agents/AgentLaunch.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "itempanel/ItemBody.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopAsk.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/records/CodingAgent.h"
#include "model/records/ThreadBrief.h"
#include "service/ApplyManagedSettings.h"
#include "state/Preferences.h"
#include "triage/LongThreads.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx::windows {

// A choice never stored counts as false, which gives the panel layout.
bool usesPanelLayout(const Preferences& prefs) {
    return !prefs.previousItemViewChoice.value_or(false);
}

std::optional<Loop> simplePaneItem(const std::optional<Loop>& held, const std::optional<Loop>& focused) {
    return held ? held : focused;
}

SimpleCardSections simpleCardSections(const AppModel& model, const Loop& loop) {
    SimpleCardSections sections;
    sections.title = shortenAsk(askText(loop), loop.counterpart);
    const AgentAnswerSlot agent = agentAnswerSlot(model, loop);
    sections.questions = agent == AgentAnswerSlot::questions;
    sections.promptComposer = agent == AgentAnswerSlot::promptComposer;
    // Drafting is tested first, so an item whose draft is being written shows that state even if
    // it would also have a composer.
    if (listState(model).draftingLoopIDs().contains(loop.id))
        sections.reply = ReplySection::drafting;
    else if (showsComposer(loop))
        sections.reply = ReplySection::reply;
    // A steps list that exists but is empty still turns the section on.
    sections.steps = (loop.kind == Loop::Kind::promise || loop.kind == Loop::Kind::handoff) && loop.steps.has_value();
    if (const std::optional<ThreadBrief> brief = triage::threadBrief(model, loop))
        sections.brief = (brief->facts && !brief->facts->empty()) || !brief->files.empty();
    return sections;
}

namespace {

bool holds(const TextList& list, const QString& text) {
    return std::ranges::any_of(list, [&](const QString& entry) { return textEquals(entry, text); });
}

} // namespace

bool cursorSetUp(const AppModel& model) {
    if (agents::hasLinkHandler(model, CodingAgent::cursor))
        return true;
    const AgentsState& agents = agentsState(model);
    // A set-up that is out of date still counts as set up.
    if (agents.agentsSetUp().contains(Loop::Source::cursor) || agents.agentsOutdated().contains(Loop::Source::cursor))
        return true;
    return holds(coreState(model).prefs().agentsHeardFrom, QStringLiteral("cursor"));
}

namespace {

// Two agents are in the list whatever the set-up, so the switch has something to act on even
// without the third.
std::vector<Loop::Source> switchAgents(const AppModel& model) {
    std::vector<Loop::Source> agents{Loop::Source::claudeCode, Loop::Source::codex};
    if (cursorSetUp(model))
        agents.push_back(Loop::Source::cursor);
    return agents;
}

} // namespace

// One agent that is not quiet is enough for on: with claudeCode quiet and codex not, the switch
// reads on, and turning it off then quiets both.
bool agentsSpeakUp(const AppModel& model) {
    const TextList& quiet = coreState(model).prefs().quietAgents;
    for (const Loop::Source agent : switchAgents(model))
        if (!holds(quiet, enumText(agent)))
            return true;
    return false;
}

void setAgentsSpeakUp(AppModel& model, bool on) {
    // Worked out before the change, since cursorSetUp reads the same preferences that the callback
    // edits. An agent outside the list keeps its own setting.
    const std::vector<Loop::Source> agents = switchAgents(model);
    coreState(model).mutatePrefs([&](Preferences& p) {
        for (const Loop::Source agent : agents)
            p.setAgentNotifies(agent, on);
    });
    // These follow the change, so that preferences read from the model here already hold the new
    // choice.
    shell::applyManagedSettings(model);
    refreshPill(model);
    applyContextIndexGate(model);
}

} // namespace brx::windows

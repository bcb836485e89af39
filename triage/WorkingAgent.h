#pragma once

// The coding agents that work on cards: the short id by which a card is
// named to an agent and named back, which agent and which of its sessions
// belong to a card, and the steps an agent hands back for a card.

#include "model/AgentRefs.h"
#include "model/AgentWorkID.h"
#include "model/LoopEnums.h"

#include <QString>
#include <QtGlobal>
#include <map>
#include <optional>

namespace brx {
class AppModel;
struct HandoffRequest;
struct Loop;
} // namespace brx

namespace brx::triage {

// (agentWorkID, model/AgentWorkID.h.)
using brx::agentWorkID;

// Whether the card is the one the agent work id `id` (already trimmed and
// lower-cased) names: a promise or a card an agent runs on, not done, not a
// sample, whose own work id is `id`.
bool matchesAgentWork(const Loop& loop, const QString& id);

// A copy of the first card, in list order, that the agent work id `id` names
// (trimmed and lower-cased first; it must begin "brenvix-"); none for no id
// or no such card.
std::optional<Loop> loopForAgentWork(const AppModel& model, const std::optional<QString>& id);

// The coding agent that works on a card: its agent run's agent (Claude Code
// when the run names no agent), else the promise's agent session's agent,
// else the promise's work agent; Claude Code when none is known.
LoopSource workingAgent(const Loop& loop);

// The agent session to resume for a card: its agent run's (when the run has
// a session id), else the promise's agent session when that has one; none
// otherwise.
std::optional<AgentSessionRef> agentSession(const Loop& loop);

// Merges the steps of `request`, which `agent` handed back for `card`, into
// the card's steps: a step whose title matches an earlier one (ignoring
// letter case and surrounding white space) updates it with what it brings
// (a new draft only while the step is not done), any other is added.
// `drafts` holds the checked draft of each step by its position. The card's
// go-ahead is due again; the first hand-off to a card tells the user. Gives
// the card as it now stands (`card` itself when it is no longer listed).
Loop mergeHandoffSteps(AppModel& model, const HandoffRequest& request, LoopSource agent, const Loop& card,
                       const std::map<qsizetype, AgentDraft>& drafts);

} // namespace brx::triage

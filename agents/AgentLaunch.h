#pragma once

// Starting a coding agent on a card: whether an agent can be reached on this
// computer, which agent stands in when the chosen one cannot, whether a card
// may go to an agent, and the start itself.

#include "foundation/Url.h"
#include "model/records/CardWork.h"
#include "model/records/CodingAgent.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::agents {

// An application is registered for the agent's start link; the answer is
// kept on the model. Copying the prompt needs none, but cannot start
// anything on this computer yet: false for `copy`.
bool hasLinkHandler(const AppModel& model, CodingAgent agent);

// The agent used when the user's choice cannot be reached: the latest agent
// heard from, else Claude Code, Codex and Cursor in that order, whichever
// first has its link handler; Grok Bot never.
std::optional<CodingAgent> fallbackCodingAgent(const AppModel& model);

// The card may be handed to the agent (its link handler must exist).
bool canStart(const AppModel& model, const Loop& card, CodingAgent agent);

// The agents offered for the card: Claude Code, Codex, Cursor and Grok Bot
// that can take it, the preferred one first (the user's choice when its link
// handler exists, else the fallback); never the copy choice. Empty when none
// can take it.
std::vector<CodingAgent> codingAgents(const AppModel& model, const Loop& card);

// Hands the card `cardId` to `agent` (in `projectFolder`, or one the start
// picks); true when the agent opened with it, false when there is no such
// card, it may not go to that agent, or the agent did not open.
bool startCodingAgent(AppModel& model, const QString& cardId, CodingAgent agent,
                      const std::optional<QString>& projectFolder);

// Whether a coding agent can work the card by its kind: a card from Linear,
// a promise or a customer report. Still missing: a reply that an agent can
// take; until that test exists no reply counts.
bool isAgentWork(const Loop& card);

// Whether a coding agent can take the card: never a card of a coding agent
// itself nor a card that stands for no request of its own; a Linear card, a
// promise or a customer report; a review only for a GitHub pull request.
bool agentCanTake(const Loop& card);

// The folder an agent last worked in for the card's people, handed to the
// start offers. Still missing: the record of where agents worked; until it
// exists there is none.
std::optional<QString> agentWorkContext(const AppModel& model, const Loop& card);

// The agent run shown on the card: its work's run, when the work came from
// the service or the run has a link.
std::optional<CardWork::Run> shownRun(const Loop& card);

// The run's link when it is a secure web address (https with a host).
std::optional<Url> runLinkURL(const CardWork::Run& run);

} // namespace brx::agents

#pragma once

// Starting a coding agent on a card: which agents this computer has, which
// agent stands in when the chosen one cannot be reached, which cards each
// agent can take, the start itself (the task prompt opened in the agent's
// link, started in a terminal, or copied), and tying the session the prompt
// starts back to its card.
//
// Claude Code and Codex register no link handler on Linux: when the handler
// check says no but the login shell finds the agent's command, the start
// opens the user's terminal in the card's folder running the agent, and puts
// the prompt on the clipboard for the user to paste and send.

#include "foundation/Url.h"
#include "model/LoopEnums.h"
#include "model/records/CardWork.h"
#include "model/records/CodingAgent.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::agents {

// An application is registered for the agent's start link: the answer kept
// on the model, false until the background check has answered. True for
// `copy`, which needs none.
bool hasLinkHandler(const AppModel& model, CodingAgent agent);

// The agent can be started here: its link handler, or for Claude Code and
// Codex their command on the login path (started in a terminal).
bool canReachAgent(const AppModel& model, CodingAgent agent);

// Asks, off the main thread, which link handlers and agent commands this
// computer has, for every answer the model does not keep; the answers are
// kept on the model as they come.
void askLinkHandlers(AppModel& model);

// The agent's link did not open: its kept handler answer is forgotten (and
// asked again) and the toast tells the user what to check.
void linkDidNotOpen(AppModel& model, CodingAgent agent);

// The agent whose start links have this scheme.
std::optional<CodingAgent> agentForLinkScheme(const QString& scheme);

// The agent used when the user's choice cannot be reached: the latest agent
// heard from, else Claude Code, Codex and Cursor in that order, whichever
// first can be reached; else copying the prompt. Grok Bot never.
std::optional<CodingAgent> fallbackCodingAgent(const AppModel& model);

// The card may be handed to the agent now.
bool canStart(const AppModel& model, const Loop& card, CodingAgent agent);

// The agents offered for the card: Claude Code, Codex, Cursor and Grok Bot
// that can take it, the preferred one first (the user's choice when it can
// be reached, else the fallback); never the copy choice. Empty when none
// can take it.
std::vector<CodingAgent> codingAgents(const AppModel& model, const Loop& card);

// Hands the card `cardId` to `agent` (in `projectFolder`, or one the start
// picks): writes the task prompt, opens the agent with it (or copies it),
// records the start under the card's tag and says what to do next. A
// customer report is handed over as its fix card, which joins the list
// while the report closes as being fixed. True when the agent was opened or
// the prompt copied.
bool startCodingAgent(AppModel& model, const QString& cardId, CodingAgent agent,
                      const std::optional<QString>& projectFolder);

// Whether a coding agent can work the card by its kind: a card from Linear,
// a promise, a customer report or a reply an agent can take; only such cards
// get a working folder.
bool isAgentWork(const Loop& card);

// Whether the card reads like work an agent can do: a fix, a card from
// GitHub, Linear or an agent, a plan with steps, or a title naming work
// ("fix", "deploy", "draft", …); a title without Latin letters counts.
bool looksLikeAgentTask(const Loop& card);

// Whether a coding agent can take the card: never a card of a coding agent
// itself nor a card that stands for no request of its own; a Linear card, a
// promise, a customer report or a reply an agent can take; a review only for
// a GitHub pull request.
bool agentCanTake(const Loop& card);

// The keys a card's working folder is remembered under, in this order: its
// repository, its person's address and "@" with the address's company
// domain (none for consumer mail or the user's own domain), its Slack
// channel.
QStringList folderKeys(const AppModel& model, const Loop& card);

// The folder remembered for the card, handed to the start offers.
std::optional<QString> agentWorkContext(const AppModel& model, const Loop& card);

// Remembers an absolute `folder` under every key of the card, and saves the
// settings.
void rememberFolder(AppModel& model, const QString& folder, const Loop& card);

// Keeps `folder` (absolute) first in the recent agent folders, six at most.
void rememberAgentFolder(AppModel& model, const QString& folder);

// A submitted prompt: when its last tag line names a start made here within
// a day, the session is tied to the card (an agent run on a reply or
// review, promise work on a promise, else the card closes as started).
void noticeAgentStart(AppModel& model, const QString& prompt, const QString& sessionId,
                      const std::optional<QString>& cwd, LoopSource source);

// The agent run shown on the card: its work's run, when the work came from
// the service or the run has a link.
std::optional<CardWork::Run> shownRun(const Loop& card);

// The run's link when it is a secure web address (https with a host).
std::optional<Url> runLinkURL(const CardWork::Run& run);

} // namespace brx::agents

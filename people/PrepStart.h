#pragma once

// Starting prep in a coding agent: the agents offered, the prompt (the short
// one that sends an agent to the brief tool, or the brief itself cut to
// fit), the hand-over through the agent's link or the clipboard, what a
// start records, and how an agent's later tool calls find their way back
// to the prep by the tag they pass.
//
// On this system a prompt that carries the brief never goes into a command
// line or a link, which every local user can read while the program runs:
// an agent that cannot read the brief through the tool gets it on the
// clipboard. Agents work in a folder of their own, not the home folder.

#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/records/CodingAgent.h"
#include "model/records/PrepTarget.h"
#include "people/Prep.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::prep {

// The agents offered, the chosen one first when it can be reached, then the
// others that can, in the order Claude Code, Codex, Cursor, Grok Bot, and
// copying last, always.
std::vector<CodingAgent> prepAgents(const AppModel& model);
// The user lets agents read the list and this agent has been heard using the
// tools; never Grok Bot nor copying.
bool agentHasToolAccess(const AppModel& model, CodingAgent agent);
// The three lines that send an agent to the brief tool with the tag.
QString toolPrompt(const PrepBrief& brief);
// Whether the prompt fits the agent's link (or, for copying, 5,000
// characters).
bool promptFitsAgentLink(const QString& prompt, CodingAgent agent);
// The information and the closing text, the information losing lines from
// its end ("…and more in Brenvix.") until the prompt fits; the closing text
// alone when nothing does.
QString fitBriefPrompt(const QString& information, const QString& closing, CodingAgent agent);
// The prompt for the target and agent, ending "(Started from Brenvix: <tag>)".
QString prepPrompt(const AppModel& model, const PrepTarget& target, CodingAgent agent);
// The folder prep agents work in, $XDG_DATA_HOME/Brenvix/prep, made 0700
// when missing; none when it cannot be made.
std::optional<QString> prepFolder();

// Starts the target's prep in `agent`; `fromPlan` for the plan's own rows
// (which leave the plan's start alone). True when the prompt was handed over
// and the start recorded.
bool startPrep(AppModel& model, const PrepTarget& target, CodingAgent agent, bool fromPlan);
// Records a start: a "prepped" history entry and the "prep_started" event.
void notePrepStarted(AppModel& model, const PrepTarget& target, CodingAgent agent);
// A tool call's card value that names a prep: the agent is stored as the one
// the prep runs in; a meeting's prep gives its reference for the new item.
std::optional<PrepRef> prepRef(AppModel& model, const std::optional<QString>& card, LoopSource agent);

} // namespace brx::prep

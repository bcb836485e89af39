#pragma once

// Handing a prompt to a coding agent, for starts other than a card's
// (agents/AgentLaunch.cpp).

#include "foundation/Url.h"
#include "model/records/CodingAgent.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::agents {

// Hands `prompt` to `agent`: opens `link` through the agent's opener, or
// starts the agent in a terminal in `folder` (the home folder when none)
// with the prompt on the clipboard, never on its command line; for `copy`,
// and for Cursor and Grok Bot without a link, copies it. The toast's text;
// none when nothing was handed over (a link that did not open has had its
// handler answer forgotten and its toast shown).
std::optional<QString> deliverPrompt(AppModel& model, const QString& prompt, CodingAgent agent,
                                     const std::optional<Url>& link, const std::optional<QString>& folder);

} // namespace brx::agents

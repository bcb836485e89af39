#pragma once

// The coding agents a piece of work can be handed to, and the ways a filed
// fix is handed to an agent in the cloud.

#include "foundation/Enum.h"

#include <QString>

namespace brx {

enum class CodingAgent { claudeCode, codex, cursor, grokBot, copy };
BRX_ENUM(CodingAgent, "claudeCode", "codex", "cursor", "grokBot", "copy")

// The agent's name as the user knows it ("Claude Code", "Grok Bot"); for
// `copy`, which is no agent, `copyText`.
QString codingAgentName(CodingAgent agent, const QString& copyText = {});

// githubAction: the agent's workflow in GitHub Actions; cursorAPI: a Cursor
// cloud agent started through Cursor's API; linearDelegation: an agent user
// delegated to in Linear.
enum class CloudLane { githubAction, cursorAPI, linearDelegation };
BRX_ENUM(CloudLane, "githubAction", "cursorAPI", "linearDelegation")

} // namespace brx

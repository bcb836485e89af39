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
// The symbol beside the agent's name on a button that hands it work:
// "terminal", "chevron.left.forwardslash.chevron.right", "cursorarrow.rays",
// "cloud", and "doc.on.doc" for `copy`.
QString codingAgentSymbol(CodingAgent agent);

// githubAction: the agent's workflow in GitHub Actions; cursorAPI: a Cursor
// cloud agent started through Cursor's API; linearDelegation: an agent user
// delegated to in Linear.
enum class CloudLane { githubAction, cursorAPI, linearDelegation };
BRX_ENUM(CloudLane, "githubAction", "cursorAPI", "linearDelegation")

} // namespace brx

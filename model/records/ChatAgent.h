#pragma once

// The command-line agents a chat can run on.

#include "foundation/Enum.h"

namespace brx {

// Still missing: each agent's tool name, sign-in test and arguments.
enum class ChatAgent { claudeCode, codex, grok, antigravity };
BRX_ENUM(ChatAgent, "claudeCode", "codex", "grok", "antigravity")

} // namespace brx

#pragma once

// Where an entry came from, what it asks of the user, and where it stands.

#include "foundation/Enum.h"

namespace brx {

enum class LoopSource { gmail, slack, github, claudeCode, codex, granola, linear, calendar, added, cursor };
enum class LoopKind { reply, followUp, review, approval, question, waiting, promise, handoff, recap, reminder };
enum class LoopStatus { open, sending, done };

BRX_ENUM(LoopSource, "gmail", "slack", "github", "claudeCode", "codex", "granola", "linear", "calendar", "added",
         "cursor")
BRX_ENUM(LoopKind, "reply", "followUp", "review", "approval", "question", "waiting", "promise", "handoff", "recap",
         "reminder")
BRX_ENUM(LoopStatus, "open", "sending", "done")

} // namespace brx

#pragma once

// The note shown after the user set up a coding agent's hooks: what happened,
// in one or two sentences.

#include "foundation/Codec.h"
#include "model/Loop.h"

namespace brx {

// `source`: the agent the note speaks of; `text`: the sentences shown;
// `succeeded`: the set-up worked. Its sentences come from model/HookSetupText.h;
// agents/AgentHookSetup.h stores it.
struct AgentSetupNote {
#define BRX_AGENTSETUPNOTE_FIELDS(F) F(Loop::Source, source) F(QString, text) F(bool, succeeded)
    BRX_FIELDS(BRX_AGENTSETUPNOTE_FIELDS)
};
BRX_RECORD(AgentSetupNote)

} // namespace brx

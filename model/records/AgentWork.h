#pragma once

// Coding agents at work, and their questions relayed to the user's Slack.
// Both are held in memory only.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/LoopEnums.h"

#include <optional>

namespace brx {

// One coding-agent session at work: `since` it was first noted working,
// `heardAt` it was last heard from.
struct AgentWork {
#define BRX_AGENTWORK_FIELDS(F)                                                                              \
    F(LoopSource, source) F(QString, project) F(Timestamp, since) F(Timestamp, heardAt)
    BRX_FIELDS(BRX_AGENTWORK_FIELDS)
};
BRX_RECORD(AgentWork)

// A card relayed to the user's own Slack conversation. `ts` is the posted
// message, in whose thread the replies come; no `questions` (or none) makes it a
// yes-or-no permission request; `nextPrompt`: a reply becomes the agent's
// next prompt; `settled`: how the card was settled, once it was;
// `toldSettled`: a late reply was told so.
struct AgentRelay {
#define BRX_AGENTRELAY_FIELDS(F)                                                                             \
    F(QString, channel)                                                                                      \
    F(QString, ts)                                                                                           \
    F(std::optional<AgentQuestionList>, questions)                                                           \
    F(bool, nextPrompt)                                                                                      \
    F(Timestamp, askedAt)                                                                                    \
    F(std::optional<QString>, settled)                                                                       \
    F(bool, toldSettled)
    BRX_FIELDS(BRX_AGENTRELAY_FIELDS)
};
BRX_RECORD(AgentRelay)

} // namespace brx

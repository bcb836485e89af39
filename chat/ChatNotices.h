#pragma once

// The chat's texts about the agent that answers rather than about the
// user's data: the waiting line under an answer still being written, and the
// heading and paragraph of the agreement asked before the user's data goes
// to an agent that answers from a snapshot.

#include "model/records/ChatAgent.h"

#include <QString>
#include <optional>

namespace brx::chat {

// Codex and the snapshot agents deliver their answer in one piece; Claude
// Code streams it while it is written.
bool answersAllAtOnce(ChatAgent agent);

// The line under an answer in progress: the activity when there is one;
// none once the answer has text; else "Thinking…", with the whole seconds
// elapsed from 8 s on (3 s for the agents that answer all at once, which
// also say so).
std::optional<QString> waitingLine(const std::optional<QString>& activity, bool answerEmpty, ChatAgent agent,
                                   double elapsedSeconds);

// "Send your list and today's meetings to xAI?" or "Send your questions to
// xAI?".
QString agreementHeading(ChatAgent agent, bool readsList);
// Where the agent runs, which tools it has, what goes to its maker with each
// question, and that the agreement is given once.
QString agreementText(ChatAgent agent, bool readsList);

} // namespace brx::chat

#pragma once

// Whether a coding agent's draft answers the card it is for, and moving the
// draft into that card's own conversation: the card's Slack thread, or the
// card's Gmail thread when the draft writes to the card's person.

#include "model/Loop.h"
#include "model/records/AgentDraft.h"

namespace brx::agents {

// Whether the draft goes to the card's correspondent: an e-mail draft when
// it mails the card's person (below); a Slack draft when the draft and the
// card are in one Slack conversation (both must have one), or else when it
// messages the card's person (below).
bool isToCounterpart(const AgentDraft& draft, const Loop& card);

// Whether one of the draft's recipients has the card's person's address
// (any case).
bool mailsCounterpart(const AgentDraft& draft, const Loop& card);
// Whether the draft's Slack person is the card's person (exactly).
bool messagesCounterpart(const AgentDraft& draft, const Loop& card);

// The draft moved into the card's conversation. A Slack draft in the card's
// channel takes the card's Slack reference (so it answers in the card's
// thread), without the broadcast and the member count. An e-mail draft
// without a thread that writes to the card's person takes the card's Gmail
// thread, loses its subject (the reply keeps the thread's) and takes the
// thread's account when it names one. Any other draft stays as it is.
void adoptThread(AgentDraft& draft, const Loop& card);

} // namespace brx::agents

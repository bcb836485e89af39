#pragma once

// What an agent's draft says about where it goes: the lines and labels the
// card, the notifications and the answers to the agent are built from. Pure
// functions of the record.

#include "model/records/AgentDraft.h"

#include <QString>

namespace brx::agents {

// The addresses of the recipients marked new, in recipient order.
TextList newAddresses(const AgentDraft& draft);

// The send button's label: "Send" or "Post" (a Slack channel) in the short
// form; the long form names the person, the people's number or the channel.
QString sendLabel(const AgentDraft& draft, bool longForm);

// The header line naming the destination: "To Ann <ann@x.com>, bo@y.com",
// "Direct message to Ann on Slack" or "Posts in #eng".
QString destinationLine(const AgentDraft& draft);

// Whether a Slack text notifies the whole channel: Slack's "<!channel>",
// "<!here>" or "<!everyone>" (attributes allowed before the ">"), or
// "@channel", "@here" or "@everyone" at the start or after white space, in
// any letter case.
bool mentionsWholeChannel(const QString& text);

// A recipient as shown in a list: the name with the address in angle
// brackets, or the bare address when the name is empty or is the address.
QString recipientText(const AgentDraft::Recipient& recipient);

// A title read from a message: its first non-empty line with its white space
// made single spaces, cut at 80 characters with "…".
QString titleFromText(const QString& text);

} // namespace brx::agents

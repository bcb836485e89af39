#pragma once

// Who a coding agent's draft goes to, as one line.

#include <QString>

namespace brx {

struct AgentDraft;

// The Slack person or place ("Slack" when neither is known); for e-mail the
// names (addresses for nameless recipients) as an "and" list of one or two,
// or the first and "and N others" from three on.
QString recipientLine(const AgentDraft& draft);

} // namespace brx

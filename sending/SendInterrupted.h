#pragma once

// The sentence of a send whose outcome is open: the user is told to look
// before sending again (sending/SendOutcome.h marks the card).

#include <QString>
#include <optional>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::sending {

// "Didn't send to <first name>." (or "Didn't send.") and that it may have
// gone ("been posted" for Slack), " from a computer" when `fromMac`, with what to
// check before pressing Send again.
QString mayHaveGoneMessage(const QString& firstName, bool slack, bool fromMac);
// The same for the card's counterpart; for a comment on a Linear issue, that
// it may have been posted there; for an agent's draft, naming whom it was
// for and the place to look (Sent, or where in Slack it went).
QString mayHaveGoneMessage(const Loop& card, bool slack, bool fromMac);

} // namespace brx::sending

#pragma once

// A send whose outcome is open: the card goes back to open, marked
// interrupted, and the user is told to look before sending again.

#include <QString>
#include <optional>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::sending {

// "Didn't send to <first name>." (or "Didn't send.") and that it may have
// gone ("been posted" for Slack), " from a Mac" when `fromMac`, with what to
// check before pressing Send again.
QString mayHaveGoneMessage(const QString& firstName, bool slack, bool fromMac);
// The same for the card's counterpart.
QString mayHaveGoneMessage(const Loop& card, bool slack, bool fromMac);

// Puts the card `id` back to open, marked interrupted with the time its send
// started (its own, else now), and records `message` (or "Gmail didn't
// confirm this went · Check Sent") as a problem of sending. A card no longer
// listed is only released.
void markSendInterrupted(AppModel& model, const QString& id, const std::optional<QString>& message);

} // namespace brx::sending

#pragma once

// Which card a mail belongs to, and the tests on the thread around a
// message: whether it is still its sender's latest word, the sender's quick
// run before it, and whether a message of the user went to a card's people.
// Addresses are compared lowercased.

#include "model/records/EmailMessage.h"
#include "google/GmailClient.h"

#include <vector>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::triage {

// The id of the card a message creates or updates: the open (or sending)
// Gmail reply card of the thread whose counterpart is the sender; else, when
// the thread's plain card "gmail:<thread>" is open, "gmail:<thread>~<sender>"
// for this second person; else "gmail:<thread>". Done cards do not count.
QString gmailCardID(const AppModel& model, const EmailMessage& message);
// The refs of a message list with the messages of one thread one after
// another: threads in the order of their first ref, each thread's refs in
// listed order. Nothing is dropped.
std::vector<GmailClient::MessageRef> groupedByThread(const std::vector<GmailClient::MessageRef>& refs);
// The message is still its sender's latest word: no later message of the
// thread from the sender, and no later message of the user (`own`, any case)
// to the sender or to nobody; the user's automatic replies and messages to
// other people only are passed over.
bool stillStands(const EmailMessage& message, const std::vector<EmailMessage>& thread, const TextSet& own);
// The messages the sender sent just before this one, each less than an hour
// before the next, oldest first; empty when the message is not in the thread.
std::vector<EmailMessage> burstBefore(const EmailMessage& message, const std::vector<EmailMessage>& thread);
// A message of the user went to the card's people (its counterpart or the
// addresses of its reply-to); a message without To or Cc counts as having
// gone to them.
bool wentToCard(const EmailMessage& message, const Loop& card);

} // namespace brx::triage

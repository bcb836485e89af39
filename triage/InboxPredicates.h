#pragma once

// The small tests and steps the inbox read hands to its list operations:
// which ids are still to handle, which card stands on a message, which
// messages are the user's own, the mail prompt of a message and moving an
// account's read mark. None waits; main thread. Texts compare exactly
// unless a lowercased address is named.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/records/EmailMessage.h"
#include "model/Loop.h"

#include <QString>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::google {

// True when the card has a Gmail reference whose message is `messageId`; a
// card without one (a Slack card, say) never is.
bool isCardOfMessage(const Loop& card, const QString& messageId);

// True when the card has the id `id` and is done.
bool isDoneCardWithId(const Loop& card, const QString& id);

// True when any of the addresses reads as a no-reply address.
bool hasNoReplyAddress(const TextList& addresses);

// True when the message's sender, lowercased, is one of `ownAddresses` (as
// given, lowercased by the caller) or `extra`, and the message is dated at
// or before `until`.
bool isOwnMessageUpTo(const EmailMessage& message, const TextSet& ownAddresses, const QString& extra,
                      Timestamp until);

// The prompt that asks the AI about `message` in `thread`, read by the
// account `address` with its `aliases`: the settings' first name as the
// user's name and the about-you text only when the user agreed to share it.
QString mailPromptText(const AppModel& model, const EmailMessage& message, const std::vector<EmailMessage>& thread,
                       const QString& address, const TextList& aliases);

// Sets the read mark (`readThrough`) of the account `address` to `through`;
// nothing when no account has that address.
void moveReadMark(AppModel& model, const QString& address, Timestamp through);

} // namespace brx::google

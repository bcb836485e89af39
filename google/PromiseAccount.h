#pragma once

// The Google account and Gmail client a promise card reads and sends mail
// with, and the end of a card's drafting.

#include "google/GmailClient.h"
#include "model/records/GoogleAccount.h"
#include "model/Loop.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// The connected account the card's promise belongs to: the first connected
// account whose address is exactly the promise's `account` (accounts
// without an address are passed over; none when no account has it); the
// first connected account when the card has no promise or its promise names
// no account (none when nothing is connected). A promise that names an
// account and gets none belongs to an account no longer connected.
std::optional<GoogleAccount> googleAccountForPromise(const AppModel& model, const Loop& item);

// The account a promise card drafts, reads and sends with: for a calendar
// follow-up, the account named in its "rsvp-wait:<address>:…" id (none for
// any other id, and none when no connected account has that address);
// for every other card the promise's account.
std::optional<GoogleAccount> promiseCardAccount(const AppModel& model, const Loop& item);

// The Gmail client of the connected account whose address is exactly
// `address` (no case folding); none when no such account is connected.
std::optional<GmailClient> gmailClient(const AppModel& model, const QString& address);

// The card `id` is no longer being drafted; nothing when it was not.
void endDrafting(AppModel& model, const QString& id);

} // namespace brx::triage

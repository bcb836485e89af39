#pragma once

// What a Gmail read asks for, and closing a card on its own because
// something outside settled it.

#include "foundation/Timestamp.h"
#include "model/records/Interaction.h"
#include "model/MailScan.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::google {

// Where an account's inbox read starts: a week back for an account never
// read; else an hour before the last read (an hour of clock difference is
// tolerated), but never more than two weeks back.
Timestamp inboxReadStart(std::optional<Timestamp> last, Timestamp now);
// What one Gmail read of an account asks for (model/MailScan.h).
MailScan mailScan(std::optional<Timestamp> last, Timestamp now);

// The evidence time of what has no time of its own (a deletion, an archive,
// a thread gone from Gmail): it never overrides the user's bringing a card
// back.
using brx::kDistantPast;

// False when no card has the id or it is done; true when it was never
// brought back or no evidence time is given; otherwise true only when the
// evidence is later than the moment the card was brought back.
bool mayCloseOnItsOwn(const AppModel& model, const QString& id, std::optional<Timestamp> evidence);
// Closes the card `id` quietly because something outside settled it at
// `evidence` (a reply or an archive in Gmail), unless the user brought it
// back after that (without an evidence time it closes all the same); its
// parked incoming copy is dropped and the history gets a "closed on its own"
// entry with `text` (none for a coding agent's card).
void closeOnItsOwn(AppModel& model, const QString& id, const QString& text, std::optional<Timestamp> evidence,
                   std::optional<Interaction::Outcome> outcome);

} // namespace brx::google

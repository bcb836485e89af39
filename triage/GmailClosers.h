#pragma once

// What the recheck of open mail cards hands to the loop closers: an archived
// mail, the snoozed threads, bounces and automatic replies to the user's
// mail, and the addresses a card went to.

#include "foundation/Codec.h"
#include "model/records/EmailMessage.h"
#include "google/GmailClient.h"
#include "model/Loop.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// The card `id` whose Gmail message the user archived: nothing without a
// Gmail reference or while it is snoozed into the future; closes it as
// "Archived in Gmail" when archiving closes cards; asks the user (one
// `archivedAsking` entry per card) while that is not chosen yet.
void handleArchivedInGmail(AppModel& model, const QString& id);

// The threads of up to 500 messages snoozed in Gmail ("is:snoozed"); none
// when the read fails.
QCoro::Task<std::optional<TextSet>> snoozedThreadIDs(GmailClient client);

// Notes the automatic reply `reply` (an out-of-office) on the card `id`,
// unless that reply is the one already noted.
void recordAutoReply(AppModel& model, const QString& id, const EmailMessage& reply);

// The address a delivery failure says bounced: the first address in its
// body (its snippet when the body is empty), lowercased, that is not the
// mailer daemon's or the postmaster's; none when there is none.
std::optional<QString> bouncedAddress(const EmailMessage& failure);

// The addresses a card was sent to: its Gmail reference's reply-to list and
// its counterpart's address, trimmed and lowercased, without empty ones.
TextSet sentToAddresses(const Loop& card);

} // namespace brx::triage

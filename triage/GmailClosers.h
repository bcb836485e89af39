#pragma once

// What the recheck of open mail cards hands to the loop closers: an archived
// mail and the question whether archiving closes cards, the snoozed threads,
// bounces and automatic replies to the user's mail, and the addresses a card
// waits on.

#include "foundation/Codec.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/EmailMessage.h"
#include "google/GmailClient.h"
#include "model/Loop.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// The card `id` whose Gmail message the user archived: nothing without a
// Gmail reference or while it is snoozed into the future; closes it on its
// own as "Archived in Gmail" (evidence from the distant past, so a card the
// user brought back stays) when archiving closes cards; queues it once in
// `archivedAsking` while that is not chosen yet.
void noteArchivedInGmail(AppModel& model, const QString& id);

// The cards the archive question is about, in the order they were queued:
// for each queued entry the first card with its id that is open, not snoozed
// into the future and still on the queued Gmail message.
std::vector<Loop> archivedAskLoops(const AppModel& model);

// "You archived Ann’s email in Gmail. Close cards for emails you archive?",
// with " and 2 more" after "email" for three cards: the first word of the
// first card's counterpart. None when no card is left to ask about.
std::optional<QString> archivedAskText(const AppModel& model);

// The user's answer to the archive question: stores and saves the setting,
// empties the queue and, on a yes, closes the cards still asked about under
// one toast that brings them all back and one history entry.
void answerArchivedAsk(AppModel& model, bool closes);

// The settings switch: answers a pending archive question, else only stores
// and saves the setting.
void setArchiveClosesCards(AppModel& model, bool closes);

// The threads of up to 500 messages snoozed in Gmail ("is:snoozed"); none
// when the read fails.
QCoro::Task<std::optional<TextSet>> snoozedInGmail(GmailClient client);

// The address a delivery failure says bounced: the first address in the
// first 20,000 characters of its body (its snippet when the body is empty),
// lowercased, that is not the mailer daemon's or the postmaster's; none when
// there is none.
std::optional<QString> bouncedAddress(const EmailMessage& failure);

// The addresses a card waits on: its counterpart's address and its Gmail
// reference's reply-to list, trimmed and lowercased, without empty ones.
TextSet waitedOnAddresses(const Loop& card);

// The return date an automatic reply states in its subject and body (its
// snippet when the body is empty): the earliest date named there that falls
// on or after the reply's day and before 60 days after it; none otherwise.
std::optional<Timestamp> awayUntil(const EmailMessage& reply, const Calendar& calendar);

// Marks the card `id` (whatever its status) as bounced from `address` and
// drops its draft, once: nothing when it is already marked.
void noteBounce(AppModel& model, const QString& id, const QString& address);

// Notes the automatic reply `reply` on the card `id`, unless it is the reply
// noted already: its time and stated return date, and snoozes the card until
// the person is back (9:00 two days after the reply when it states no date;
// at most 14 days after it), never shortening a longer snooze.
void noteAutoReply(AppModel& model, const QString& id, const EmailMessage& reply);

} // namespace brx::triage

#pragma once

// Investor updates: the user's regular update mail to investors or the board
// is found in the sent mail, and a few days before the next one is due a card
// asks for it ("update:" cards). The card's draft is written from the last
// update and what happened since, and sending the card opens Gmail's compose
// page with the same recipients and the subject moved on to this period.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "google/GmailClient.h"
#include "model/ModelParts.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/EmailMessage.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// The daily pass for one account. The marker "updatecheck:" + account + ":"
// + day number goes into the handled ids before anything is read, so the pass
// works at most once a day per account (never in demo mode). One search of
// 25 sent messages; only thread starters are read, headers only. Cards of the
// account whose update is older than the latest one found close on their own
// ("Sent “subject”"); a monthly or quarterly rhythm in the latest update's
// series raises one card per update from three days before the next is due.
// Failed reads are skipped quietly.
QCoro::Task<void> checkInvestorUpdates(AppModel& model, GmailClient gmail, QString account);

// Whether a subject reads as a periodic update (not a reply or forward).
bool isInvestorUpdateSubject(const QString& subject);

// The lowercased addresses of To, Cc and the Bcc header.
TextSet recipientAddresses(const EmailMessage& message);

// The rhythm of a series' ascending dates: the last gap in seconds when it
// lies within 20 to 40 or 80 to 100 days; none otherwise or with fewer than
// two dates.
std::optional<double> updateCadence(const std::vector<Timestamp>& dates);

// Writes the draft of the update card `id` from the last update sent and
// what happened since (the id in draftingLoopIDs meanwhile). Nothing without
// the card's record, a drafter or a Google account, or while the card is
// drafted already; a card closed or gone meanwhile gets no draft. A failed
// request is recorded as "Couldn't draft the update: " and its description.
QCoro::Task<void> draftInvestorUpdate(ModelPointer model, QString id);

// What happened from `since` to now, from the history: promises kept for
// others ("Kept for Ana: …", "Shipped: …") and meetings recapped ("Met: …");
// at most 15 distinct lines, oldest first.
TextList updateHighlights(const AppModel& model, Timestamp since);

// Gmail's compose link for the next update of the card `id`: the last
// update's recipients (with its Cc and Bcc), the next subject and the draft
// as the body. A draft over 1,500 characters goes to the clipboard instead,
// with a toast. None without the card or its record.
std::optional<Url> investorUpdateComposeURL(AppModel& model, const QString& id);

// The last update's subject moved on to the month (or quarter) of `now`:
// one leading "Re:" or "Fwd:" goes, the first month named is replaced
// wherever it stands, else the first "Q1"…"Q4"; a four-digit year right
// beside the replaced name becomes the year of `now`.
QString nextUpdateSubject(const QString& lastSubject, Timestamp now, const Calendar& calendar);

} // namespace brx::triage

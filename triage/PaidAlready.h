#pragma once

// The hint on a follow-up about an invoice or a payment that the other side
// may have paid already: a mail from them since the card began whose
// subject reads as a payment receipt. The hint is the subject; the card
// stays open for the user to close.

#include "google/GmailClient.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringView>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// True when the subject reads as a payment receipt: no question mark, no
// word of something unpaid ("not", "failed", "reminder", …) and a receipt
// phrase ("receipt", "payment received", "has been paid", …).
bool subjectShowsPaid(QStringView subject);

// One pass over the open follow-up cards of the account `address` that talk
// of an invoice or a payment and have no hint yet: at most 10 cards, each at
// most once a day. Each is searched for mail from its person (their whole
// address for a personal mail service, a large shared sender or the user's
// own domain; else their domain) since 60 seconds before the card began,
// outside the card's own thread. The first receipt whose sender Gmail's
// checks vouch for, from the person's domain or below it, becomes the hint.
// Failures skip the card or the message until its next turn.
QCoro::Task<void> checkPaidAlready(AppModel& model, GmailClient client, QString address);

} // namespace brx::triage

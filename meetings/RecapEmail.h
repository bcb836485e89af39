#pragma once

// The recap e-mails that meeting tools send after a call: how far back the
// reader searches for them, which message ids it fetches, and which meeting
// a recap belongs to. Pure functions; the reader itself runs in
// triage/RecapEmailRead.h.

#include "foundation/Timestamp.h"
#include "model/records/EmailMessage.h"
#include "model/records/Meeting.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx::meetings {

// The search window in days: 4 without an earlier successful search, else
// the days since it rounded up, plus one, kept between 2 and 7.
qint64 recapSearchDays(std::optional<Timestamp> lastSearch, Timestamp now);
// The Gmail search for recaps of the last `days` days, and how many
// messages it asks for (10 for a window under 3 days, else 20).
QString recapSearchQuery(qint64 days);
qint64 recapSearchLimit(qint64 days);

// Whether a listed message id may go into a message's address: ASCII
// letters and digits only.
bool isRecapMessageId(QStringView id);

// The key a recap e-mail is known by: its Message-ID, else its Gmail id.
QString recapMailKey(const EmailMessage& mail);

// True when meeting `a` ended closer before the mail than `b` (a meeting
// ending after the mail's date counts as no time before it).
bool meetingEndsCloserBefore(const Meeting& a, const Meeting& b, const EmailMessage& mail);

// The meetings a recap may be about, closest end first: those the user
// said yes or maybe to, whose title the subject names, that started by the
// mail's date and ended less than 6 hours before it (or after it).
std::vector<Meeting> recapCandidates(const EmailMessage& mail, const std::vector<Meeting>& meetings);

// The meeting of a recap among its candidates: none from a sender Gmail's
// checks do not vouch for; the first from a meeting tool's address; else
// the first the sender attended.
std::optional<Meeting> meetingForRecapMail(const EmailMessage& mail, const std::vector<Meeting>& candidates);

} // namespace brx::meetings

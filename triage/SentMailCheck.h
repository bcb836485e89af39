#pragma once

// The follow-up check of one account's recent sent mail: each thread the user
// wrote in lately is looked at once, and the user gets a follow-up card when
// they should nudge now, a wait when a named deadline is still ahead, or
// nothing when the thread is settled. Main thread; the Gmail reads, the AI
// wait check and the drafts are awaited one at a time.

#include "google/GmailClient.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::google {

// The Gmail search of the sent mail the check looks at.
inline constexpr char kSentMailQuery[] = "in:sent newer_than:14d older_than:2d";

// Reads the sent mail of `account` ("in:sent newer_than:14d older_than:2d",
// up to `sentMax`, or up to 100 until a run of this launch read every
// thread), adds the account's follow-up waits that are due, and settles each
// thread once: a wait until a named deadline, a follow-up card (with an AI
// draft only when `draftWithin` is present), or nothing. Never fails: a
// failed read is recorded as a problem of the account while it is still
// connected, and the run ends as soon as the account is removed.
QCoro::Task<void> checkSentMail(AppModel& model, GmailClient client, QString account, qint64 sentMax,
                                std::optional<double> draftWithin);

} // namespace brx::google

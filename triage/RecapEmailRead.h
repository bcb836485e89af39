#pragma once

// The next steps in the recap e-mails meeting tools send: while the
// meeting-notes service is not connected, the recaps of the last days in an
// account's Gmail are tied to a meeting the user attended and read by the AI
// for what the user promised and what others owe the user; those become
// promise and owed cards and the meeting's recap card.

#include "google/GmailClient.h"
#include "model/records/EmailMessage.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// One read of `account`'s recaps, at most once per 900 s, with the user's
// consent to share data, AI requests not paused and a drafter to ask. Each
// e-mail is read once: it is marked when the AI answered, when it belongs to
// none of its candidate meetings, or after the third failed read (which
// raises the card asking the user to note their promises). One without any
// candidate meeting is remembered for the run of the app and fetched again
// only once a newer meeting has ended. A failed search, an outage of the AI
// relay or a pause ends the run; a failed fetch skips the e-mail this time.
QCoro::Task<> nextStepsFromRecapEmails(AppModel& model, GmailClient gmail, QString account);

// Raises "nonotes:recap:" + key, asking the user to note what they promised
// in the meeting the recap's subject names, unless a card of that id is
// there (whatever its status). Schedules a save.
void addUnreadRecapCard(AppModel& model, const EmailMessage& mail, const QString& key, const QString& account);

} // namespace brx::triage

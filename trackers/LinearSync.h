#pragma once

// The Linear read of the 120-second cycle, and the day texts Linear's due
// dates are written and compared in.

#include "foundation/Timestamp.h"
#include "trackers/LinearClient.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::trackers {

// The client of the model's Linear address, sending `key`.
LinearClient linearClient(const AppModel& model, QString key);

// The day of `at` in the user's time zone, always in the Gregorian calendar,
// written "yyyy-MM-dd" (the form Linear takes and gives due dates in).
QString linearDay(Timestamp at);
// The start of that day in the user's time zone (the first moment that
// exists when the clocks skip midnight); none for any other text.
std::optional<Timestamp> parseLinearDay(const QString& day);

// The due words of a card for a Linear issue due soon: the issue is the
// first due one whose identifier is the last " · " part of the card's why;
// "Overdue" when it was due before today, else "Due today"; none when no
// due issue has that identifier.
std::optional<QString> linearDueLabel(const AppModel& model, const Loop& loop);

// Linear: with a key and the "linear" lease, outside demo mode, reads the
// inbox into cards, brings back moved cards whose issue was completed, reads
// the due issues and the overdue issues given to others; without a key (and
// the list not shared) removes the Linear cards. A key that cannot be read (the keychain
// unavailable) changes nothing. A key replaced during a request drops its
// answer. Failures are recorded for Linear; a whole run records it working.
QCoro::Task<void> syncLinear(AppModel& model);

// Forgets the Linear connection on this computer: its key, its recorded
// failure and what was learned through it, and has the Brenvix service
// forget what was pushed for it; `tellVault` lets the user's other computers
// know.
void disconnectLinear(AppModel& model, bool tellVault);

// The steps of a run, on their own.
void applyLinearInbox(AppModel& model, const LinearClient::Inbox& inbox);
void takeLinearNotification(AppModel& model, const LinearItem& item);
void applyLinearWaits(AppModel& model, const std::vector<LinearClient::DelegatedIssue>& issues);
// The done promise cards moved to Linear whose issue may bring them back.
std::vector<Loop> movedIssueCards(const AppModel& model);
// Reopens the moved cards whose issue is completed; fails with the states
// read's failure. Nothing when the key changed meanwhile.
QCoro::Task<std::expected<void, RequestError>> checkMovedIssues(AppModel& model, QString key);

} // namespace brx::trackers

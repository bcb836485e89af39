#pragma once

// Other times for an invitation that does not suit the user: up to two free
// times of the invitation's length in the working hours, and the short reply
// that offers them, stored on the invitation card as its proposal and draft.

#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/CalendarDayNumber.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// Whether the card can propose other times: an open invitation card with no
// proposal yet, an inviter's address, its own time still ahead, and the
// account it came to connected.
bool canProposeOtherTimes(const AppModel& model, const Loop& card);

// Finds the times for the card `id` and stores them with their reply on the
// card; a toast tells when the calendar cannot be read or no time is free.
// Nothing changes when the card was closed, removed or given a proposal
// while the calendar was read.
QCoro::Task<> proposeOtherTimes(ModelPointer model, QString id);

// The reply offering `times` (one or two) to `counterpart` for the
// invitation `title`, signed with `signedBy` when it is not blank.
QString otherTimesReply(const QString& counterpart, const QString& title, const std::vector<DateInterval>& times,
                        const QString& signedBy, const Calendar& calendar);

// One proposed time in words, in the calendar's zone: "Tuesday, Mar 4,
// 9:00 AM – 9:45 AM PST" in US English.
QString proposalTimeText(const DateInterval& time, const Calendar& calendar);

} // namespace brx::day

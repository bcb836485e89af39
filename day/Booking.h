#pragma once

// Booking a time agreed with the other person of a mail card: a new event
// with them invited, or the one upcoming meeting the user organises with them
// alone moved to it. A booking waits 8 seconds in `bookingAt` (the undo
// time); the one-second tick then carries it out (shell/Tick.cpp).

#include "foundation/Timestamp.h"
#include "model/records/Meeting.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::day {

// Seconds a queued booking waits before it is carried out.
inline constexpr double kBookingUndoSeconds = 8;

// Whether the time the card offers is the other person's own proposal
// rather than one of the times the user offered.
bool slotIsTheirProposal(const AppModel& model, const Loop& loop);

// The meeting a booking would move instead of sending a new invitation: the
// one upcoming meeting the user organises whose guest list is exactly the
// card's counterpart (none when there are none or several), looked for in the
// meetings of the card's account when those are known.
std::optional<Meeting> meetingToMove(const AppModel& model, const Loop& loop);

// Queues the booking of `slot` for the card, its undo in the toast; nothing
// when the card is gone, no longer offers that time, or already has a booking
// pending or under way.
void book(AppModel& model, const QString& card, const DateInterval& slot);
// Queues the booking of the card's offered time from its proposed-time row
// (the row shows the countdown); `moving` is the meeting to move, if any.
void bookPickedTime(AppModel& model, const QString& card, std::optional<Meeting> moving);
// Drops the card's pending booking, if any, and the toast that offers to
// cancel it.
void cancelBooking(AppModel& model, const QString& card);

// Writes a due booking to the calendar and reports the outcome; started by
// the tick only, after the booking left `bookingAt`.
QCoro::Task<> carryOutBooking(AppModel& model, QString card, DateInterval slot, std::optional<Meeting> moving);

// The calendar event id of a new booking: "bv" and the first 40 lower-case
// hex digits of the SHA-256 of the card id, "|" and the slot's start in whole
// seconds since 1970. The same card and start always give the same id.
QString bookingEventID(const QString& card, Timestamp start);
// The title of a new booking: the card's mail subject without one leading
// "Re:", "Fw:" or "Fwd:"; the card's title when it has no mail.
QString inviteTitle(const Loop& loop);

} // namespace brx::day

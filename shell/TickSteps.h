#pragma once

#include "foundation/Timestamp.h"
#include "model/records/Meeting.h"
#include "model/Loop.h"
#include "model/records/TickHandOffs.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::shell {


// While phone capture is on: asks for the phone's captures when the last ask
// is 60 s or more ago (never asked counts as long ago).
void askForPhoneCaptures(AppModel& model);
// Posts the reminder of each meeting from one minute before its start until
// just under two minutes after it, once per meeting id in this run; sample
// meetings get none.
void postMeetingReminders(AppModel& model);
// Puts up "Inviting …" for the first booking that waits for its card's reply
// to go, unless that notice is already the current one.
void showWaitingInviteNotice(AppModel& model);
// Carries out the bookings whose undo time has ended, except those whose card
// is still being sent; each leaves `bookingAt` before its task starts.
void completeDueBookings(AppModel& model);
// Starts sending the cards whose undo window has ended; each send starts
// once, as its `sendAt` is cleared first. A card open for editing waits
// until the edit ends.
void startHeldSends(AppModel& model);

} // namespace brx::shell

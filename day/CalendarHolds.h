#pragma once

// Calendar holds the app placed or moved, taken off or moved again.

#include "foundation/Codec.h"
#include "model/MailRefs.h"

#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// Deletes the hold's calendar event in its Google account and drops it from
// the held times and busy blocks (day/StandIns.cpp).
QCoro::Task<> takeOffHold(QPointer<AppModel> model, HoldRef hold);
// When the card `id` has a hold: clears it (the pill and the save follow)
// and takes it off the calendar; with `announce`, then shows "Hold taken off
// your calendar" (day/CalendarHolds.cpp).
QCoro::Task<> takeOffCardHold(QPointer<AppModel> model, QString id, bool announce);

// Keeps the hold `eventID` where it is from now on: the mover leaves it
// alone. The newest 200 such holds are remembered across runs
// (day/HoldsKept.cpp).
void keepHoldInPlace(AppModel& model, const QString& eventID);

} // namespace brx::day

#pragma once

// Calendar holds the app placed or moved, taken off or moved again.

#include "foundation/Codec.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"

#include <QPointer>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::day {

// When the card `id` has a hold: clears it (the pill and the save follow)
// and takes it off the calendar; with `announce`, then shows "Hold taken off
// your calendar", whether or not the calendar call worked (a failure is
// retried as a stuck hold).
QCoro::Task<> removeHold(ModelPointer model, QString id, bool announce);
// Lets go of the hold of a card that closed: an event the user has turned
// into a meeting stays (only its record goes); otherwise the hold is taken
// off. A failure is recorded as a stuck hold. `title` names it in messages.
QCoro::Task<> releaseHold(ModelPointer model, HoldRef hold, std::optional<QString> title);
// Drops the hold from the model's held times and busy times, then deletes
// its event. The lists are not put back when the delete fails; the failure
// is recorded as a stuck hold. The card's own hold is left to the caller.
QCoro::Task<> takeHoldOff(ModelPointer model, HoldRef hold, std::optional<QString> title);

// Keeps the hold `eventID` where it is from now on: the mover leaves it
// alone. The newest 200 such holds are remembered across runs
// (day/HoldsKept.cpp).
void keepHoldInPlace(AppModel& model, const QString& eventID);

// A closing card's hold that has not begun is let go in a task of its own
// and given back; a hold that has begun stays on the calendar and none is
// given.
std::optional<HoldRef> releaseHoldOnClose(AppModel& model, const Loop& loop);

} // namespace brx::day

#pragma once

#include "foundation/Codec.h"
#include "model/Loop.h"

#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// Card actions (sending/CardActions.cpp). Whether the user has a card in hand
// is AppModel::hasLocalWork (model/AppModelLocalWork.cpp); opening a card's
// message is openOriginal (sending/OpenInSource.h). Putting cards off,
// away and for tomorrow, fewer-from and stopping waits have headers of their
// own (sending/PutOff.h, PutAway.h, RestForTomorrow.h, FewerFrom.h,
// StopWaiting.h).

// A card put back by an undo (`restored`) in place of `replaced`: when the
// replaced card was closed "Marked done" and the card comes from a
// connector, the card's item counts as open again here and, in a task
// nobody awaits, at its source.
void reopenConnectorItem(AppModel& model, const Loop& restored, const Loop& replaced);

// Flips whether today's work day counts as ended. The clock says it is ended
// from today's end-of-day time on; the flip keeps an override for today only
// where it differs from the clock, and passing the end of the day by hand
// notes the day's end-of-day note as done.
void toggleWindDown(AppModel& model);

} // namespace brx::sending

#pragma once

#include "foundation/Codec.h"
#include "model/Loop.h"

#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// Card actions (sending/CardActions.cpp). Whether the user has a card in hand
// is AppModel::isWorkingOn (model/AppModelLocalWork.cpp); opening a card's
// message is openOriginal (sending/OpenInSource.h). Putting cards off,
// away and for tomorrow, fewer-from and stopping waits have headers of their
// own (sending/PutOff.h, PutAway.h, RestForTomorrow.h, FewerFrom.h,
// StopWaiting.h); ending the work day by hand is day/WindDown.h.

// A card put back by an undo (`restored`) in place of `replaced`: when the
// replaced card was closed "Marked done" and the card comes from a
// connector, the card's item counts as open again here and, in a task
// nobody awaits, at its source.
void reopenConnectorItem(AppModel& model, const Loop& restored, const Loop& replaced);

} // namespace brx::sending

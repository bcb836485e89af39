#include "model/AppModel.h"

namespace brx {

// Still missing: the calendar holds take a hold that has not started off the
// Google calendar; until then no hold is released.
bool AppModel::releaseHold(const Loop&) { return false; }

} // namespace brx

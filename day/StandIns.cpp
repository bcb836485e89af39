// Operations of this area whose own parts are not built yet: each says
// what is still missing and what happens until then.

#include "day/DeadlinePhrases.h"
#include "model/AppModel.h"

namespace brx {

// Still missing: the calendar holds take a hold that has not started off the
// Google calendar; until then no hold is released.
bool AppModel::releaseHold(const Loop&) { return false; }

// Still missing: the deadline reader of the day planning. Until it is built
// no text names a deadline, so callers keep the deadline words they had.
std::optional<Deadline> deadlineDate(QStringView, Timestamp, const Calendar&) {
    return std::nullopt;
}

} // namespace brx

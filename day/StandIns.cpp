// Operations of this area whose own parts are not built yet: each says
// what is still missing and what happens until then.

#include "model/records/DeadlinePhrases.h"
#include "model/AppModel.h"

namespace brx {

// Still missing: the deadline reader of the day planning. Until it is built
// no text names a deadline, so callers keep the deadline words they had.
std::optional<Deadline> deadlineDate(QStringView, Timestamp, const Calendar&) {
    return std::nullopt;
}

} // namespace brx

#include "day/DeadlinePhrases.h"

namespace brx {

// Still missing: the deadline reader of the day planning. Until it is built
// no text names a deadline, so callers keep the deadline words they had.
std::optional<Deadline> deadlineDate(QStringView, Timestamp, const Calendar&) {
    return std::nullopt;
}

} // namespace brx

#include "meetings/OpenMeeting.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"

#include <algorithm>

namespace brx::meetings {

std::optional<Meeting> openMeeting(const AppModel& model) {
    const std::optional<QString> id = model.day().openMeetingID();
    if (!id)
        return std::nullopt;
    const std::vector<Meeting>& all = model.core().meetings();
    const auto it = std::ranges::find_if(all, [&](const Meeting& m) { return m.id == *id; });
    return it == all.end() ? std::nullopt : std::optional<Meeting>(*it);
}

} // namespace brx::meetings

/*
 * Reads and changes which meeting page is open, an id kept in the day state and looked up in the
 * core state's meetings. Opening a page sets that id directly; opening from another view leaves a
 * request in the list state, then shows the meetings home and the main window, so the request is
 * in place before the page appears.
 */
#include "meetings/OpenMeeting.h"

#include "meetings/MeetingRecorder.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/records/Meeting.h"
#include "model/records/ProductHome.h"
#include "model/ShowHome.h"
#include "ui/ShowMainWindow.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx::meetings {

std::optional<Meeting> openMeeting(const AppModel& model) {
    const std::optional<QString> id = dayState(model).openMeetingID();
    if (!id)
        return std::nullopt;
    // The id can outlast its meeting, so a failed lookup is an ordinary none. A hit is returned as
    // a copy, which later changes to the list don't reach.
    const std::vector<Meeting>& all = coreState(model).meetings();
    const auto it = std::ranges::find_if(all, [&](const Meeting& m) { return m.id == *id; });
    return it == all.end() ? std::nullopt : std::optional<Meeting>(*it);
}

void openMeetingPage(AppModel& model, const QString& id) {
    ListState& list = listState(model);
    list.setPaletteOpen(false);
    list.setHistoryOpen(false);
    list.setPersonOpen(std::nullopt);
    coreState(model).setFocusedLoopID(std::nullopt);
    dayState(model).setOpenMeetingID(id);
}

void openMeeting(AppModel& model, const std::optional<QString>& id) {
    MeetingRecorder::shared().dismissReady();
    ListState& list = listState(model);
    list.setPeopleOpen(false);
    list.setMeetingToOpen(id);
    showHome(model, ProductHome::meetings);
    showMainWindow();
}

void closeOpenMeeting(AppModel& model) {
    dayState(model).setOpenMeetingID(std::nullopt);
}

} // namespace brx::meetings

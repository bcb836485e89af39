#include "meetings/OpenMeeting.h"

#include "meetings/MeetingRecorder.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/records/ProductHome.h"
#include "ui/ShowMainWindow.h"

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

void openMeetingPage(AppModel& model, const QString& id) {
    ListState& list = model.list();
    list.setPaletteOpen(false);
    list.setHistoryOpen(false);
    list.setPersonOpen(std::nullopt);
    model.core().setFocusedLoopID(std::nullopt);
    model.day().setOpenMeetingID(id);
}

void openMeeting(AppModel& model, const std::optional<QString>& id) {
    MeetingRecorder::shared().dismissReady();
    ListState& list = model.list();
    list.setPeopleOpen(false);
    list.setMeetingToOpen(id);
    list.setProductHome(ProductHome::meetings);
    showMainWindow();
}

void closeOpenMeeting(AppModel& model) { model.day().setOpenMeetingID(std::nullopt); }

} // namespace brx::meetings

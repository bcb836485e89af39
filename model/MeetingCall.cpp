#include "model/MeetingCall.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/Toast.h"
#include "model/records/DemoDay.h"

namespace brx {

bool mayJoinCall(AppModel& model, const Meeting& meeting) {
    if (!isSampleMeeting(meeting))
        return true;
    model.showToast(Toast::plain(QStringLiteral("Sample only. There's no call to join."), model.core().exactNow));
    return false;
}

} // namespace brx

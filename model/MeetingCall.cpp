/*
 * Lets a real meeting's call go ahead and turns a sample's away.
 */
#include "model/MeetingCall.h"

#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/Toast.h"
#include "model/records/DemoDay.h"
#include "model/records/Meeting.h"

namespace brx {

bool mayJoinCall(AppModel& model, const Meeting& meeting) {
    if (!isSampleMeeting(meeting))
        return true;
    // The toast goes up before the refusal returns, so callers just stop on false.
    showToast(model, Toast::plain(QStringLiteral("Sample only. There's no call to join."),
                                  coreState(model).exactNow));
    return false;
}

} // namespace brx

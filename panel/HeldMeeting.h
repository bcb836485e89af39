#pragma once

// A meeting view's own copy of its meeting, taken again when the calendar
// changes it: the strip, the card and the work view hold one each.

#include "day/NextMeetingRow.h"
#include "foundation/Clock.h"
#include "model/records/Meeting.h"
#include "people/PrepMeetingControls.h"

namespace brx {

// Takes `next` into `held` when it is the same meeting changed: the reads
// start again when its title or people moved, and the prep controls follow.
// False when it is another meeting or nothing changed: the view stays.
inline bool takeChangedMeeting(AppModel& model, Meeting& held, const Meeting& next, CancelToken& reads,
                               MeetingPrepControls& prep) {
    if (next.id != held.id || next == held)
        return false;
    day::readMeetingAgain(model, held, next, reads);
    held = next;
    prep.setMeeting(held);
    return true;
}

} // namespace brx

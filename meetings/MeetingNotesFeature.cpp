/*
 * Decides whether meeting notes are on, from a user-defaults flag and the user's preference;
 * without a defaults store or a value, the flag counts as off.
 */
#include "meetings/MeetingNotesFeature.h"

#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "platform/UserDefaults.h"

namespace brx {

bool meetings::meetingNotesPreview(const AppModel& model) {
    const UserDefaults* defaults = envOf(model).defaults;
    return defaults && defaults->boolValue(QString::fromLatin1(kMeetingNotesPreviewKey)).value_or(false);
}

bool meetings::meetingNotesOn(const AppModel& model) {
    return coreState(model).prefs().meetingNotes && meetingNotesPreview(model);
}

} // namespace brx

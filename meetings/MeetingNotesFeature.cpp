#include "meetings/MeetingNotesFeature.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "platform/UserDefaults.h"

namespace brx {

bool meetings::meetingNotesPreview(const AppModel& model) {
    const UserDefaults* defaults = model.env().defaults;
    return defaults && defaults->boolValue(QString::fromLatin1(kMeetingNotesPreviewKey)).value_or(false);
}

bool meetings::meetingNotesOn(const AppModel& model) {
    return model.core().prefs().meetingNotes && meetingNotesPreview(model);
}

} // namespace brx

// Operations of this area whose own parts are not built yet: each says
// what is still missing and what happens until then.

#include "meetings/MeetingNotesStart.h"
#include "model/AppModel.h"
#include "model/FieldIds.h"

namespace brx {

// Still missing: connecting the meeting-notes service at the service start.
QCoro::Task<> meetings::startMeetingNotes(AppModel&) { co_return; }

} // namespace brx

#include "meetings/MeetingBackground.h"

namespace brx {

// Still missing: reading the meeting notebook for notes with the person.
// Until it exists replies are drafted without background.
QCoro::Task<std::optional<QString>> meetings::meetingBackground(AppModel&, Loop) { co_return std::nullopt; }

} // namespace brx

#include "meetings/MeetingNotesFetch.h"

namespace brx {

// Still missing: the meeting notebook's fetch of a meeting's notes when an
// item about it opens; until it exists the panel shows the notes already
// held.
void meetings::fetchMeetingNotes(AppModel&, const Loop&) {}

} // namespace brx

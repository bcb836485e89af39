#include "capture/ReminderWakeUp.h"

#include "model/AppModel.h"
#include "triage/TheyWrote.h"
#include "triage/WhenTheyWrite.h"

namespace brx {

// Still missing: reminders tied to a person (quick add keeps none yet);
// until they exist a message only brings back the cards set aside for its
// writer, and the notice tells of those alone.
void capture::bringUpReminders(AppModel& model, const Person& person, const QString&, Timestamp at) {
    const std::vector<triage::TheyWroteNote> notes = triage::wakeWhenTheyWrite(model, person, at);
    triage::notifyTheyWrote(model, notes);
}

} // namespace brx

#include "capture/ReminderWakeUp.h"

#include "model/AppModel.h"

namespace brx {

// Still missing: reminders tied to a person (quick add keeps none yet);
// until they exist nobody's message brings one up.
void capture::bringUpReminders(AppModel&, const Person&, const QString&, Timestamp) {}

} // namespace brx

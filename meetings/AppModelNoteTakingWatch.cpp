#include "model/AppModel.h"

namespace brx {

// Still missing: the meeting reminder (the panel shown as a meeting starts)
// connected to this model.
void AppModel::startMeetingReminder() {}

// Still missing: live note taking, started or stopped as the settings say.
void AppModel::startNoteTakingWatch() {}

} // namespace brx

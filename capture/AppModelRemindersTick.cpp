#include "model/AppModel.h"

namespace brx {

// Still missing: bringing up the reminders tied to a person whose moment has
// come (before the next meeting with that person); until then they wait.
void AppModel::remindersTick() {}

} // namespace brx

#include "model/AppModel.h"

namespace brx {

// Still missing: the day's notifications (the morning, midday, last-call and
// wind-down notes of each work day); until then none is posted.
void AppModel::postDayNotifications() {}

} // namespace brx

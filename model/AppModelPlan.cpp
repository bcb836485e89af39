#include "model/AppModel.h"

namespace brx {

// Still missing: the start-up's day plan (wind-down, the plan's start stamps
// and the morning's items). Until then the plan is never due.
bool AppModel::isPlanDue() { return false; }

void AppModel::markPlanStarted() {}

// Still missing: the start-up's end of the day (wind-down time and its
// override for today); until then the day is never over.
bool AppModel::dayIsOverAndClear() { return false; }

} // namespace brx

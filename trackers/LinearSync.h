#pragma once

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::trackers {

// Linear (trackers/LinearSync.cpp): with a key and the "linear"
// lease, reads Linear; without a key (and the list not shared) removes the
// Linear cards.
QCoro::Task<void> syncLinear(AppModel& model);

} // namespace brx::trackers

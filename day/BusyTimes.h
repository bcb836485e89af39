#pragma once

// The user's busy times across every connected Google calendar.

#include "foundation/Timestamp.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <optional>
#include <vector>

namespace brx {

class AppModel;

// The busy intervals of all the user's Google calendar accounts from now to
// fifteen days ahead; none when a read fails.
//
// Still missing: the free/busy read of each account and the ten-minute
// keeping of its answer in the model's busy times. Until they exist no read
// succeeds, so nothing is said to be free or taken on a calendar nobody
// looked at.
QCoro::Task<std::optional<std::vector<DateInterval>>> loadBusyTimes(AppModel& model);

// Replaces how busy times are loaded (tests); an empty loader restores the
// default.
using BusyTimesLoader = std::function<QCoro::Task<std::optional<std::vector<DateInterval>>>(AppModel&)>;
void setBusyTimesLoader(BusyTimesLoader loader);

} // namespace brx

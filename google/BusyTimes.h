#pragma once

// The user's busy times across every connected Google calendar.

#include "foundation/Timestamp.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct GoogleAccount;

// The key of an account's busy times: its address, or for an account without
// one a text naming its authorisation, valid for this run only.
QString busyTimesKey(const GoogleAccount& account);

// The busy intervals of all the user's Google calendar accounts from now to
// fifteen days ahead, in account order and unsorted; none when a read fails
// (the accounts after it are not read). Each account's primary calendar is
// read once in ten minutes (one page of 250 events); the time after the last
// listed start of a page that did not reach the window's end counts as busy.
QCoro::Task<std::optional<std::vector<DateInterval>>> loadBusyTimes(AppModel& model);

// Replaces how busy times are loaded (for tests and the benchmarks); an
// empty loader restores the default.
using BusyTimesLoader = std::function<QCoro::Task<std::optional<std::vector<DateInterval>>>(AppModel&)>;
void setBusyTimesLoader(BusyTimesLoader loader);

} // namespace brx

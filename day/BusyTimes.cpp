/*
 * Runs the loader held in one function-local static if it is set, and otherwise gives none, as a
 * failed read does.
 */
#include "day/BusyTimes.h"

namespace brx {

namespace {

BusyTimesLoader& loader() {
    static BusyTimesLoader set;
    return set;
}

} // namespace

QCoro::Task<std::optional<std::vector<DateInterval>>> loadBusyTimes(AppModel& model) {
    if (loader())
        co_return co_await loader()(model);
    co_return std::nullopt;
}

void setBusyTimesLoader(BusyTimesLoader set) { loader() = std::move(set); }

} // namespace brx

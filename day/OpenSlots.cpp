// Still missing: the free-time search for a card and the redraft with its
// times. Until they exist no time is found, and a redraft is logged and
// changes nothing.

#include "day/OpenSlots.h"

#include "model/AppModel.h"

#include <QLoggingCategory>

namespace brx {

namespace {
Q_LOGGING_CATEGORY(lcOpenSlots, "brenvix.day")
} // namespace

std::optional<Timestamp> day::openSlots(const AppModel&, const Loop&) { return std::nullopt; }

QCoro::Task<> day::redraftWithOpenTimes(QPointer<AppModel>, QString id) {
    qCInfo(lcOpenSlots) << "Brenvix: drafting again with new times is not built yet:" << id;
    co_return;
}

} // namespace brx

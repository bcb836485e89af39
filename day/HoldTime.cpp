// Still missing: finding a free stretch for a card and writing the hold to
// the Google calendar. Until they exist no hold is offered, and a request
// to hold time is logged and changes nothing.

#include "day/HoldTime.h"

#include "model/AppModel.h"

#include <QLoggingCategory>

namespace brx {

namespace {
Q_LOGGING_CATEGORY(lcHoldTime, "brenvix.calendar")
} // namespace

bool day::canHoldTime(const AppModel&, const Loop&) { return false; }

QCoro::Task<> day::holdTime(QPointer<AppModel>, QString id, std::optional<Timestamp>) {
    qCInfo(lcHoldTime) << "Brenvix: holding time on the calendar is not built yet:" << id;
    co_return;
}

} // namespace brx

// Which cards may hold time on the calendar, and holding it.

#include "day/HoldTime.h"

#include "model/AppModel.h"
#include "model/SourcesState.h"

#include <algorithm>

#include <QLoggingCategory>

namespace brx {

namespace {
Q_LOGGING_CATEGORY(lcHoldTime, "brenvix.calendar")
} // namespace

bool day::canHold(const AppModel& model, const Loop& loop) {
    if (loop.status != Loop::Status::open || loop.isDemo || loop.hold)
        return false;
    const auto& accounts = model.sources().googleAccounts();
    if (std::none_of(accounts.begin(), accounts.end(), [](const GoogleAccount& a) { return a.email.has_value(); }))
        return false;
    switch (loop.kind) {
    case Loop::Kind::reply:
    case Loop::Kind::promise:
    case Loop::Kind::handoff:
        return true;
    case Loop::Kind::review:
        return loop.source != Loop::Source::calendar;
    case Loop::Kind::followUp:
    case Loop::Kind::approval:
    case Loop::Kind::question:
    case Loop::Kind::waiting:
    case Loop::Kind::recap:
    case Loop::Kind::reminder:
        return false;
    }
    return false;
}

// Still missing: the hold preview (looking for a free time, the offered slot)
// and writing the hold to the Google calendar. Until they exist "Hold time"
// is not offered, even for a card that `canHold` allows.
bool day::canHoldTime(const AppModel&, const Loop&) { return false; }

// Still missing: the search and the write of the hold preview.
QCoro::Task<> day::previewHold(QPointer<AppModel>, QString id, std::optional<Timestamp>) {
    qCInfo(lcHoldTime) << "Brenvix: looking for a time to hold is not built yet:" << id;
    co_return;
}

QCoro::Task<> day::confirmHold(QPointer<AppModel>) { co_return; }

QCoro::Task<> day::holdTime(QPointer<AppModel>, QString id, std::optional<Timestamp>) {
    qCInfo(lcHoldTime) << "Brenvix: holding time on the calendar is not built yet:" << id;
    co_return;
}

} // namespace brx

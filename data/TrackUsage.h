#pragma once

// Usage events (data/AppModelTrackUsage.cpp).

#include "foundation/APIError.h"
#include "model/records/TrackedUsage.h"
#include "model/records/UsageEvent.h"

#include <QString>
#include <memory>
#include <qcoro/qcorotask.h>

namespace brx {
class AppModel;
class UsageReporter;
} // namespace brx

namespace brx::data {

// The usage reporter the state holds from its start: inert (no key).
std::shared_ptr<UsageReporter> firstUsage(AppModel& model);
// At construction, once the settings are restored: the reporter with the
// build's key, its file beside the user defaults and the sharing test over
// the settings; a restored list with a real card has had its first card.
void startUsageReporting(AppModel& model);
// Reports the usage event `name` with `properties` through the usage
// reporter (data/UsageReporter.h), while the user shares usage; the newest
// events of the run are also kept in memory (AppModel::usageTracked).
void trackUsage(AppModel& model, const QString& name, UsageProperties properties = {});
// Reports `event`.
void trackUsage(AppModel& model, UsageEvent event);
// The "reason" of an "account_connect_failed" event: "timed_out",
// "declined" or "other".
QString connectFailedReason(const RequestError& error);
// Sends the usage events still queued.
QCoro::Task<> sendPendingUsage(AppModel& model);

} // namespace brx::data

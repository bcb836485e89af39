#pragma once

// Usage events (data/AppModelTrackUsage.cpp).

#include "foundation/APIError.h"
#include "model/records/TrackedUsage.h"

#include <QString>
#include <memory>
#include <qcoro/qcorotask.h>

namespace brx {
class AppModel;
class UsageReporter;
} // namespace brx

namespace brx::data {

// The usage reporter the state holds from its start.
std::shared_ptr<UsageReporter> firstUsage(AppModel& model);
// Reports the usage event `name` with `properties`.
void trackUsage(AppModel& model, const QString& name, UsageProperties properties = {});
// The "reason" of an "account_connect_failed" event: "timed_out",
// "declined" or "other".
QString connectFailedReason(const RequestError& error);
// Sends the usage events still queued.
QCoro::Task<> sendPendingUsage(AppModel& model);

} // namespace brx::data

#include "data/TrackUsage.h"
#include "data/UsageReporter.h"
#include "model/AppModel.h"
#include "model/FieldIds.h"

namespace brx {

std::shared_ptr<UsageReporter> data::firstUsage(AppModel&) { return std::make_shared<UsageReporter>(); }

// Still missing: the usage reporter's sharing test and its queue sent to the
// service. Until they exist an event only waits in memory (the newest
// kUsageKept), where nothing leaves the machine.
QString data::connectFailedReason(const RequestError& error) {
    if (const APIError* api = std::get_if<APIError>(&error)) {
        if (api->kind == APIError::Kind::timedOut)
            return QStringLiteral("timed_out");
        if (api->kind == APIError::Kind::signInDeclined)
            return QStringLiteral("declined");
    }
    return QStringLiteral("other");
}

void data::trackUsage(AppModel& model, const QString& name, UsageProperties properties) {
    model.usageTracked.push_back(TrackedUsage{name, std::move(properties)});
    if (model.usageTracked.size() > model.kUsageKept) model.usageTracked.erase(model.usageTracked.begin());
}

// Still missing: sending the queued events to the service.
QCoro::Task<> data::sendPendingUsage(AppModel&) {
    co_return;
}

} // namespace brx

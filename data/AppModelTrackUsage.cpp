#include "data/UsageReporter.h"
#include "model/AppModel.h"
#include "model/FieldIds.h"

namespace brx {

std::shared_ptr<UsageReporter> AppModel::firstUsage() { return std::make_shared<UsageReporter>(); }

// Still missing: the usage reporter's sharing test and its queue sent to the
// service. Until they exist an event only waits in memory (the newest
// kUsageKept), where nothing leaves the machine.
void AppModel::trackUsage(const QString& name, UsageProperties properties) {
    usageTracked.push_back(TrackedUsage{name, std::move(properties)});
    if (usageTracked.size() > kUsageKept) usageTracked.erase(usageTracked.begin());
}

// Still missing: sending the queued events to the service.
QCoro::Task<> AppModel::sendPendingUsage() {
    co_return;
}

} // namespace brx

#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::service {

// Sync with the service and across Macs (service/CrossMacSync.cpp).
// True when the one list is shared through the service.
bool sharesListWithService(const AppModel& model);
// True unless the list is shared and another Mac holds an unexpired lease
// of `sourceKey` ("google:" + address, "github", "linear", "granola").
bool mayReadSource(const AppModel& model, const QString& sourceKey);
QCoro::Task<void> refreshSourceLeases(AppModel& model, bool force);
QCoro::Task<void> pullGraph(AppModel& model);
QCoro::Task<void> readSharedSlackText(AppModel& model);
QCoro::Task<void> pushGraph(AppModel& model);

} // namespace brx::service

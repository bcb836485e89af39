#pragma once

// Stopping a fix's cloud agent run.

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::agents {

// Stops the cloud agent run of the fix card `id` and closes its issue and
// pull request where possible, saying what is left to close; the id is in
// the model's stoppingFixes set while it runs.
QCoro::Task<> stopCloudRun(QPointer<AppModel> model, QString id);

} // namespace brx::agents

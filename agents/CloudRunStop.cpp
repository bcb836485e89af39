// Still missing: stopping the run at its cloud agent and closing its issue
// and pull request. Until they exist the run is only marked stopped on the
// card, so that it is not watched or started again, and that is logged.

#include "agents/CloudRunStop.h"

#include "model/ModelLoopChanges.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"

#include <QLoggingCategory>

namespace brx {

namespace {
Q_LOGGING_CATEGORY(lcCloudRunStop, "brenvix.fixes")
} // namespace

QCoro::Task<> agents::stopCloudRun(QPointer<AppModel> model, QString id) {
    if (!model || model->agents().stoppingFixes().contains(id))
        co_return;
    qCInfo(lcCloudRunStop) << "Brenvix: stopping a cloud run at its agent is not built yet:" << id;
    list::stopCloudRun(*model, id);
}

} // namespace brx

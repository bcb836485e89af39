// Sending a card whose undo window has ended.

#include "sending/PerformSend.h"

#include "model/AppModel.h"
#include "model/FieldIds.h"

#include <QLoggingCategory>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcSend, "brenvix.sending")

} // namespace

// Still missing: the send itself (mail through Gmail or the service, or a
// Slack message) and all its bookkeeping; until then nothing is sent and the
// card stays as the tick left it.
QCoro::Task<> sending::performSend(AppModel&, QString id) {
    qCInfo(lcSend).noquote() << "Brenvix: sending is not built yet; card" << id << "was not sent";
    co_return;
}

} // namespace brx

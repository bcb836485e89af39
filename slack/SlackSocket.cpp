#include "slack/SlackSocket.h"

#include "model/AppModel.h"
#include "model/FieldIds.h"

namespace brx {

// Still missing: the Slack socket session (connecting with the app token,
// reading events with the user token, the lease and the catch-up). Until it
// exists the task only waits to be cancelled.
QCoro::Task<> slack::runSlackSocket(AppModel& model, QString, QString, bool, CancelToken token) {
    co_await sleepFor(*model.env().clock, 1e9, token);
}

} // namespace brx

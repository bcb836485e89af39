#include "triage/PromisesWrittenInSlack.h"

namespace brx {

// Still missing: finding the promises the user wrote in a Slack message.
// Until then no promise card comes from Slack.
QCoro::Task<void> triage::notePromisesWrittenInSlack(AppModel&, SlackMessageEvent) { co_return; }

} // namespace brx

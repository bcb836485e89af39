// Slack's turn in the one-second tick: a paused catch-up.

#include "slack/SlackTicks.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"
#include "slack/SlackCatchUp.h"

namespace brx {

void slack::slackCatchUpRetryTick(AppModel& model) {
    if (!model.sources().slackHolding || model.sources().slackCatchingUp ||
        !model.sources().slackCatchUpRetryAt || model.core().exactNow < *model.sources().slackCatchUpRetryAt)
        return;
    if (model.sources().slackStatus() != QLatin1String("Connected"))
        return;
    model.sources().slackCatchUpRetryAt.reset();
    slack::startSlackCatchUp(model, true, false);
}

} // namespace brx

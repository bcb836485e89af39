// Slack's turn in the one-second tick: a paused catch-up.

#include "slack/SlackTicks.h"

#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "slack/SlackCatchUp.h"

namespace brx {

void slack::slackCatchUpRetryTick(AppModel& model) {
    if (!sourcesState(model).slackHolding || sourcesState(model).slackCatchingUp ||
        !sourcesState(model).slackCatchUpRetryAt ||
        coreState(model).exactNow < *sourcesState(model).slackCatchUpRetryAt)
        return;
    // The retry time is kept while Slack is not connected, so a later tick can still start the
    // catch-up.
    if (sourcesState(model).slackStatus() != QLatin1String("Connected")) return;
    // Cleared before the start, so that the next tick does not start it again for the same pause.
    sourcesState(model).slackCatchUpRetryAt.reset();
    slack::startSlackCatchUp(model, true, false);
}

} // namespace brx

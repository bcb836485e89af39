#include "slack/SlackWorkspace.h"

#include "model/CoreState.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/ModelServices.h"
#include "service/ApplyManagedSettings.h"
#include "state/ManagedSettings.h"
#include <optional>

namespace brx {

void slack::noteSlackWorkspace(AppModel& model, const QString& userId, const QString& teamId) {
    // A half-read identity must not wipe what was read from Slack.
    if (userId.isEmpty() || teamId.isEmpty())
        return;
    const QString key = teamId + u':' + userId;
    const std::optional<QString> before = coreState(model).prefs().slackWorkspace;
    if (before == key)
        return;
    if (before) {
        forgetSlack(model);
        // The other workspaces' tokens leave the account too, not only
        // this computer.
        forgetOtherSlackWorkspaces(model, key);
    }
    coreState(model).mutatePrefs([&](Preferences& p) { p.slackWorkspace = key; });
    shell::applyManagedSettings(model);
    refreshPill(model);
    applyContextIndexGate(model);
    savePrefs(model);
}

} // namespace brx

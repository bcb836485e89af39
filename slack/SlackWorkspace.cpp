#include "slack/SlackWorkspace.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "service/ApplyManagedSettings.h"
#include "state/ManagedSettings.h"

namespace brx {

void slack::noteSlackWorkspace(AppModel& model, const QString& userId, const QString& teamId) {
    // A half-read identity must not wipe what was read from Slack.
    if (userId.isEmpty() || teamId.isEmpty())
        return;
    const QString key = teamId + u':' + userId;
    const std::optional<QString> before = model.core().prefs().slackWorkspace;
    if (before == key)
        return;
    if (before) {
        model.forgetSlack();
        // The other workspaces' tokens leave the account too, not only
        // this computer.
        model.forgetOtherSlackWorkspaces(key);
    }
    model.core().mutatePrefs([&](Preferences& p) { p.slackWorkspace = key; });
    shell::applyManagedSettings(model);
    model.refreshPill();
    model.applyContextIndexGate();
    model.savePrefs();
}

} // namespace brx

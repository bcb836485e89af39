#include "slack/SlackWorkspace.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/SyncState.h"
#include "service/ApplyManagedSettings.h"
#include "state/ManagedSettings.h"

#include <map>

namespace brx {

void slack::keepSlackConnection(AppModel& model, const QString& key) {
    const QString kept = QStringLiteral("slack|") + key;
    const auto other = [&](const auto& entry) {
        return entry.first.startsWith(QLatin1StringView("slack|")) && entry.first != kept;
    };
    ConnectionSyncState& sync = model.sync().connectionSync;
    const bool versions = std::erase_if(sync.versions, other) > 0;
    const bool keptOnes = std::erase_if(sync.kept, other) > 0;
    if (versions || keptOnes)
        model.scheduleSave();
}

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
        keepSlackConnection(model, key);
    }
    model.core().mutatePrefs([&](Preferences& p) { p.slackWorkspace = key; });
    shell::applyManagedSettings(model);
    model.refreshPill();
    model.applyContextIndexGate();
    model.savePrefs();
}

} // namespace brx

// The gallery's pictures of the fix settings of the Agents tab: a chosen
// repository with its auto start unset, a saved Linear team the choices no
// longer hold, and the auto-start section off, on with Cursor, blocked while
// Claude's workflow can't be read, and on with it found; and the same group
// in the simple look's Agents tab, on with Cursor.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/CodingAgent.h"
#include "state/Preferences.h"
#include "trackers/AutoStartSettings.h"
#include "windows/FixSettings.h"
#include <functional>
#include <vector>

namespace fixsettingsgallery {

const brx::FixTracker kRepo{brx::FiledIssue::Tracker::github, QStringLiteral("acme/app"), QStringLiteral("acme/app")};

// The group over a model that `change` sets up, with two repositories to
// choose from. No account is connected: the pictures send no request.
std::function<QVariantMap(QObject&)> group(std::function<void(brx::AppModel&)> change, bool simpleLook = false) {
    return [change, simpleLook](QObject& owner) {
        auto* model = brx::newModel(&owner);
        agentsState(*model).setFixRepositories(
            brx::TextList{QStringLiteral("acme/app"), QStringLiteral("acme/web")});
        change(*model);
        auto* fixes = new brx::windows::FixSettingsModel(&owner);
        fixes->setModel(model);
        fixes->setSimpleLook(simpleLook);
        return QVariantMap{{QStringLiteral("fixes"), QVariant::fromValue(fixes)}, {QStringLiteral("gap"), 8},
                           {QStringLiteral("width"), 520}};
    };
}

void settings(brx::AppModel& model, brx::FixAutoStart s, const brx::FixTracker& tracker = kRepo) {
    coreState(model).mutatePrefs([&](brx::Preferences& p) {
        p.fixTracker = tracker;
        p.fixAutoStart[brx::trackers::autoStartKey(tracker.tracker, tracker.id)] = s;
    });
}

std::vector<ComponentCase> fixSettingsGalleryCases() {
    const QString type = QStringLiteral("FixSettings");
    const QSize size(560, 760);
    return {
        {QStringLiteral("FixSettings"), QStringLiteral("chosen"), type,
         group([](brx::AppModel& m) { settings(m, brx::FixAutoStart{}); }), size},
        {QStringLiteral("FixSettings"), QStringLiteral("unlisted"), type, group([](brx::AppModel& m) {
             brx::FixAutoStart s;
             s.delegate = brx::LinearAgentUser{QStringLiteral("u-1"), QStringLiteral("Cursor")};
             settings(m, s, brx::FixTracker{brx::FiledIssue::Tracker::linear, QStringLiteral("team-1"), QStringLiteral("Platform")});
         }),
         size},
        {QStringLiteral("AutoStartSettings"), QStringLiteral("off"), type,
         group([](brx::AppModel& m) { settings(m, brx::FixAutoStart{}); }), size},
        {QStringLiteral("AutoStartSettings"), QStringLiteral("cursor"), type, group([](brx::AppModel& m) {
             sourcesState(m).mutateSecrets([](brx::TextMap<QString>& all) {
                 all[QString(brx::Keychain::cursorApiKey)] = QStringLiteral("ck");
             });
             brx::FixAutoStart s;
             s.isOn = true;
             s.agent = brx::CodingAgent::cursor;
             s.dailyCap = 8;
             settings(m, s);
         }),
         size},
        {QStringLiteral("SimpleFixSettings"), QStringLiteral("cursor"), QStringLiteral("SimpleFixSettings"),
         group([](brx::AppModel& m) {
             sourcesState(m).mutateSecrets([](brx::TextMap<QString>& all) {
                 all[QString(brx::Keychain::cursorApiKey)] = QStringLiteral("ck");
             });
             brx::FixAutoStart s;
             s.isOn = true;
             s.agent = brx::CodingAgent::cursor;
             settings(m, s);
         }, true),
         QSize(560, 560)},
        {QStringLiteral("AutoStartSettings"), QStringLiteral("workflowFound"), type, group([](brx::AppModel& m) {
             agentsState(m).setClaudeWorkflows({{kRepo.id, brx::GitHubWorkflowCheck::found}});
             brx::FixAutoStart s;
             s.isOn = true;
             s.agent = brx::CodingAgent::claudeCode;
             settings(m, s);
         }),
         size},
        {QStringLiteral("AutoStartSettings"), QStringLiteral("blocked"), type, group([](brx::AppModel& m) {
             agentsState(m).setClaudeWorkflows({{kRepo.id, brx::GitHubWorkflowCheck::cantRead}});
             brx::FixAutoStart s;
             s.agent = brx::CodingAgent::claudeCode;
             settings(m, s);
         }),
         size},
    };
}

const GalleryCases fixSettingsCases{fixSettingsGalleryCases};

} // namespace fixsettingsgallery

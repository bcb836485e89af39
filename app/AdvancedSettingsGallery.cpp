// The gallery's pictures of the settings window's Agents tab: agents
// connected, set up and not; the hook server down with a failed set-up; the
// organisation's forced switches.

#include "app/KitGallery.h"

#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "platform/AgentPresence.h"
#include "state/Preferences.h"
#include "windows/SettingsView.h"

namespace {

// The Agents tab over a model that `change` sets up; the computer has Claude
// Code's link handler and the codex command.
std::function<QVariantMap(QObject&)> agentsTab(std::function<void(brx::AppModel&)> change) {
    return [change](QObject& owner) {
        auto* model = new brx::AppModel(&owner);
        model->agents().setHookStatus(QStringLiteral("Ready"));
        model->agents().hookToken = QStringLiteral("TOKEN");
        model->list().setSettingsTab(QStringLiteral("agents"));
        change(*model);
        auto* view = new brx::windows::SettingsView(*model, &owner);
        return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(view)}};
    };
}

void agentsAtWork(brx::AppModel& model) {
    model.agents().setAgentsSetUp({brx::LoopSource::claudeCode, brx::LoopSource::codex, brx::LoopSource::cursor});
    model.core().mutatePrefs([](brx::Preferences& p) {
        p.agentsHeardFrom = {QStringLiteral("claudeCode"), QStringLiteral("cursor")};
        p.codingAgent = QStringLiteral("grokBot");
        p.quietAgents = {QStringLiteral("cursor")};
    });
}

void agentsInTrouble(brx::AppModel& model) {
    model.agents().setHookStatus(
        QStringLiteral("Couldn't listen on port 47321: <img src=\"http://127.0.0.1:9/x.png\"> address already in use"));
    model.agents().setAgentSetupNote(brx::AgentSetupNote{
        brx::LoopSource::codex, QStringLiteral("~/.codex/hooks.json isn't plain JSON, so Brenvix left it alone."),
        false});
}

void agentsForced(brx::AppModel& model) {
    model.core().mutatePrefs([](brx::Preferences& p) {
        p.contextSearch = false;
        p.agentsReadList = true;
    });
    model.list().managed = [](const QString& key) -> std::optional<bool> {
        if (key == u"ContextSearch") return false;
        if (key == u"AgentsReadList") return true;
        return std::nullopt;
    };
}

std::vector<ComponentCase> advancedSettingsGalleryCases() {
    const QString page = QStringLiteral("AgentSettings");
    // The whole form, longer than the window's page.
    const QSize size(572, 940);
    // Every picture of the tab, the window's too, shows the same computer.
    brx::keepAgentPresence({{QStringLiteral("claude-cli")}, {QStringLiteral("codex")}});
    // "Settings-agents" itself is the window's picture (its model as here).
    return {
        {QStringLiteral("Settings"), QStringLiteral("agents-working"), page, agentsTab(agentsAtWork), size},
        {QStringLiteral("Settings"), QStringLiteral("agents-problem"), page, agentsTab(agentsInTrouble), size},
        {QStringLiteral("Settings"), QStringLiteral("agents-forced"), page, agentsTab(agentsForced), size},
    };
}

const GalleryCases advancedSettingsCases{advancedSettingsGalleryCases};

} // namespace

// The gallery's pictures of the settings window's Agents and Advanced tabs:
// agents connected, set up and not, and Codex waiting for the user to trust
// its hooks; the hook server down with a failed set-up; another user's program
// on the hook port; the organisation's forced switches; the own keys, set and
// not, and a key the keyring refused.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "agents/AgentHookSetup.h"
#include "agents/CodexTrust.h"
#include "agents/HookServerStart.h"
#include "model/HookSetupText.h"
#include "platform/AtomicFile.h"

#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentsState.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/LoopEnums.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/records/Interaction.h"
#include "platform/AgentPresence.h"
#include "platform/SecretStore.h"
#include "state/Preferences.h"
#include "windows/OwnKeys.h"
#include "windows/SettingsView.h"

#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

namespace advancedsettingsgallery {

// A home of the agents' own for each picture: the tab reads their hooks
// files, never the user's.
QString agentHomeForPicture() {
    static std::vector<std::unique_ptr<QTemporaryDir>> homes;
    homes.push_back(std::make_unique<QTemporaryDir>());
    return homes.back()->path();
}

// The hooks of `agent` written into the model's agent home, as Set up writes
// them; Codex's trusted in its config.toml when `trusted`.
void hooksOf(brx::AppModel& model, brx::LoopSource agent, bool trusted = true) {
    namespace agents = brx::agents;
    const agents::HookInstaller::Target target = agents::hookTarget(model, agent);
    (void)agents::HookInstaller::install(target, brx::Timestamp::fromUnixSeconds(1780000000));
    if (agent != brx::LoopSource::codex || !trusted)
        return;
    QByteArray toml;
    const auto entries = agents::CodexTrust::entryHashes(target).value_or(agents::CodexTrust::EntryHashes{});
    for (const auto& [key, hash] : entries)
        toml += "[hooks.state.'" + key.toUtf8() + "']\ntrusted_hash = '" + hash.value_or(QString()).toUtf8() + "'\n";
    brx::writeFileAtomically(QFileInfo(target.file).absolutePath() + QStringLiteral("/config.toml"), toml);
}

// The Agents tab over a model that `change` sets up; the computer has Claude
// Code's link handler and the codex command.
std::function<QVariantMap(QObject&)> agentsTab(std::function<void(brx::AppModel&)> change) {
    return [change](QObject& owner) {
        auto* model = brx::newModel(&owner);
        agentsState(*model).setHookStatus(QStringLiteral("Ready"));
        agentsState(*model).hookToken = QStringLiteral("TOKEN");
        agentsState(*model).agentHome = brx::Url(QUrl::fromLocalFile(agentHomeForPicture()).toString());
        listState(*model).setSettingsTab(QStringLiteral("agents"));
        change(*model);
        auto* view = new brx::windows::SettingsView(*model, &owner);
        return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(view)}};
    };
}

void agentsAtWork(brx::AppModel& model) {
    for (const brx::LoopSource agent : brx::agents::kHookAgents)
        hooksOf(model, agent);
    coreState(model).mutatePrefs([](brx::Preferences& p) {
        p.agentsHeardFrom = {QStringLiteral("claudeCode"), QStringLiteral("cursor")};
        p.codingAgent = QStringLiteral("grokBot");
        p.quietAgents = {QStringLiteral("cursor")};
    });
}

void agentsInTrouble(brx::AppModel& model) {
    agentsState(model).setHookStatus(QStringLiteral(
        "Couldn't listen on port 47321: <img src=\"http://127.0.0.1:9/x.png\"> address already in use"));
    agentsState(model).setAgentSetupNote(brx::AgentSetupNote{
        brx::LoopSource::codex,
        QStringLiteral("~/.codex/hooks.json isn't plain JSON, so Brenvix left it alone."), false});
}

// Another user's program holds the port: the offer to remove the hooks or
// to move.
void agentsPortHeld(brx::AppModel& model) {
    hooksOf(model, brx::LoopSource::claudeCode);
    agentsState(model).listenerOwner = [](quint16 port) {
        return port == 47321 ? std::optional<uint>(::getuid() + 1) : std::nullopt;
    };
    agentsState(model).setHookStatus(brx::agents::portHeldByAnotherUserText(47321));
}

void agentsSetUp(brx::AppModel& model) {
    hooksOf(model, brx::LoopSource::claudeCode);
    hooksOf(model, brx::LoopSource::codex);
    agentsState(model).setAgentSetupNote(brx::AgentSetupNote{
        brx::LoopSource::codex,
        brx::hookSetupSuccessText(
            brx::LoopSource::codex,
            brx::HookInstaller::Outcome::added(QStringLiteral("hooks.json.before-brenvix-2026-05-28-221320")),
            false, false),
        true});
}

void agentsNotSetUp(brx::AppModel&) {}

void agentsWaitingForTrust(brx::AppModel& model) {
    hooksOf(model, brx::LoopSource::claudeCode);
    hooksOf(model, brx::LoopSource::codex, false);
    agentsState(model).setAgentSetupNote(brx::AgentSetupNote{
        brx::LoopSource::codex,
        brx::hookSetupSuccessText(brx::LoopSource::codex, brx::HookInstaller::Outcome::added(std::nullopt),
                                  false, true),
        true});
}

void agentsForced(brx::AppModel& model) {
    coreState(model).mutatePrefs([](brx::Preferences& p) {
        p.contextSearch = false;
        p.agentsReadList = true;
    });
    listState(model).managed = [](const QString& key) -> std::optional<bool> {
        if (key == u"ContextSearch") return false;
        if (key == u"AgentsReadList") return true;
        return std::nullopt;
    };
}

// A keyring that takes nothing, as a locked one.
class LockedKeyring final : public brx::SecretStore {
  public:
    brx::SecretRead read(const QString&) override { return brx::SecretRead::unavailable(QStringLiteral("locked")); }
    bool write(const QString&, QByteArrayView, QString*) override { return false; }
    bool remove(const QString&, QString*) override { return false; }
    bool removeAll(QString*) override { return false; }
};

// The Advanced tab with the Developer group open; an OpenAI key and a GitHub
// token stored; with `refused`, a Slack token typed that the keyring did not
// take.
std::function<QVariantMap(QObject&)> advancedTab(bool refused) {
    return [refused](QObject& owner) {
        brx::AppModelEnv env;
        if (refused) {
            static LockedKeyring locked;
            env.secrets = &locked;
        }
        auto* model = brx::newModel(env, &owner);
        listState(*model).setSettingsTab(QStringLiteral("advanced"));
        saveSecret(*model, QStringLiteral("sk-proj-123"), QStringLiteral("openai_api_key"));
        saveSecret(*model, QStringLiteral("ghp_abc"), QStringLiteral("github_token"));
        coreState(*model).mutatePrefs([](brx::Preferences& p) {
            p.googleClientID = QStringLiteral("1234-abc.apps.googleusercontent.com");
        });
        auto* view = new brx::windows::SettingsView(*model, &owner);
        auto* keys = new brx::windows::OwnKeys(&owner);
        keys->setModel(*model);
        keys->toggleDeveloper();
        if (refused) {
            keys->type(int(brx::windows::KeyField::slackUser), QStringLiteral("xoxp-typed"));
            keys->commit(brx::windows::KeyField::slackUser);
        }
        return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(view)},
                           {QStringLiteral("keys"), QVariant::fromValue(keys)}};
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
        {QStringLiteral("Settings"), QStringLiteral("agents-portHeld"), page, agentsTab(agentsPortHeld), size},
        {QStringLiteral("Settings"), QStringLiteral("agents-setUp"), page, agentsTab(agentsSetUp), size},
        {QStringLiteral("Settings"), QStringLiteral("agents-notSetUp"), page, agentsTab(agentsNotSetUp), size},
        {QStringLiteral("Settings"), QStringLiteral("agents-waitingForTrust"), page, agentsTab(agentsWaitingForTrust), size},
        {QStringLiteral("Settings"), QStringLiteral("advanced-keys"), QStringLiteral("AdvancedSettings"),
         advancedTab(false), size},
        {QStringLiteral("Settings"), QStringLiteral("advanced-not-saved"), QStringLiteral("AdvancedSettings"),
         advancedTab(true), size},
    };
}

const GalleryCases advancedSettingsCases{advancedSettingsGalleryCases};

} // namespace advancedsettingsgallery

/*
 * Manages the apps a user adds by server address, from the sign-in and the choice of a search to
 * the removal. customClient makes each app's client and keeps it in customClients under the app's
 * id, so everything that asks for the app shares one sign-in. signInToMCPServer makes the id and
 * the client first and hands back what it found without touching the preferences;
 * pickCustomConnectorTools and removeCustomConnector are what change the stored apps here. After
 * each wait the model is checked before it is used again.
 */
#include "connectors/CustomConnectors.h"

#include "connectors/MCPAuth.h"
#include "connectors/MCPClient.h"
#include "connectors/SearchToolChoice.h"
#include "data/DataSharing.h"
#include "data/TrackUsage.h"
#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "foundation/TaskGroup.h"
#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/ProblemTexts.h"

#include <QPointer>
#include <QUrl>
#include <QUuid>
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

using namespace Qt::StringLiterals;

// The listing keeps its client alive while it runs.
QCoro::Task<MCPClient::ToolsAnswer> toolsOf(std::shared_ptr<MCPClient> client) {
    QCoro::Task<MCPClient::ToolsAnswer> listing = client->listTools();
    co_return co_await std::move(listing);
}

// The tools of `client` within `seconds`; none when the time ran out first
// (nobody waits for the listing any longer; each of its posts ends within
// the client's own limit).
QCoro::Task<std::optional<MCPClient::ToolsAnswer>> toolsWithin(AppModel& model, std::shared_ptr<MCPClient> client,
                                                               double seconds) {
    // Named: GCC 12 can destroy a temporary of a co_await expression twice.
    QCoro::Task<std::optional<MCPClient::ToolsAnswer>> limited = withTimeLimit<MCPClient::ToolsAnswer>(
        *envOf(model).clock, seconds, [client](CancelToken) { return toolsOf(client); });
    co_return co_await std::move(limited);
}

// An HTTP client set in the environment goes before the shared one, for the sign-in and the MCP
// calls alike.
HttpClient& httpOf(AppModel& model) {
    return envOf(model).http ? *envOf(model).http : HttpClient::shared();
}

} // namespace

QString connectors::noSearchProblem(const QString& name) {
    return name + u" has no read-only search Brenvix can use, so it isn't asked anything."_s;
}

// Host labels mcp, notes, com leave notes and com, which gives "Notes"; notes, app leave a single
// label, which gives "Notes" too; mcp, ai leave nothing and give "Connector".
QString connectors::suggestedConnectorName(const QUrl& server) {
    static constexpr std::array<QStringView, 7> generic{u"mcp", u"api", u"www", u"ai", u"tools", u"app", u"server"};
    QStringList labels = server.host(QUrl::FullyEncoded).split(u'.', Qt::SkipEmptyParts);
    labels.removeIf([](const QString& label) { return std::ranges::find(generic, label) != generic.end(); });
    QString name = labels.size() >= 2 ? labels[labels.size() - 2] : labels.value(0, u"Connector"_s);
    // There is a first character to change: empty labels were skipped in the split, and the
    // fallback word is not empty.
    name[0] = name[0].toUpper();
    return name;
}

std::shared_ptr<MCPClient> connectors::customClient(AppModel& model, const CustomConnector& app) {
    // The reference is to the map's own slot, which [] makes empty for a new id, so filling it
    // below also stores the client. Once the id is erased, the next call builds a new client.
    std::shared_ptr<MCPClient>& client = sourcesState(model).customClients[app.id];
    if (!client) {
        HttpClient& http = httpOf(model);
        auto auth = std::make_shared<MCPAuth>(
            app.server.text, app.name, Keychain::customConnectorItem(app.id), http, *envOf(model).clock);
        client = std::make_shared<MCPClient>(std::move(auth), http, *envOf(model).clock);
    }
    return client;
}

// The sign-out goes through the client while the map still has it, so the erase comes last.
// Without a client that holds a sign-in, the keyring item is cleared directly.
void connectors::abandonCustomSignIn(AppModel& model, const QString& id) {
    TextMap<std::shared_ptr<MCPClient>>& clients = sourcesState(model).customClients;
    if (const auto it = clients.find(id); it != clients.end() && it->second && it->second->auth())
        it->second->auth()->signOut();
    else
        Keychain::writeLater(std::nullopt, Keychain::customConnectorItem(id));
    clients.erase(id);
}

QCoro::Task<connectors::MCPServerSignIn> connectors::signInToMCPServer(AppModel& model, QUrl server) {
    MCPServerSignIn found;
    // This id ties the parts together: the client in the map and the keyring item are both found
    // by it, before the preferences know the app.
    found.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    found.name = suggestedConnectorName(server);
    CustomConnector app;
    app.id = found.id;
    app.name = found.name;
    app.server = Url(server.toString(QUrl::FullyEncoded));
    // From here on the client is in the map, so each failure with a living model has to take it
    // out again.
    const std::shared_ptr<MCPClient> client = customClient(model, app);
    const ModelPointer alive(&model);
    QCoro::Task<std::expected<void, RequestError>> signingIn =
        client->auth()->signIn(u"Brenvix can ask "_s + found.name + u" for context now. You can close this tab."_s);
    const auto signedIn = co_await std::move(signingIn);
    if (!alive) {
        // A failure is set even though nobody is left to read its text, so the result can't pass
        // for a sign-in that worked.
        found.failure = QString();
        co_return found;
    }
    if (!signedIn) {
        sourcesState(model).customClients.erase(found.id);
        found.failure = tryAgainByHand(describe(signedIn.error()));
        found.failureReason = data::connectFailedReason(signedIn.error());
        co_return found;
    }
    // A server that pages its tools slowly or for ever does not hold the
    // add up for longer than this.
    QCoro::Task<std::optional<MCPClient::ToolsAnswer>> listing = toolsWithin(model, client, kToolListSeconds);
    const std::optional<MCPClient::ToolsAnswer> listed = co_await std::move(listing);
    if (!alive) {
        found.failure = QString();
        co_return found;
    }
    // Either the time ran out (`listed` is empty) or the listing itself failed. The sign-in has
    // already gone through by now, so it is given up along with the client.
    if (!listed || !*listed) {
        abandonCustomSignIn(model, found.id);
        found.failure = listed ? tryAgainByHand(describe(listed->error()))
                               : found.name + u" didn't list its tools within a minute, so it wasn't added."_s;
        found.failureReason = listed ? data::connectFailedReason(listed->error()) : u"timed_out"_s;
        co_return found;
    }
    // A server without a usable search is no failure: tool and parameter stay empty and the
    // sign-in stands.
    if (const auto choice = chooseSearchTool(**listed)) {
        found.tool = choice->first;
        found.parameter = choice->second;
    }
    // Set even when nothing was chosen, since it says which rules looked at the tools, not that
    // they found one.
    found.picker = kSearchToolRulesVersion;
    co_return found;
}

QCoro::Task<void> connectors::removeCustomConnector(AppModel& model, QString id) {
    // An unknown id leaves here, before the keyring, the preferences or the cache are touched.
    const std::vector<CustomConnector>& added = coreState(model).prefs().customConnectors;
    if (std::none_of(added.begin(), added.end(), [&](const CustomConnector& app) { return app.id == id; }))
        co_return;
    // Its sign-in goes with it: the client's credentials are signed out and
    // its session forgotten, and the keyring item is deleted either way (on
    // the keyring's worker: nothing here waits for it).
    TextMap<std::shared_ptr<MCPClient>>& clients = sourcesState(model).customClients;
    if (const auto it = clients.find(id); it != clients.end() && it->second && it->second->auth()) {
        it->second->auth()->signOut();
        it->second->resetSession();
    } else {
        Keychain::writeLater(std::nullopt, Keychain::customConnectorItem(id));
    }
    clients.erase(id);
    coreState(model).mutatePrefs([&](Preferences& p) {
        std::erase_if(p.customConnectors, [&](const CustomConnector& app) { return app.id == id; });
    });
    savePrefs(model);
    // The cache is emptied whole, not just for this app.
    sourcesState(model).connectorContextCache.clear();
    recordHealth(model, ErrorSource::connector(id), kDistantFuture);
    co_return;
}

QCoro::Task<void> connectors::pickCustomConnectorTools(AppModel& model) {
    if (!data::dataSharingAgreed(model))
        co_return;
    const ModelPointer alive(&model);
    // A copy, because the loop waits on servers and the stored list may change during each wait.
    const std::vector<CustomConnector> apps = coreState(model).prefs().customConnectors;
    for (const CustomConnector& app : apps) {
        // An app never looked at has no version, which differs from the current one, so it is
        // taken too.
        if (app.picker == kSearchToolRulesVersion)
            continue;
        QCoro::Task<std::optional<MCPClient::ToolsAnswer>> listing =
            toolsWithin(model, customClient(model, app), kLaunchToolListSeconds);
        const std::optional<MCPClient::ToolsAnswer> listed = co_await std::move(listing);
        if (!alive)
            co_return;
        // The stored version stays old, which is what makes the next pass try this app again.
        if (!listed || !*listed)
            continue;
        // The user may have removed it meanwhile: nothing is written back.
        const std::vector<CustomConnector>& now = coreState(model).prefs().customConnectors;
        if (std::ranges::none_of(now, [&](const CustomConnector& c) { return c.id == app.id; }))
            continue;
        const auto choice = chooseSearchTool(**listed);
        // Finds the app by id in the list as it is now; its place in the copy may no longer be its
        // place there.
        const auto write = [&](auto change) {
            coreState(model).mutatePrefs([&](Preferences& p) {
                for (CustomConnector& c : p.customConnectors)
                    if (c.id == app.id)
                        change(c);
            });
        };
        // No choice clears the old tool and parameter, so askCustomConnectors passes over the app
        // from then on.
        write([&](CustomConnector& c) { c.tool = choice ? std::optional(choice->first) : std::nullopt; });
        write([&](CustomConnector& c) { c.parameter = choice ? std::optional(choice->second) : std::nullopt; });
        // Stamped with or without a choice, so the server's tools are not listed again at each
        // launch until the rules' version changes.
        write([&](CustomConnector& c) { c.picker = kSearchToolRulesVersion; });
        // Saved app by app, so the choices made so far last even if the pass ends at a later one.
        savePrefs(model);
        if (!choice) recordProblem(model, noSearchProblem(app.name), ErrorSource::connector(app.id));
    }
}

} // namespace brx

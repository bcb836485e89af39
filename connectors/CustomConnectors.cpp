#include "connectors/CustomConnectors.h"

#include "connectors/MCPClient.h"
#include "foundation/Keychain.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/Problems.h"
#include "model/SourcesState.h"

#include <algorithm>

namespace brx {

QCoro::Task<connectors::MCPServerSignIn> connectors::signInToMCPServer(AppModel&, QUrl) {
    MCPServerSignIn none;
    none.failure = QStringLiteral("Brenvix can't sign in to an app's MCP server yet, so nothing was added.");
    co_return none;
}

QCoro::Task<void> connectors::removeCustomConnector(AppModel& model, QString id) {
    const std::vector<CustomConnector>& added = model.core().prefs().customConnectors;
    if (std::none_of(added.begin(), added.end(), [&](const CustomConnector& app) { return app.id == id; }))
        co_return;
    // Its sign-in goes with it: the client's credentials are signed out and
    // its session forgotten, and the keyring item is deleted either way.
    TextMap<std::shared_ptr<MCPClient>>& clients = model.sources().customClients;
    if (const auto it = clients.find(id); it != clients.end() && it->second && it->second->auth()) {
        it->second->auth()->signOut();
        it->second->resetSession();
    }
    Keychain::write(std::nullopt, Keychain::customConnectorItem(id));
    clients.erase(id);
    model.core().mutatePrefs([&](Preferences& p) {
        std::erase_if(p.customConnectors, [&](const CustomConnector& app) { return app.id == id; });
    });
    model.savePrefs();
    model.recordHealth(ErrorSource::connector(id), kDistantFuture);
    co_return;
}

} // namespace brx

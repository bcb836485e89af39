#include "connectors/ConnectorsStart.h"

#include "connectors/CustomConnectors.h"
#include "connectors/MCPAuth.h"
#include "connectors/MCPClient.h"
#include "connectors/Recipe.h"
#include "connectors/RecipeConnectors.h"
#include "connectors/RemindersConnector.h"
#include "data/DataSharing.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "google/DriveSearch.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/TickGate.h"

#include <QPointer>
#include <memory>
#include <utility>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

QCoro::Task<> connectors::startConnectors(AppModel& model) {
    std::vector<QString> names;
    std::vector<std::pair<QString, std::shared_ptr<MCPAuth>>> auths;
    for (const ConnectorRecipe& recipe : ConnectorRecipe::all()) {
        names.push_back(recipe.name);
        const std::shared_ptr<MCPClient> client = connectorClient(model, recipe);
        if (client->auth())
            auths.emplace_back(recipe.id, client->auth());
    }
    setConnectorRecipeNames(std::move(names));
    ModelPointer self(&model);
    // Each sign-in is read on the keyring's worker. A keyring that cannot
    // answer leaves the stored sign-in as it is: the connector only counts
    // as not connected until the keyring can answer
    // (readConnectorSignInsAgain).
    TextSet connected;
    for (const auto& [id, auth] : auths) {
        co_await auth->load();
        if (!self)
            co_return;
        if (auth->hasCredentials())
            connected.insert(id);
    }
    sourcesState(model).setConnectedConnectors(std::move(connected));
    QCoro::Task<> refreshing = refreshRemindersConnected(model);
    co_await std::move(refreshing);
    if (!self)
        co_return;
    google::refreshDriveAccounts(*self);
    // The apps the user added whose search was chosen under other rules
    // choose again, one after the other, in a task of their own.
    if (data::dataSharingAgreed(*self))
        handOff(pickCustomConnectorTools(*self), "choosing the added apps' searches");
}

QCoro::Task<> connectors::readConnectorSignInsAgain(AppModel& model) {
    std::vector<std::pair<QString, std::shared_ptr<MCPAuth>>> owed;
    for (const ConnectorRecipe& recipe : ConnectorRecipe::all())
        if (const std::shared_ptr<MCPAuth> auth = connectorClient(model, recipe)->auth(); auth && auth->storeUnavailable())
            owed.emplace_back(recipe.id, auth);
    ModelPointer self(&model);
    for (const auto& [id, auth] : owed) {
        co_await auth->load();
        if (!self)
            co_return;
        // A sign-out meanwhile wins over the read (the sign-in counts its
        // changes).
        if (auth->hasCredentials() && !sourcesState(model).connectedConnectors().contains(id))
            sourcesState(model).mutateConnectedConnectors([&](TextSet& ids) { ids.insert(id); });
    }
}

} // namespace brx

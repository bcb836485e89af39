// Removing an app added by its MCP server signs it out: its credentials leave
// the keyring, whether its client was made or not.

#include "connectors/CustomConnectors.h"
#include "connectors/MCPClient.h"
#include "foundation/Keychain.h"
#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "tests/support/Async.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/windows/ModelWithDefaults.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace brx::customremoval_test {

TEST(CustomConnectorRemoval, SignsTheAppOut) {
    // The second pass has no client in the model, so the keyring item has to be found from the
    // app's id alone.
    for (const bool withClient : {true, false}) {
        SCOPED_TRACE(withClient);
        test::FakeSecretStore store;
        store.install();
        test::ModelWithDefaults w;
        AppModel& m = w.model;
        const QString item = Keychain::customConnectorItem(QStringLiteral("a"));
        store.put(item, MCPAuth::encode(MCPAuth::Credentials{"c", std::nullopt, "https://auth.example/token",
                                                             "https://wiki.example/mcp", "t", "r", std::nullopt}));
        // A second app's item shows that removal deletes one item and doesn't clear the store.
        store.put(Keychain::customConnectorItem(QStringLiteral("b")), "{}");
        CustomConnector app;
        app.id = QStringLiteral("a");
        app.name = QStringLiteral("Wiki");
        app.server = Url(QStringLiteral("https://wiki.example/mcp"));
        coreState(m).mutatePrefs([&](Preferences& p) { p.customConnectors.push_back(app); });
        std::shared_ptr<MCPAuth> auth;
        if (withClient) {
            auth = std::make_shared<MCPAuth>(QStringLiteral("https://wiki.example/mcp"), app.name, item);
            // Loading reads the stored credentials into this object. The assertion after it gives
            // the last check its meaning: they were there before the removal.
            test::finish(auth->load());
            ASSERT_TRUE(auth->hasCredentials());
            sourcesState(m).customClients[app.id] = std::make_shared<MCPClient>(auth);
        }
        // Waits for the removal to finish, so the checks below see its end state.
        test::finish(connectors::removeCustomConnector(m, app.id));
        EXPECT_FALSE(store.items().contains(item));
        EXPECT_TRUE(store.items().contains(Keychain::customConnectorItem(QStringLiteral("b"))));
        EXPECT_TRUE(sourcesState(m).customClients.empty());
        if (auth) {
            // The test still shares ownership of this object after the client has left the map, so
            // it can see that the credentials were dropped from memory as well as from the
            // keyring.
            EXPECT_FALSE(auth->hasCredentials());
        }
    }
}

} // namespace brx::customremoval_test

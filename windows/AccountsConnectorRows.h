#pragma once

// The "Other apps" group of the accounts page: one row per app added by the
// address of its MCP server, then "Another app" with its "Add" menu; and the
// adding itself, one add per server host at a time.

#include "connectors/CustomConnectors.h"
#include "foundation/Codec.h"
#include "model/records/CustomConnector.h"
#include "windows/AccountsGoogleRows.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
}

namespace brx::accounts {

// An app offered for adding in one click.
struct KnownApp {
    QString name;
    QUrl server;
};
const std::vector<KnownApp>& knownApps();

// The host a server address is compared by: its percent-encoded form,
// lowercased; empty for an address without one.
QString connectorHostKey(const QUrl& server);

RowState customState(const CustomConnector& app, const std::optional<QString>& problem);

struct OtherAppsGroup {
    // The added apps in stored order, then "Another app" with the "Add" menu.
    std::vector<AccountRowFacts> rows;
};
// `problems` by app id; `addingKnown` the name of the app signing in now
// (one-click or typed): the one-click apps wait meanwhile.
OtherAppsGroup otherAppsGroup(const std::vector<CustomConnector>& added, const TextMap<QString>& problems,
                              const std::optional<QString>& addingKnown);
OtherAppsGroup otherAppsGroup(const AppModel& model, const std::optional<QString>& addingKnown);

// What is wrong with adding a server at `typed` beside `added`; none when it
// can be added. An address that carries a sign-in (a user name, a password
// or a secret-looking query key) is refused: it would be kept in clear.
std::optional<QString> connectorAddressProblem(const QString& typed, const std::vector<CustomConnector>& added);

// The browser sign-in to an app's server and the look for its read-only
// search: the app's name and tool, or the failure's text.
using ConnectorSignIn = connectors::MCPServerSignIn;
using ConnectorSignInFn = std::function<QCoro::Task<ConnectorSignIn>(QUrl server)>;

// Adds the app whose server is at `typed`: none when it was added, else the
// text to show. While one add for a host runs, another for the same host
// gets "That app is added already." and "added already" is asked again just
// before the app is kept.
QCoro::Task<std::optional<QString>> addCustomConnector(AppModel& model, QString typed, ConnectorSignInFn signIn);

} // namespace brx::accounts

#pragma once

// Apps the user added by the address of their MCP server: each one's MCP
// client, the browser sign-in to a new server with the choice of its
// read-only search, removing an added app, and the pass at launch that
// chooses the search again for apps chosen under older rules.

#include "model/records/CustomConnector.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

namespace brx {
class AppModel;
class MCPClient;
} // namespace brx

namespace brx::connectors {

// How long adding waits for the new server's tool list.
inline constexpr double kToolListSeconds = 60;
// How long the launch pass waits for one server's tool list.
inline constexpr double kLaunchToolListSeconds = 15;

// What signing in to an app's server found: the app's id (its credentials
// are kept under it), name and read-only search tool with the tool's query
// parameter and the version of the rules that chose them; or the failure's
// text.
struct MCPServerSignIn {
    std::optional<QString> failure;
    QString name;
    std::optional<QString> tool;
    std::optional<QString> parameter;
    QString id = {};
    std::optional<qint64> picker = std::nullopt;
    // The "reason" a failed sign-in is reported under ("declined",
    // "timed_out" or "other").
    QString failureReason = {};
};

// The name a new app gets from its address: the host's second-to-last label
// once the generic ones ("mcp", "api", "www", …) are dropped, first letter
// in upper case; "Connector" when nothing is left.
QString suggestedConnectorName(const QUrl& server);

// The app's MCP client, made (and its sign-in read from the keyring under
// "connector.custom." + id) the first time it is asked for.
std::shared_ptr<MCPClient> customClient(AppModel& model, const CustomConnector& app);

// Signs in to the MCP server at `server` in the browser (its credentials
// under a new id), lists its tools within a minute and chooses its search.
// On failure the client goes and nothing stays in the keyring.
QCoro::Task<MCPServerSignIn> signInToMCPServer(AppModel& model, QUrl server);
// Gives up the sign-in made for an app that is not kept after all: its
// credentials leave the keyring and its client goes.
void abandonCustomSignIn(AppModel& model, const QString& id);

// Stops asking the added app `id`: it is signed out, its client goes, its
// failure is cleared, and it leaves the settings' added apps (saved). An
// unknown id changes nothing.
QCoro::Task<void> removeCustomConnector(AppModel& model, QString id);

// The launch pass: one app at a time, each app whose search was chosen under
// other rules (or never) lists its tools within 15 seconds and has its
// search chosen again. An app that does not answer is tried at the next
// launch; one removed meanwhile is left alone.
QCoro::Task<void> pickCustomConnectorTools(AppModel& model);

// The problem of an app whose server offers no search Brenvix can use.
QString noSearchProblem(const QString& name);

} // namespace brx::connectors

#pragma once

// Apps the user added by the address of their MCP server: the browser
// sign-in to a server with the look for its read-only search, and removing
// an added app.

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::connectors {

// What signing in to an app's server found: the app's name and its
// read-only search tool with the tool's query parameter, or the failure's
// text.
struct MCPServerSignIn {
    std::optional<QString> failure;
    QString name;
    std::optional<QString> tool;
    std::optional<QString> parameter;
};

// Signs in to the MCP server at `server` in the browser and looks among its
// tools for a read-only search.
//
// Still missing: the sign-in itself (the client registration and the
// browser round trip after the discovery of connectors/MCPDiscovery.h) and
// the choice among the tools MCPClient::listTools gives; until they exist
// nothing is signed in to and the failure says so.
QCoro::Task<MCPServerSignIn> signInToMCPServer(AppModel& model, QUrl server);

// Stops asking the added app `id`: its client goes, its failure is
// cleared, and it leaves the settings' added apps (saved). An unknown id
// changes nothing.
QCoro::Task<void> removeCustomConnector(AppModel& model, QString id);

} // namespace brx::connectors

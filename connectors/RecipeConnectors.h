#pragma once

// The built-in to-do connectors at run time: their MCP clients, which of
// them are signed in, connecting through the browser and disconnecting, and
// one read of what is due, handed to the card maker.

#include "connectors/Recipe.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>

namespace brx {
class AppModel;
class MCPClient;
} // namespace brx

namespace brx::connectors {

// Seconds between two reads of one connector.
inline constexpr double kConnectorReadEvery = 300;

// The recipe's MCP client, made on first need (its credentials under
// "connector." + id) and kept for the run.
std::shared_ptr<MCPClient> connectorClient(AppModel& model, const ConnectorRecipe& recipe);

// Reads the recipe (one of ConnectorRecipe::all()) now (timed before the call, so a failed read
// waits its turn too) and hands it to the card maker; a failure is recorded
// as the connector's problem.
QCoro::Task<> readConnector(AppModel& model, const ConnectorRecipe& recipe);

// The settings' connect (or reconnect): agrees to data sharing, signs in
// through the browser, then reads at once.
QCoro::Task<> connectRecipe(AppModel& model, QString id);
// The settings' disconnect: the credentials go, and the connector's cards
// not done close as "<name> disconnected".
void disconnectRecipe(AppModel& model, const QString& id);

// After a reply went out on a connector's card: the card keeps the item as
// done by the send, and a check-off starts that nobody waits for.
void checkOffConnectorItem(AppModel& model, const QString& cardID);

// The problem text of a read whose answer said nothing usable.
QString unsaidDueText(const QString& name, const QString& answer);

} // namespace brx::connectors

#pragma once

// Asking the apps the user added for context: one query put to every added
// app that has a search, all at once and each within a few seconds, the
// answers gathered in the apps' order. Asking keeps each app's health: a
// failure is shown as its problem, an answer clears it.

#include "connectors/MCPClient.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>

namespace brx {
class AppModel;
class Clock;
} // namespace brx

namespace brx::connectors {

// How long one app may take to answer.
inline constexpr double kAskSeconds = 5;
// The most characters of one app's answer that are kept.
inline constexpr qsizetype kAnswerCharacters = 600;

// One app's answer to `query` put into its `tool`'s argument `parameter`:
// none when it did not come within kAskSeconds (the call is then aborted).
QCoro::Task<std::optional<MCPClient::ToolAnswer>> askConnectorTool(std::shared_ptr<MCPClient> client, QString tool,
                                                                   QString parameter, QString query, Clock& clock);

// What the added apps with a search say about `query`: one paragraph
// "From <name>: <answer>" per app that answered with text, in the apps'
// order. None for a query under 2 characters, before the user agreed to
// share data, or when no app said anything.
QCoro::Task<std::optional<QString>> askCustomConnectors(AppModel& model, QString query);

} // namespace brx::connectors

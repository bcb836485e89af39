#pragma once

// A client of one Model Context Protocol server (a built-in connector or one
// the user added). It serialises its own calls; the model awaits them.

#include "foundation/APIError.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <expected>
#include <optional>

namespace brx {

// How a client signs in to its server: the server's address, the service's
// name (in messages to the user) and the secret-store item that keeps the
// server's OAuth credentials.
struct MCPAuth {
    QString server;
    QString service;
    QString keychainItem;
};

// Still missing: the connection to the server over streamable HTTP with its
// OAuth sign-in, the tool list and the tool calls themselves; until then
// every tool call fails as not connected.
class MCPClient {
  public:
    // What one tool call gave: the text content of its result, whether the
    // server marked the result as an error, and its structured content.
    struct ToolResult {
        QString text;
        bool isError = false;
        std::optional<QJsonValue> structured;
    };
    using ToolAnswer = std::expected<ToolResult, RequestError>;

    explicit MCPClient(MCPAuth auth = {});
    virtual ~MCPClient();
    MCPClient(const MCPClient&) = delete;
    MCPClient& operator=(const MCPClient&) = delete;

    const MCPAuth& auth() const { return auth_; }

    // One "tools/call" of the tool `name` with its `arguments`.
    virtual QCoro::Task<ToolAnswer> callTool(QString name, QJsonObject arguments);

    // Asks the meeting-notes service's "query_granola_meetings" tool one
    // question: its usable answer, none for "NONE" or an empty answer. A
    // result the service marks as an error fails as a bad response
    // "Granola: " and the text (its first 160 characters and "…" when
    // longer); a call that does not complete passes its failure on.
    QCoro::Task<std::expected<std::optional<QString>, RequestError>> queryGranolaMeetings(QString question);

  private:
    MCPAuth auth_;
};

} // namespace brx

#pragma once

// The tool server that coding agents reach over the Model Context Protocol:
// JSON-RPC 2.0 in plain HTTP POST requests on the local server. It keeps no
// state between requests: each request brings the token it must carry and
// the tool operations on for its caller, and only those tools are listed and
// run.

#include "agents/AgentDraftRequest.h"
#include "agents/AgentReviewRequest.h"
#include "agents/HandoffRequest.h"
#include "platform/LocalListener.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

// A tool operation's answer: a text for the agent, and whether it is a
// refusal or a failure.
struct ToolReply {
    QString text;
    bool isError = false;
};

enum class MCPListKind { owed, waiting, all };

// What "get_list" (`today` false) or "get_today" (`today` true) asks for.
struct MCPListRequest {
    bool today = false;
    MCPListKind kind = MCPListKind::all;
    std::optional<QString> person;
};

// What "get_brief" asks for: the Prep prompt's tag, part of a meeting's
// title, or part of a person's name, address or company.
struct MCPBriefRequest {
    std::optional<QString> tag;
    std::optional<QString> meeting;
    std::optional<QString> person;
};

// A tool whose arguments a later area reads (the context tools, the label
// colour tools): its catalogue entry (the context tools' come together from
// `MCPToolHandlers::contextEntries`), and its call, which reads the
// arguments and answers a refusal as an error. Offered when it has a call.
struct MCPTool {
    std::function<QJsonObject()> entry;
    std::function<QCoro::Task<ToolReply>(QJsonValue arguments)> call;
    explicit operator bool() const { return bool(call); }
};

// The operations behind the tools; an empty one is a tool not offered.
struct MCPToolHandlers {
    // Takes a hand-off: the card its steps are on, or why not.
    std::function<QCoro::Task<HandoffOutcome>(HandoffRequest)> handOff;
    std::function<QCoro::Task<ToolReply>(MCPListRequest)> list;
    std::function<QCoro::Task<ToolReply>(QString line)> addToList;
    std::function<QCoro::Task<ToolReply>(agents::AgentDraftRequest)> proposeMessage;
    std::function<QCoro::Task<ToolReply>(agents::AgentReviewRequest)> requestReview;
    // Listed beside "get_list" and callable on the routes that hand off.
    std::function<QCoro::Task<ToolReply>(MCPBriefRequest)> brief;
    // search_context, get_context and read_item, and their catalogue
    // entries, in that order, for the ones whose flag is set (the server sets
    // a flag for each tool it holds).
    MCPTool search;
    MCPTool context;
    MCPTool read;
    std::function<std::vector<QJsonObject>(bool search, bool context, bool read)> contextEntries;
    // get_label_colors and set_label_colors.
    MCPTool labelColors;
    MCPTool setLabelColors;
    // While set, every call of a tool offered here is answered as an error
    // with this text, and nothing is called (the catalogue is listed as it
    // is): the saved files wait for their key.
    std::optional<QString> refusal;
};

// Answers one request: 405 for a method other than POST, 403 for a request
// with an "origin" header, 401 unless the "x-brenvix-token" header or the
// "token" query item is `token`; 400 with a JSON-RPC -32600 error for a
// batch, a "method" that is not a string, or an "MCP-Protocol-Version" it
// does not speak; then the JSON-RPC message ("initialize", "ping",
// "tools/list", "tools/call"). Every answer is "application/json".
QCoro::Task<HTTPResponse> answerMCPRequest(HTTPRequest request, QString token, MCPToolHandlers handlers);

// The names of the tools `handlers` offer, in the catalogue's order.
QStringList offeredToolNames(const MCPToolHandlers& handlers);

// The command lines that add the tool server to Claude Code and to Codex,
// for the user to copy: the hook port and the token in the address or
// header each agent takes.
QString claudeSetupCommand(quint16 port, const QString& token);
QString codexSetupCommand(quint16 port, const QString& token);

} // namespace brx

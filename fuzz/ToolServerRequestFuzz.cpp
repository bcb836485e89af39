// Feeds arbitrary requests to the tool server, with every tool offered: the
// first byte picks the method, the token's place and an origin, the rest is
// the body. Nothing may crash; every answer is "application/json" with one of
// the server's statuses, a 200 answer is one JSON-RPC object and a 400 one
// Invalid Request error.
#include "agents/ToolServer.h"
#include "context/ContextTools.h"

#include "FuzzCheck.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

namespace {

using namespace brx;

QCoro::Task<ToolReply> replied(QString text) { co_return ToolReply{std::move(text), false}; }

MCPToolHandlers everyTool() {
    MCPToolHandlers h;
    h.list = [](MCPListRequest) { return replied(QStringLiteral("list")); };
    h.addToList = [](QString line) { return replied(line); };
    h.proposeMessage = [](agents::AgentDraftRequest) { return replied(QStringLiteral("draft")); };
    h.requestReview = [](agents::AgentReviewRequest) { return replied(QStringLiteral("review")); };
    h.brief = [](MCPBriefRequest) { return replied(QStringLiteral("brief")); };
    h.handOff = [](HandoffRequest) -> QCoro::Task<HandoffOutcome> {
        co_return std::unexpected(HandoffProblem{QStringLiteral("no")});
    };
    context::offerContextTools(
        h, {[](context::ContextSearchRequest r) -> QCoro::Task<QString> {
                // The reader keeps the limit within its range.
                fuzz::check(r.limit >= 1 && r.limit <= 25);
                co_return r.query;
            },
            [](context::ContextSubject s) -> QCoro::Task<QString> { co_return s.name; },
            [](context::ItemRead r) -> QCoro::Task<QString> { co_return r.id; }});
    const MCPTool label{[] { return QJsonObject{{"name", "label"}}; },
                        [](QJsonValue) { return replied(QStringLiteral("labels")); }};
    h.labelColors = label;
    h.setLabelColors = label;
    return h;
}

QCoro::Task<> answer(HTTPRequest request, std::optional<HTTPResponse>& out) {
    out = co_await answerMCPRequest(std::move(request), QStringLiteral("T0KEN"), everyTool());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t pick = data[0];
    HTTPRequest request;
    request.method = (pick & 1) ? QStringLiteral("GET") : QStringLiteral("POST");
    request.path = QStringLiteral("/mcp/chat");
    if (pick & 2) request.headers.insert(QStringLiteral("x-brenvix-token"), QStringLiteral("T0KEN"));
    if (pick & 4) request.query.insert(QStringLiteral("token"), (pick & 8) ? QStringLiteral("T0KEN") : QString());
    if (pick & 16) request.headers.insert(QStringLiteral("origin"), QStringLiteral("null"));
    request.body = QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    std::optional<HTTPResponse> out;
    QCoro::Task<> running = answer(request, out);
    // Every handler answers at once, so the answer is there already.
    fuzz::check(out.has_value());
    fuzz::check(out->contentType == "application/json");
    switch (out->status) {
    case 405: fuzz::check(request.method != u"POST" && out->body.isEmpty()); break;
    case 403: fuzz::check(request.method == u"POST" && out->body.isEmpty()); break;
    case 401:
    case 202: fuzz::check(out->body.isEmpty()); break;
    case 400: {
        // A message the server cannot take: one JSON-RPC error, Invalid Request.
        const QJsonObject reply = QJsonDocument::fromJson(out->body).object();
        fuzz::check(request.method == u"POST" && reply.value("jsonrpc").toString() == u"2.0");
        fuzz::check(reply.value("error").toObject().value("code").toInt() == -32600 && !reply.contains("result"));
        break;
    }
    case 200: {
        const QJsonDocument reply = QJsonDocument::fromJson(out->body);
        fuzz::check(reply.isObject() && reply.object().value("jsonrpc").toString() == u"2.0");
        fuzz::check(reply.object().contains("result") != reply.object().contains("error"));
        break;
    }
    default: fuzz::check(false);
    }
    return 0;
}

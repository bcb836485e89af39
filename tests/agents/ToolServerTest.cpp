// The tool server's answers: its refusals, the JSON-RPC messages it knows
// and the tools it offers and runs from the operations it is given.
#include "agents/ToolServer.h"

#include "tests/support/Async.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace brx::toolserver {
namespace {

// Checks the tool server's replies by handing requests to answerMCPRequest and comparing status,
// JSON and, where it matters, the exact bytes. The tests follow a message inwards: first the
// refusals that depend on method, origin, token, protocol version and message shape, then the
// version agreed in initialize, then listing and calling tools. Recorded supplies handlers that
// note what they were given, so the last test can also check how arguments were read.
const QString kToken = QStringLiteral("T0KEN");

// Headers passed in replace the default ones whole, so a row that adds a header has to repeat the
// token, and an empty set means a request without any token.
HTTPRequest post(const QByteArray& body, QHash<QString, QString> headers = {{"x-brenvix-token", kToken}}) {
    HTTPRequest r;
    r.method = QStringLiteral("POST");
    r.path = QStringLiteral("/mcp/codex");
    r.headers = std::move(headers);
    r.body = body;
    return r;
}

QJsonObject object(const HTTPResponse& answer) { return QJsonDocument::fromJson(answer.body).object(); }

// Operations that note what they were asked.
struct Recorded {
    std::vector<MCPListRequest> lists;
    std::vector<QString> lines;
    // Makes a new set on each call, but the closures in it point back to this object, so what they
    // note adds up across calls. The object must outlive the sets and must not move while they are
    // in use.
    MCPToolHandlers handlers() {
        MCPToolHandlers h;
        // Serves get_list and get_today alike; the today field of the request tells them apart.
        h.list = [this](MCPListRequest r) -> QCoro::Task<ToolReply> {
            lists.push_back(r);
            co_return ToolReply{QStringLiteral("the list"), false};
        };
        h.addToList = [this](QString line) -> QCoro::Task<ToolReply> {
            lines.push_back(line);
            co_return ToolReply{QStringLiteral("Added."), false};
        };
        return h;
    }
};

// The rows also fix which check comes first, by sending requests that break more than one rule or
// that pair a fault with a good token. The handlers are empty, since none of these messages needs
// a tool.
TEST(ToolServer, RefusesBeforeItReadsTheMessage) {
    const QByteArray ping = R"({"jsonrpc":"2.0","id":1,"method":"ping"})";
    const QByteArray kInvalid = R"({"error":{"code":-32600,"message":"Invalid Request"},"id":null,"jsonrpc":"2.0"})";
    HTTPRequest get = post(ping);
    get.method = QStringLiteral("GET");
    // Without a token this request would earn a 401 if the token were checked first; the 405 shows
    // that the method is looked at before it.
    get.headers.clear();
    HTTPRequest queryToken = post(ping, {{"x-brenvix-token", QStringLiteral("wrong")}});
    // The header is wrong and the query is right, and the request is let in: either place may
    // carry the token, and a bad header does not spoil a good query.
    queryToken.query.insert(QStringLiteral("token"), kToken);
    struct Row {
        const char* what;
        HTTPRequest request;
        int status;
        QByteArray body;
    };
    // A message with no id gets 202 and an empty body even when its method is unusable, while one
    // with an id and no usable method gets 400 with that id repeated, such as 3 or 4. An id
    // together with a result counts as an answer and gets 202. A refused protocol version gives a
    // null id although the ping carried 1, and it applies to notifications too. Text that does not
    // parse is answered with status 200 and the error in the body.
    const Row rows[] = {
        {"GET, before any token check", get, 405, ""},
        {"an origin with the right token", post(ping, {{"x-brenvix-token", kToken}, {"origin", "null"}}), 403, ""},
        {"no token", post(ping, {}), 401, ""},
        {"a wrong header with the right query token", queryToken, 200, R"({"id":1,"jsonrpc":"2.0","result":{}})"},
        {"an empty object", post("{}"), 202, ""},
        {"a method that is not a string, without an id", post(R"({"jsonrpc":"2.0","method":7})"), 202, ""},
        {"an id but no method", post(R"({"jsonrpc":"2.0","id":3})"), 400,
         R"({"error":{"code":-32600,"message":"Invalid Request"},"id":3,"jsonrpc":"2.0"})"},
        {"a batch", post("[]"), 400, kInvalid},
        {"a batch of one ping", post(R"([{"jsonrpc":"2.0","id":1,"method":"ping"}])"), 400, kInvalid},
        {"a method that is not a string", post(R"({"jsonrpc":"2.0","id":4,"method":7})"), 400,
         R"({"error":{"code":-32600,"message":"Invalid Request"},"id":4,"jsonrpc":"2.0"})"},
        {"an answer to the server's own request", post(R"({"jsonrpc":"2.0","id":"s1","result":{}})"), 202, ""},
        {"no id: a notification", post(R"({"jsonrpc":"2.0","method":"notifications/initialized"})"), 202, ""},
        {"a version it speaks", post(ping, {{"x-brenvix-token", kToken}, {"mcp-protocol-version", "2025-03-26"}}),
         200, R"({"id":1,"jsonrpc":"2.0","result":{}})"},
        {"a version it does not speak",
         post(ping, {{"x-brenvix-token", kToken}, {"mcp-protocol-version", "2031-01-01"}}), 400,
         R"({"error":{"code":-32600,"message":"Unsupported protocol version: 2031-01-01"},"id":null,"jsonrpc":"2.0"})"},
        {"a notification in a version it does not speak",
         post(R"({"jsonrpc":"2.0","method":"notifications/initialized"})",
              {{"x-brenvix-token", kToken}, {"mcp-protocol-version", "1.0"}}),
         400, R"({"error":{"code":-32600,"message":"Unsupported protocol version: 1.0"},"id":null,"jsonrpc":"2.0"})"},
        {"no JSON", post("nope"), 200, R"({"error":{"code":-32700,"message":"Parse error"},"id":null,"jsonrpc":"2.0"})"},
        {"no body", post(""), 200, R"({"error":{"code":-32700,"message":"Parse error"},"id":null,"jsonrpc":"2.0"})"},
        {"an unknown method", post(R"({"id":"a","method":"resources/list"})"), 200,
         R"({"error":{"code":-32601,"message":"Method not found"},"id":"a","jsonrpc":"2.0"})"},
        {"ping", post(R"({"jsonrpc":"2.0","id":7,"method":"ping"})"), 200, R"({"id":7,"jsonrpc":"2.0","result":{}})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const HTTPResponse answer = test::finish(answerMCPRequest(row.request, kToken, {}));
        EXPECT_EQ(answer.status, row.status);
        EXPECT_EQ(answer.contentType, "application/json");
        // Compares bytes, which works because QJsonObject keeps its keys sorted: error, id,
        // jsonrpc, result. The expected texts have to be written in that order and without spaces.
        EXPECT_EQ(answer.body, row.body);
    }
}

// A version the server knows is returned as asked. An unknown one, a number or null params all
// lead to 2025-06-18 and not to an error, so the client learns what it can use instead.
TEST(ToolServer, InitializeAgreesOnAKnownVersion) {
    struct Row {
        QByteArray params;
        const char* version;
    };
    for (const Row& row : {Row{R"({"protocolVersion":"2025-03-26"})", "2025-03-26"},
                           Row{R"({"protocolVersion":"2024-11-05"})", "2024-11-05"},
                           Row{R"({"protocolVersion":"1999-01-01"})", "2025-06-18"},
                           Row{R"({"protocolVersion":7})", "2025-06-18"}, Row{"null", "2025-06-18"}}) {
        const HTTPResponse answer = test::finish(answerMCPRequest(
            post(R"({"id":1,"method":"initialize","params":)" + row.params + "}"), kToken, {}));
        const QJsonObject result = object(answer).value("result").toObject();
        EXPECT_EQ(result.value("protocolVersion").toString(), QLatin1StringView(row.version)) << row.params.data();
        EXPECT_EQ(result.value("serverInfo").toObject().value("name").toString(), u"brenvix");
        // The default of true makes a missing field fail: listChanged has to be present and false.
        EXPECT_FALSE(result.value("capabilities").toObject().value("tools").toObject().value("listChanged").toBool(true));
    }
}

TEST(ToolServer, ListsAndRunsOnlyTheToolsItIsGiven) {
    const QByteArray list = R"({"id":2,"method":"tools/list"})";
    const auto names = [](const HTTPResponse& answer) {
        QStringList out;
        for (const QJsonValue& tool : object(answer).value("result").toObject().value("tools").toArray())
            out << tool.toObject().value("name").toString();
        return out;
    };
    // With no handlers the server still answers tools/list, with an empty list.
    EXPECT_EQ(names(test::finish(answerMCPRequest(post(list), kToken, {}))), QStringList());
    Recorded recorded;
    const HTTPResponse listed = test::finish(answerMCPRequest(post(list), kToken, recorded.handlers()));
    // Two handlers make three tools, because the list handler brings both get_list and get_today.
    // The indexes used below, 0 for add_to_list and 2 for get_today, rest on this order.
    EXPECT_EQ(names(listed), (QStringList{"add_to_list", "get_list", "get_today"}));
    const QJsonArray tools = object(listed).value("result").toObject().value("tools").toArray();
    const QJsonObject today = tools.at(2).toObject();
    EXPECT_TRUE(today.value("annotations").toObject().value("readOnlyHint").toBool());
    EXPECT_FALSE(tools.at(0).toObject().contains("annotations"));
    EXPECT_TRUE(today.value("inputSchema").toObject().value("properties").toObject().isEmpty());
    // A tool without arguments leaves the required key out altogether, rather than sending it as
    // an empty array.
    EXPECT_FALSE(today.value("inputSchema").toObject().contains("required"));

    struct Row {
        const char* what;
        QByteArray params;
        QByteArray answer;
    };
    // Two kinds of failure appear here. An offered tool with a bad argument, such as the number 7
    // for a line, gives a result with isError true; a tool that is not offered, or no name at all,
    // gives a JSON-RPC error with code -32602. The order of the rows matters, since the checks
    // after the loop read the noted requests by position.
    const Row rows[] = {
        {"get_list with a capitalised kind lists all", R"({"name":"get_list","arguments":{"kind":"Owed"}})",
         R"({"id":3,"jsonrpc":"2.0","result":{"content":[{"text":"the list","type":"text"}],"isError":false}})"},
        {"get_list for a person", R"({"name":"get_list","arguments":{"kind":"waiting","person":" Wenna"}})",
         R"({"id":3,"jsonrpc":"2.0","result":{"content":[{"text":"the list","type":"text"}],"isError":false}})"},
        {"get_list for blanks", R"({"name":"get_list","arguments":{"person":"  "}})",
         R"({"id":3,"jsonrpc":"2.0","result":{"content":[{"text":"the list","type":"text"}],"isError":false}})"},
        {"get_today", R"({"name":"get_today","arguments":{"kind":"owed"}})",
         R"({"id":3,"jsonrpc":"2.0","result":{"content":[{"text":"the list","type":"text"}],"isError":false}})"},
        {"add_to_list", R"({"name":"add_to_list","arguments":{"line":"call Ann"}})",
         R"({"id":3,"jsonrpc":"2.0","result":{"content":[{"text":"Added.","type":"text"}],"isError":false}})"},
        {"add_to_list without a line", R"({"name":"add_to_list","arguments":{"line":7}})",
         R"({"id":3,"jsonrpc":"2.0","result":{"content":[{"text":"Send the line to add.","type":"text"}],"isError":true}})"},
        {"a tool not offered", R"({"name":"hand_off","arguments":{}})",
         R"({"error":{"code":-32602,"message":"Unknown tool. Brenvix has add_to_list, get_list, and get_today."},"id":3,"jsonrpc":"2.0"})"},
        {"no name", R"({"arguments":{}})",
         R"({"error":{"code":-32602,"message":"Unknown tool. Brenvix has add_to_list, get_list, and get_today."},"id":3,"jsonrpc":"2.0"})"},
    };
    for (const Row& row : rows) {
        // The temporary handlers live to the end of this whole statement, so they are still there
        // while test::finish waits for the coroutines that use their captures.
        const HTTPResponse answer = test::finish(answerMCPRequest(
            post(R"({"id":3,"method":"tools/call","params":)" + row.params + "}"), kToken, recorded.handlers()));
        EXPECT_EQ(answer.body, row.answer) << row.what;
    }
    // Three get_list rows and one get_today row reached the handler, in that order. A new row that
    // calls either tool shifts these positions.
    ASSERT_EQ(recorded.lists.size(), 4u);
    // Kinds are matched by exact case: "Owed" is not recognised and falls back to the full list
    // instead of being refused.
    EXPECT_EQ(recorded.lists[0].kind, MCPListKind::all);
    EXPECT_EQ(recorded.lists[1].kind, MCPListKind::waiting);
    // The leading space is passed on as sent, while a person of nothing but blanks, in the next
    // check, counts as none given.
    EXPECT_EQ(recorded.lists[1].person, u" Wenna");
    EXPECT_EQ(recorded.lists[2].person, std::nullopt);
    EXPECT_TRUE(recorded.lists[3].today);
    // Holds one line although two rows call add_to_list: the one with a number for its line was
    // refused before the handler ran.
    EXPECT_EQ(recorded.lines, std::vector<QString>{QStringLiteral("call Ann")});

    // With no tool at all the answer says so.
    const HTTPResponse none = test::finish(
        answerMCPRequest(post(R"({"id":3,"method":"tools/call","params":{"name":"get_list"}})"), kToken, {}));
    EXPECT_EQ(object(none).value("error").toObject().value("message").toString(),
              u"Unknown tool. Brenvix has no tools here.");
}

} // namespace
} // namespace brx::toolserver

/*
 * Checks an incremental reader that picks the JSON-RPC answer to one request id out of an HTTP
 * body, either an event stream or plain JSON. A helper feeds each body in pieces of several sizes,
 * so that piece borders fall in different places. The other tests look at when add says that
 * reading can stop, at the size cap, and at how stream text is split into payloads.
 */
#include "connectors/MCPAnswer.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace brx::mcpanswer_test {

namespace {

// Stops feeding once add returns true, then calls finish, which lets a last event without its
// empty line count. Qt's JSON objects keep their keys sorted, so the expected texts list theirs in
// alphabetical order.
std::optional<QByteArray> readAnswer(const QByteArray& body, bool events, qsizetype pieceSize) {
    MCPAnswerReader reader(7, events);
    for (qsizetype at = 0; at < body.size(); at += pieceSize)
        if (reader.add(QByteArrayView(body).sliced(at, std::min(pieceSize, body.size() - at))))
            break;
    reader.finish();
    if (!reader.answer())
        return std::nullopt;
    return QJsonDocument(*reader.answer()).toJson(QJsonDocument::Compact);
}

} // namespace

// The answer to our id is found in every shape an MCP server sends, whether
// the bytes come whole or one at a time.
TEST(MCPAnswer, FindsTheAnswerToOurId) {
    struct Case {
        const char* what;
        QByteArray body;
        bool events;
        std::optional<QByteArray> answer;
    };
    const Case cases[] = {
        {"a notification, then our answer",
         "event: message\ndata: {\"jsonrpc\":\"2.0\",\"method\":\"notifications/progress\"}\n\n"
         "data: {\"jsonrpc\":\"2.0\",\"id\":7,\"result\":{\"a\":1}}\n\n",
         true, R"({"id":7,"jsonrpc":"2.0","result":{"a":1}})"},
        {"only notifications", "data: {\"method\":\"x\"}\n\ndata: {\"method\":\"y\"}\n\n", true, std::nullopt},
        {"spaces around a data value, CRLF lines",
         "data:    {\"id\":7,\"result\":{}}   \r\n\r\n", true, R"({"id":7,"result":{}})"},
        {"two data lines of one event", "data: {\"id\":7,\ndata: \"result\":2}\n\n", true, R"({"id":7,"result":2})"},
        {"a last event without its empty line", ": comment\nid: 4\ndata: {\"id\":7,\"error\":{}}", true,
         R"({"error":{},"id":7})"},
        {"another id, a text id, then ours",
         "data: {\"id\":6,\"result\":1}\n\ndata: {\"id\":\"7\",\"result\":1}\n\ndata: not json\n\n"
         "data: {\"id\":7,\"result\":3}\n\n",
         true, R"({"id":7,"result":3})"},
        {"our id without result or error", "data: {\"id\":7}\n\n", true, std::nullopt},
        {"a JSON batch", R"([{"method":"n"},{"id":6,"result":0},{"id":7,"result":"x"}])", false,
         R"({"id":7,"result":"x"})"},
        {"one JSON message with braces in a string", R"({"id":7,"result":"}{]["})", false,
         R"({"id":7,"result":"}{]["})"},
    };
    // One byte at a time splits each CRLF and each token, while 1 << 20 is larger than the bodies
    // here and gives them whole.
    for (const Case& c : cases)
        for (const qsizetype pieceSize : {qsizetype(1), qsizetype(5), qsizetype(1 << 20)}) {
            SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(pieceSize));
            EXPECT_EQ(readAnswer(c.body, c.events, pieceSize), c.answer);
        }
}

TEST(MCPAnswer, StopsAtTheAnswerAndAtTheCap) {
    // Reading ends at the answer: what follows is never needed.
    MCPAnswerReader reader(1, true);
    EXPECT_TRUE(reader.add("data: {\"id\":1,\"result\":{}}\n\n: keep-alive\n"));
    ASSERT_TRUE(reader.answer());

    // A JSON body ends with its value.
    MCPAnswerReader json(1, false);
    EXPECT_FALSE(json.add(R"({"id":1,)"));
    EXPECT_TRUE(json.add(R"("result":5}   trailing)"));
    json.finish();
    EXPECT_TRUE(json.answer());
    EXPECT_TRUE(json.parseError().isEmpty());

    // Past the cap nothing more is read.
    MCPAnswerReader capped(1, true, 10);
    EXPECT_FALSE(capped.add("data: "));
    // The first 6 bytes stay under the cap of 10; these 22 take the total to 28, so add asks to
    // stop and the answer they hold is not taken.
    EXPECT_TRUE(capped.add("{\"id\":1,\"result\":{}}\n\n"));
    EXPECT_TRUE(capped.overCap());
    EXPECT_FALSE(capped.answer());

    // A plain body that is not JSON tells why.
    MCPAnswerReader broken(1, false);
    broken.add("not json");
    broken.finish();
    EXPECT_FALSE(broken.parseError().isEmpty());
}

TEST(MCPAnswer, EventStreamPayloads) {
    // The two data lines join with a newline; the tab before b stays and the space after it goes.
    // An event without a data line gives no payload.
    EXPECT_EQ(MCPAnswerReader::eventStreamData("data: a\r\ndata:\tb \r\n\r\nevent: x\n\ndata:c"),
              (QStringList{QStringLiteral("a\n\tb"), QStringLiteral("c")}));
    // An empty data line still counts as one payload, an empty string.
    EXPECT_EQ(MCPAnswerReader::eventStreamData("   \ndata:\n\n"), QStringList{QString()});
}

} // namespace brx::mcpanswer_test

// Reading the agents' output into chat events: golden lines of each tool,
// and an answer document arriving in many short lines read in one pass.

#include "chat/AgentStream.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace brx::chat_agent_stream_test {

using namespace brx::chat;
using E = ChatEvent;
using F = ChatFailure;

// One line of an agent's output and the full list of events it must yield, in order. An empty list
// means the line is passed over silently.
struct LineRow {
    const char* what;
    const char* line;
    std::vector<ChatEvent> events;
};

// GoogleTest finds this by argument-dependent lookup and uses it in messages; otherwise it would
// print the row in a form that is hard to read.
void PrintTo(const LineRow& row, std::ostream* os) { *os << row.what; }

class ClaudeLines : public testing::TestWithParam<LineRow> {};
// Each row gets a fresh parser, so no row depends on a session or tool call seen in another.
TEST_P(ClaudeLines, Yield) {
    ClaudeStreamParser parser;
    EXPECT_EQ(parser.parse(QString::fromUtf8(GetParam().line)), GetParam().events) << GetParam().what;
}

// Failures name their agent, so the expected ones need it. The failing rows below show where the
// detail comes from: `is_error` outweighs a success subtype and its result text is matched against
// known causes, a bare subtype serves as its own detail, and an empty `errors` list ends in "no
// answer".
const ChatAgent kClaude = ChatAgent::claudeCode;

INSTANTIATE_TEST_SUITE_P(
    Golden, ClaudeLines,
    testing::Values(
        LineRow{"init", R"({"type":"system","subtype":"init","session_id":"s1","mcp_servers":[{"name":"brenvix","status":"connected"}]})",
                {E::sessionStarted("s1")}},
        LineRow{"init, server needs sign-in, no id",
                R"({"type":"system","subtype":"init","session_id":"","mcp_servers":[{"name":"other","status":"failed"},{"name":"brenvix","status":"needs-auth"}]})",
                {E::failed(F::brenvixUnreachable(kClaude))}},
        LineRow{"other system line", R"({"type":"system","subtype":"hook","session_id":"s1"})", {}},
        LineRow{"sub-agent", R"({"type":"assistant","parent_tool_use_id":"t0","message":{"content":[{"type":"text","text":"x"}]}})", {}},
        LineRow{"parent null", R"({"type":"assistant","parent_tool_use_id":null,"message":{"content":[{"type":"text","text":"x"}]}})",
                {E::assistantText("x")}},
        LineRow{"delta", R"({"type":"stream_event","event":{"type":"content_block_delta","delta":{"type":"text_delta","text":" Hi"}}})",
                {E::textDelta(" Hi")}},
        LineRow{"empty delta", R"({"type":"stream_event","event":{"type":"content_block_delta","delta":{"type":"text_delta","text":""}}})", {}},
        LineRow{"texts around a tool",
                R"({"type":"assistant","message":{"content":[{"type":"text","text":"A"},{"type":"text","text":"B"},)"
                R"({"type":"tool_use","id":"t1","name":"mcp__brenvix__search_context","input":{"query":"  ","zeta":"z","alpha":" Dana\nLee "}},)"
                R"({"type":"text","text":"C"}]}})",
                {E::assistantText("AB"), E::toolStarted("t1", "search_context", "Dana Lee"), E::assistantText("C")}},
        LineRow{"synthetic", R"({"type":"assistant","message":{"model":"<synthetic>","content":[{"type":"text","text":"x"}]}})", {}},
        LineRow{"tool results",
                R"({"type":"user","message":{"content":[{"type":"tool_result","tool_use_id":"t1"},{"type":"tool_result","tool_use_id":"t2","is_error":true}]}})",
                {E::toolFinished("t1", true), E::toolFinished("t2", false)}},
        LineRow{"result",
                R"({"type":"result","subtype":"success","usage":{"input_tokens":12.7,"output_tokens":1e300},"total_cost_usd":0.25,)"
                R"("permission_denials":[{"tool_name":"mcp__brenvix__read_item"},{"x":1},{"tool_name":"Bash"}]})",
                {E::turnFinished({12, std::nullopt, 0.25, {"read_item", "Bash"}})}},
        LineRow{"error flagged on success", R"({"type":"result","subtype":"success","is_error":true,"result":"Invalid API key"})",
                {E::failed(F::notSignedIn(kClaude))}},
        LineRow{"subtype as detail", R"({"type":"result","subtype":"error_max_turns"})",
                {E::failed(F::agentError(kClaude, "error_max_turns"))}},
        LineRow{"empty errors", R"({"type":"result","subtype":"error_during_execution","errors":[]})",
                {E::failed(F::agentError(kClaude, "no answer"))}},
        LineRow{"not an object", R"(["type"])", {}},
        LineRow{"broken", R"({"type":"assistant")", {}}),
    [](const auto& info) { return "line" + std::to_string(info.index); });

TEST(CodexLines, ToolCallsStartOnceAndErrorsByKind) {
    // One parser reads all the lines below, in this order, since it remembers which tool calls
    // have started. Moving a line changes what the later ones yield.
    CodexStreamParser parser;
    const auto p = [&](const char* line) { return parser.parse(QString::fromUtf8(line)); };
    EXPECT_EQ(p(R"({"type":"thread.started","thread_id":"th1"})"), std::vector{E::sessionStarted("th1")});
    // No start was seen for c1, so the completion supplies it first: a finish never comes without
    // its start. A null `error` counts as success.
    EXPECT_EQ(p(R"({"type":"item.completed","item":{"type":"mcp_tool_call","id":"c1","tool":"get_list","error":null}})"),
              (std::vector{E::toolStarted("c1", "get_list", ""), E::toolFinished("c1", true)}));
    // c1 is known by now, so only the finish comes, and here `status` alone marks the failure.
    EXPECT_EQ(p(R"({"type":"item.completed","item":{"type":"mcp_tool_call","id":"c1","status":"failed"}})"),
              std::vector{E::toolFinished("c1", false)});
    EXPECT_EQ(p(R"({"type":"item.started","item":{"type":"mcp_tool_call","id":"c2","tool":"mcp__brenvix__read_item","arguments":{"id":"gmail:1"}}})"),
              std::vector{E::toolStarted("c2", "read_item", "gmail:1")});
    // A repeated start of c2 yields nothing, so a call is not shown twice.
    EXPECT_EQ(p(R"({"type":"item.started","item":{"type":"mcp_tool_call","id":"c2"}})"), std::vector<E>{});
    // An `error` that is present counts as a failure even when it is empty; only its absence or
    // null does not.
    EXPECT_EQ(p(R"({"type":"item.completed","item":{"type":"mcp_tool_call","id":"c2","error":""}})"),
              std::vector{E::toolFinished("c2", false)});
    EXPECT_EQ(p(R"({"type":"item.completed","item":{"type":"agent_message","text":""}})"), std::vector{E::assistantText("")});
    // An error item may be a mere warning, so it ends the turn only when its text matches a known
    // cause, such as the usage limit in the next line.
    EXPECT_EQ(p(R"({"type":"item.completed","item":{"type":"error","message":"odd warning"}})"), std::vector<E>{});
    EXPECT_EQ(p(R"({"type":"item.completed","item":{"type":"error","message":"You've hit your usage limit"}})"),
              std::vector{E::failed(F::usageLimit(ChatAgent::codex))});
    // A top-level error is a failure whatever its text, as "stream broke" shows, except for the
    // notices of a reconnection still being tried.
    EXPECT_EQ(p(R"({"type":"error","message":"Reconnecting... 1/5"})"), std::vector<E>{});
    EXPECT_EQ(p(R"({"type":"error","message":"stream broke"})"),
              std::vector{E::failed(F::agentError(ChatAgent::codex, "stream broke"))});
    EXPECT_EQ(p(R"({"type":"turn.failed","error":{"message":"mcp server brenvix failed"}})"),
              std::vector{E::failed(F::brenvixUnreachable(ChatAgent::codex))});
    // "7" is a string and not a number, so the output count stays empty instead of being
    // converted.
    EXPECT_EQ(p(R"({"type":"turn.completed","usage":{"input_tokens":5,"output_tokens":"7"}})"),
              std::vector{E::turnFinished({5, std::nullopt, std::nullopt, {}})});
}

TEST(SnapshotLines, DocumentOverManyLinesAndEachAgentsShape) {
    struct Row {
        ChatAgent agent;
        QString document;
        std::vector<ChatEvent> events;
    };
    const ChatAgent g = ChatAgent::grok;
    const ChatAgent a = ChatAgent::antigravity;
    // In the first row braces and an escaped quote stand inside a string; counting them would end
    // the document too early or too late. Its text keeps its outer blanks, whereas a text of
    // blanks alone counts as no answer.
    for (const Row& row : {
             Row{g, R"({"text":" Hi {there} \"}\" ","stopReason":"end"})", {E::assistantText(R"( Hi {there} "}" )"), E::turnFinished({})}},
             Row{g, R"({"type":"error","message":"grok login needed"})", {E::failed(F::notSignedIn(g))}},
             Row{g, R"({"text":"  ","stopReason":"max_turn_requests"})",
                 {E::failed(F::agentError(g, "it tried to use a tool, and a chat here has none"))}},
             Row{g, R"({})", {E::failed(F::agentError(g, "no answer"))}},
             Row{a, R"({"status":"SUCCESS","response":"Yes."})", {E::assistantText("Yes."), E::turnFinished({})}},
             Row{a, R"({"status":"CANCELLED"})", {E::failed(F::agentError(a, "cancelled"))}},
             Row{a, R"({"status":"SUCCESS","response":""})", {E::failed(F::agentError(a, "no answer"))}},
             Row{a, R"({"error":"Rate limit","status":"FAILED"})", {E::failed(F::usageLimit(a))}},
         }) {
        SnapshotChatParser parser(row.agent);
        // Text before the opening brace is noise from the tool and must neither yield an event nor
        // become part of the document.
        EXPECT_TRUE(parser.parse("Loading model…").empty());
        // Printed over several lines: nothing until the last.
        const QString& doc = row.document;
        // Printing the document again with indentation spreads it over lines. Even the empty
        // object becomes two, "{" and "}", so each row has at least one line that must yield
        // nothing.
        const QStringList lines =
            QString::fromUtf8(QJsonDocument::fromJson(doc.toUtf8()).toJson(QJsonDocument::Indented)).trimmed().split('\n');
        ASSERT_GE(lines.size(), 2);
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            EXPECT_TRUE(parser.parse(lines[i]).empty()) << doc.toStdString() << " at " << i;
        EXPECT_EQ(parser.parse(lines.last()), row.events) << doc.toStdString();
        // The same parser again, now with the whole document on one line: finishing the first must
        // have cleared all that was gathered.
        EXPECT_EQ(parser.parse(doc), row.events) << "a second document is read afresh";
    }
}

TEST(SnapshotLines, TwoMegabytesInShortLinesInOnePassAndTooLongFails) {
    SnapshotChatParser parser(ChatAgent::grok);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(parser.parse(R"({"text":")").empty());
    // 79 letters and a brace, 81 bytes with the line feed. The brace lies inside the open string,
    // so it must not deepen the nesting, or the closing line below would not end the document.
    const QString line = QString(79, u'x') + u'{';
    qsizetype bytes = 10;
    // Starts at 10 for the 9 characters of the opening line and its line feed. After 24679 lines
    // it stands at 1999009, about two megabytes, which still has to be read.
    while (bytes < 1'999'000) {
        ASSERT_TRUE(parser.parse(line).empty());
        bytes += 81;
    }
    const std::vector<ChatEvent> events = parser.parse(R"("})");
    // Scanning the whole text again at each of some 24700 lines would go over about 25 thousand
    // million characters. The bound in milliseconds holds only if each line is scanned once.
    EXPECT_LT(clock.elapsed(), 100);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, E::Kind::assistantText);

    std::vector<ChatEvent> last;
    parser.parse("{");
    // Here the braces stand outside any string, so each line nests deeper and the document cannot
    // close. Only the length can end it: 30000 lines of 81 bytes are 2430000, which is enough to
    // pass the limit.
    for (int i = 0; i < 30000 && last.empty(); ++i)
        last = parser.parse(line);
    EXPECT_EQ(last, std::vector{E::failed(F::agentError(ChatAgent::grok, "the answer was too long to read"))});
    EXPECT_EQ(parser.parse(R"({"text":"ok"})").size(), 2u); // empty again
}

TEST(AgentStreamTexts, NamesSummariesAndOneLine) {
    struct NameRow {
        const char* name;
        const char* shown;
    };
    // The prefix is cut only when a tool name follows the server name, so "mcp__srv" and
    // "mcp__srv__" stay whole. Only the first server part goes: "mcp__a__b__c" keeps "b__c".
    for (const NameRow& row : {NameRow{"mcp__brenvix__search_context", "search_context"}, NameRow{"mcp__srv", "mcp__srv"},
                               NameRow{"mcp__srv__", "mcp__srv__"}, NameRow{"Bash", "Bash"}, NameRow{"mcp__a__b__c", "b__c"}})
        EXPECT_EQ(shortToolName(row.name), row.shown) << row.name;
    EXPECT_EQ(oneLine(QString(80, u'a')), QString(80, u'a'));
    // The limit counts the kept text without the ellipsis: 80 characters stay as they are, while
    // 81 become 80 and the sign.
    EXPECT_EQ(oneLine(QString(81, u'a')), QString(80, u'a') + QChar(0x2026));
    EXPECT_EQ(oneLine(QString::fromUtf8("  a\u200B b \n\t c ")), "a b c");
    EXPECT_EQ(toolInputSummary(std::nullopt), "");
    EXPECT_EQ(toolInputSummary(QJsonValue(3)), "");
    // `query` wins although `person` comes first by name. In the next line neither a number nor a
    // blank string will do, so the summary is empty.
    EXPECT_EQ(toolInputSummary(QJsonObject{{"person", " Dana "}, {"query", "q"}}), "q");
    EXPECT_EQ(toolInputSummary(QJsonObject{{"limit", 5}, {"b", " "}}), "");
}

TEST(AgentStreamTexts, LinesOverTheLimitEndTheTurn) {
    ClaudeStreamParser parser;
    // The letters alone reach the longest allowed length and the JSON around them takes the line
    // past it. The line is well-formed and would otherwise be passed over, so the failure comes
    // from its length.
    const QString huge = R"({"type":"stream_event","x":")" + QString(kLongestAgentLine, u'x') + R"("})";
    EXPECT_EQ(parser.parse(huge),
              std::vector{E::failed(F::agentError(ChatAgent::claudeCode, "the answer was too long to read"))});
}

} // namespace brx::chat_agent_stream_test

// The agents' argument lists, their tool-server settings and the one prompt
// text of the agents that answer from a snapshot.

#include "chat/ChatCommandLines.h"

#include <gtest/gtest.h>

namespace brx::chat_command_lines_test {

using namespace brx::chat;

// Builds the turn the tests share; without a resume id it starts a new conversation. The prompt
// begins with a dash on purpose, to show that it is passed as text and not read as an option. The
// agent stays claudeCode even for the Codex tests, because those call their argument builder
// directly.
ChatTurn turnWith(std::optional<QString> resume, QStringList tools = {"search_context", "read_item"}) {
    ChatTurn turn;
    turn.agent = ChatAgent::claudeCode;
    turn.executable = "/usr/local/bin/claude";
    turn.prompt = "-what is due?";
    turn.resume = std::move(resume);
    turn.turnID = "T1";
    turn.systemPrompt = "Be brief.";
    turn.tools = std::move(tools);
    turn.port = 47321;
    turn.token = "secret-token";
    turn.folder = "/d/Chat";
    return turn;
}

// Compared as exact text, so key order and spacing matter. The token appears only as a
// ${BRENVIX_TOKEN} reference, while the port is the 47321 set in turnWith.
const QString kMcpConfig = R"({"mcpServers":{"brenvix":{"headers":{"x-brenvix-token":"${BRENVIX_TOKEN}"},)"
                           R"("type":"http","url":"http://127.0.0.1:47321/mcp/chat"}}})";

// The part that new and resumed turns have in common. The empty strings are arguments in their own
// right, and leaving one out would make the option before it take the next option as its value.
// The closing "--" ends the options, so "-what is due?" stays a prompt.
QStringList claudeTail(const QString& allowed) {
    return {"--setting-sources", "", "--settings", R"({"disableAllHooks":true,"autoMemoryEnabled":false})",
            "--disable-slash-commands", "--strict-mcp-config", "--mcp-config", kMcpConfig, "--tools", "",
            "--allowedTools", allowed, "--system-prompt", "Be brief.", "--output-format", "stream-json", "--verbose",
            "--include-partial-messages", "--", "-what is due?"};
}

TEST(ChatCommandLines, ClaudeNewResumedAndWithoutTools) {
    // Tool names get the server's prefix and are joined by commas into a single argument.
    const QString allowed = "mcp__brenvix__search_context,mcp__brenvix__read_item";
    EXPECT_EQ(claudeArguments(turnWith(std::nullopt)), QStringList({"-p", "--session-id", "T1"}) + claudeTail(allowed));
    EXPECT_EQ(claudeArguments(turnWith("S-1.a_b")), QStringList({"-p", "--resume", "S-1.a_b"}) + claudeTail(allowed));
    // Without tools the option stays and its value is empty; it is not dropped.
    EXPECT_EQ(claudeArguments(turnWith(std::nullopt, {})), QStringList({"-p", "--session-id", "T1"}) + claudeTail(""));
}

// Ends on a bare "-c" because its value, the enabled tools, differs between callers and is
// appended by them. The header setting maps to the name of an environment variable, not to the
// token.
QStringList codexMiddle() {
    return {"-c", R"(approval_policy="never")", "-c", R"(web_search="disabled")", "--disable", "hooks", "--disable",
            "shell_tool", "--disable", "unified_exec", "--disable", "multi_agent", "--disable", "memories",
            "--disable", "plugins", "--disable", "apps", "--disable", "sleep_tool", "-c", "project_doc_max_bytes=0",
            "-c", "skills.include_instructions=false", "-c", "skills.bundled.enabled=false", "-c",
            R"(model_instructions_file="/d/Chat/instructions-T1.md")", "-c",
            R"(mcp_servers.brenvix.url="http://127.0.0.1:47321/mcp/chat")", "-c",
            R"(mcp_servers.brenvix.env_http_headers={"x-brenvix-token"="BRENVIX_TOKEN"})", "-c",
            R"(mcp_servers.brenvix.default_tools_approval_mode="approve")", "-c"};
}

TEST(ChatCommandLines, CodexNewAndResumed) {
    const QString file = "/d/Chat/instructions-T1.md";
    const QString enabled = R"(mcp_servers.brenvix.enabled_tools=["search_context","read_item"])";
    EXPECT_EQ(codexArguments(turnWith(std::nullopt), file),
              QStringList({"exec", "--json", "--skip-git-repo-check", "--ignore-user-config", "-C", "/d/Chat", "-s",
                           "read-only"}) +
                  (codexMiddle() + QStringList{enabled, "--", "-what is due?"}));
    // A resumed turn gets its sandbox as a "-c" setting instead of "-s" and carries no "-C"
    // folder. The session id follows "--", directly before the prompt, so their order matters.
    EXPECT_EQ(codexArguments(turnWith("019a-thread"), file),
              QStringList({"exec", "resume", "--json", "--skip-git-repo-check", "--ignore-user-config", "-c",
                           R"(sandbox_mode="read-only")"}) +
                  (codexMiddle() + QStringList{enabled, "--", "019a-thread", "-what is due?"}));
    const QStringList none = codexArguments(turnWith(std::nullopt, {}), file);
    // The last three arguments are this setting, "--" and the prompt. An empty tool list is
    // written out as [], not left unset.
    EXPECT_EQ(none.at(none.size() - 3), "mcp_servers.brenvix.enabled_tools=[]");
}

TEST(ChatCommandLines, SessionIdsFromTheAgentAreReusedOnlyWhenPlain) {
    struct Row {
        QString id;
        bool reused;
    };
    // An id may have 1 to 128 characters, with 129 being the first refused length. Letters,
    // digits, dots, underscores and dashes pass, but a leading dash would read as an option. The
    // "a\n" row guards against a pattern whose end anchor tolerates a final line break.
    for (const Row& row : {Row{"a", true}, Row{"019a.b_c-d", true}, Row{QString(128, u'x'), true},
                           Row{QString(129, u'x'), false}, Row{"", false}, Row{"-rf", false},
                           Row{"--dangerously-skip-permissions", false}, Row{"a b", false}, Row{"a;b", false},
                           Row{"a\n", false}, Row{QString::fromUtf8("é"), false}}) {
        EXPECT_EQ(isReusableSessionID(row.id), row.reused) << row.id.toStdString();
        const QStringList claude = claudeArguments(turnWith(row.id));
        // A refused id is no error: the turn starts a new conversation under its own id, T1.
        // Position 0, skipped here, is "-p".
        EXPECT_EQ(claude.mid(1, 2), row.reused ? QStringList({"--resume", row.id}) : QStringList({"--session-id", "T1"}));
        const QStringList codex = codexArguments(turnWith(row.id), "/i.md");
        // Compares whole arguments, so the id "a" is not found inside a longer one, and for the
        // empty id this also shows that no argument is empty.
        EXPECT_EQ(codex.contains(row.id), row.reused) << row.id.toStdString();
        EXPECT_EQ(codex.at(1) == "resume", row.reused);
    }
}

TEST(ChatCommandLines, TheTokenNeverStandsInAnArgument) {
    // Command lines can usually be read by other processes on the machine, so the token has to
    // travel another way. Both the new and the resumed form are covered, one through Claude and
    // one through Codex.
    for (const QString& arg : claudeArguments(turnWith(std::nullopt)) + codexArguments(turnWith("S"), "/i.md") +
                                  grokArguments("/p.md") + antigravityArguments())
        EXPECT_FALSE(arg.contains("secret-token")) << arg.toStdString();
}

TEST(ChatCommandLines, QuotedStrings) {
    struct Row {
        QString text;
        QString quoted;
    };
    for (const Row& row : {Row{R"(/a "b"\c)", R"("/a \"b\"\\c")"}, Row{QString("x") + QChar(1) + "y", R"("x\u0001y")"},
                           Row{QString(QChar(0x7f)) + QChar(0x1f), R"("\u007F\u001F")"},
                           Row{"t\tn\nr\r", R"("t\tn\nr\r")"}, Row{QString::fromUtf8("Zoë 日本 🎉"), QString::fromUtf8("\"Zoë 日本 🎉\"")},
                           Row{"", R"("")"}})
        EXPECT_EQ(quotedString(row.text), row.quoted) << row.text.toStdString();
}

TEST(ChatCommandLines, GrokAndAntigravity) {
    const QStringList grok = grokArguments("/d/Chat/turn-T1/prompt.md");
    // Has to stop the test on a mismatch, since the fixed positions read below would otherwise run
    // past the end of the list.
    ASSERT_EQ(grok.size(), 34);
    EXPECT_EQ(grok.mid(0, 12), QStringList({"--output-format", "json", "--no-subagents", "--no-plan",
                                            "--disable-web-search", "--permission-mode", "dontAsk", "--max-turns", "1",
                                            "--tools", "todo_write", "--disallowed-tools"}));
    const QStringList disallowed = grok.at(12).split(',');
    EXPECT_EQ(disallowed.size(), 32);
    // The one name given to --tools is refused here as well, so the two lists together leave it
    // unusable.
    EXPECT_EQ(disallowed.first(), "todo_write");
    EXPECT_EQ(disallowed.last(), "update_goal");
    EXPECT_EQ(grok.mid(13, 2), QStringList({"--deny", "*"}));
    EXPECT_EQ(grok.at(28), "MCPTool(*)");
    EXPECT_EQ(grok.at(29), "--system-prompt-override");
    EXPECT_TRUE(grok.at(30).startsWith("You answer the user's questions inside Brenvix"));
    // The question reaches grok through a file, so its text is not among the arguments.
    EXPECT_EQ(grok.mid(31), QStringList({"--verbatim", "--prompt-file", "/d/Chat/turn-T1/prompt.md"}));
    const QStringList agy = antigravityArguments();
    ASSERT_EQ(agy.size(), 8);
    EXPECT_EQ(agy.mid(0, 7), QStringList({"--output-format", "json", "--disable-slash-commands", "--mode", "plan",
                                           "--sandbox", "--settings"}));
    // The J delimiter is needed because the text itself contains )" after command(*, which would
    // end a plain raw string early.
    EXPECT_TRUE(agy.at(7).startsWith(R"J({"permissions":{"deny":["command(*)",)J"));
    EXPECT_TRUE(agy.at(7).endsWith(R"("title":{"enabled":false}})"));
}

TEST(ChatCommandLines, PromptTextKeepsTheLastTwelveMessages) {
    ChatTurn turn = turnWith(std::nullopt);
    turn.prompt = "And now?";
    EXPECT_EQ(promptText(turn), "Be brief.\n\nThe user's question:\nAnd now?");
    turn.history.push_back({ChatMessage::Role::user, "   \n", {}});
    // A history holding only blank text leaves out the whole "Earlier in this chat" part, heading
    // included.
    EXPECT_EQ(promptText(turn), "Be brief.\n\nThe user's question:\nAnd now?");
    turn.history.clear();
    // Odd numbers are the user's messages and even ones the assistant's. The padding around each
    // text must be gone from the result.
    for (int i = 1; i <= 20; ++i)
        turn.history.push_back({i % 2 ? ChatMessage::Role::user : ChatMessage::Role::assistant,
                                "  m" + QString::number(i) + "\n", {}});
    // Lands between m15 and m16, inside the last twelve. Were blank messages counted, the kept
    // ones would begin at m10; they must begin at m9, so blanks are dropped before counting.
    turn.history.insert(turn.history.begin() + 15, {ChatMessage::Role::user, "  ", {}});
    QStringList earlier;
    for (int i = 9; i <= 20; ++i)
        earlier << (i % 2 ? "The user: m" : "You: m") + QString::number(i);
    EXPECT_EQ(promptText(turn), "Be brief.\n\nEarlier in this chat:\n" + earlier.join("\n\n") +
                                    "\n\nThe user's question:\nAnd now?");
    // 3999 letters, a space, a "b" and 999 more letters make 5000 characters. What remains is the
    // 3999 letters and an ellipsis, 4000 in all, with no space left before the ellipsis.
    turn.history = {{ChatMessage::Role::assistant, QString(3999, u'a') + " b" + QString(999, u'c'), {}}};
    EXPECT_EQ(promptText(turn), "Be brief.\n\nEarlier in this chat:\nYou: " + QString(3999, u'a') + QChar(0x2026) +
                                    "\n\nThe user's question:\nAnd now?");
}

} // namespace brx::chat_command_lines_test

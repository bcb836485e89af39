/*
 * Builds what an agent's command-line tool is started with for one turn: argument lists, a JSON
 * settings text, and a prompt text that carries the chat so far. Claude Code and Codex get the
 * turn's tools through a local server and can resume an earlier session, while the Grok and
 * Antigravity lists deny tools and take nothing from the turn. The functions only return strings
 * and start nothing. Values from the turn are escaped by jsonString or quotedString where they go
 * inside a setting, and stand as arguments of their own elsewhere.
 */
#include "chat/ChatCommandLines.h"

#include "foundation/Text.h"

#include <QRegularExpression>

namespace brx::chat {

namespace {

const QString kServerName = QStringLiteral("brenvix");
const QString kTokenHeader = QStringLiteral("x-brenvix-token");
const QString kTokenVariable = QStringLiteral("BRENVIX_TOKEN");

// The JSON string literal of a text, slashes left as they are.
QString jsonString(QStringView text) {
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        case u'\b': out += QStringLiteral("\\b"); break;
        case u'\f': out += QStringLiteral("\\f"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + u'"';
}

// An id that fails the check counts as no id at all, so both callers then start a new session
// instead of failing the turn.
std::optional<QString> reusableResume(const ChatTurn& turn) {
    if (turn.resume && isReusableSessionID(*turn.resume))
        return turn.resume;
    return std::nullopt;
}

} // namespace

QString chatToolServerURL(std::uint16_t port) {
    return QStringLiteral("http://127.0.0.1:") + QString::number(port) + QStringLiteral("/mcp/chat");
}

// The literal pieces open and close each other's braces, so a change to one has to be balanced in
// the others. The server's key here must stay the name used in the tool prefix in claudeArguments.
QString mcpConfigJSON(const ChatTurn& turn) {
    // Written by hand so that the keys stand sorted and slashes stay bare.
    return QStringLiteral(R"({"mcpServers":{"brenvix":{"headers":{)") + jsonString(kTokenHeader) +
           QStringLiteral(R"(:"${BRENVIX_TOKEN}"},"type":"http","url":)") + jsonString(chatToolServerURL(turn.port)) +
           QStringLiteral("}}}");
}

QString quotedString(QStringView text) {
    QString out = QStringLiteral("\"");
    // Moves on by the width codePointAt reports and copies that many units, so a character made of
    // two UTF-16 units goes over whole.
    for (qsizetype i = 0; i < text.size();) {
        qsizetype width = 1;
        const char32_t c = codePointAt(text, i, &width);
        switch (c) {
        case U'\t': out += QStringLiteral("\\t"); break;
        case U'\n': out += QStringLiteral("\\n"); break;
        case U'\r': out += QStringLiteral("\\r"); break;
        case U'"': out += QStringLiteral("\\\""); break;
        case U'\\': out += QStringLiteral("\\\\"); break;
        default:
            if (c < 0x20 || c == 0x7F)
                out += QStringLiteral("\\u") + QStringLiteral("%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
            else
                out += text.mid(i, width);
        }
        i += width;
    }
    return out + u'"';
}

bool isReusableSessionID(const QString& id) {
    // \A and \z tie the pattern to the whole text; a $ would also accept an id followed by a line
    // break. The dash is tested apart because the class allows it inside: "a-1" passes, "-c"
    // doesn't, as a tool could read it as an option.
    static const QRegularExpression allowed(QStringLiteral("\\A[A-Za-z0-9._-]{1,128}\\z"));
    return !id.startsWith(u'-') && allowed.match(id).hasMatch();
}

QStringList claudeArguments(const ChatTurn& turn) {
    QStringList args{QStringLiteral("-p")};
    // Exactly one of the two flags is given. A new session gets the turn's own id as its session
    // id.
    if (const auto resume = reusableResume(turn))
        args << QStringLiteral("--resume") << *resume;
    else
        args << QStringLiteral("--session-id") << turn.turnID;
    // Tools of an MCP server are allowed under its name: a tool "find" becomes mcp__brenvix__find.
    QStringList allowed;
    for (const QString& tool : turn.tools)
        allowed << QStringLiteral("mcp__brenvix__") + tool;
    // Flags and values are separate entries, and the QString() entries are the values of the flags
    // before them; dropping one would make the next flag its value. The closing "--" ends the
    // options, so a prompt that starts with a dash is still read as the prompt.
    args << QStringLiteral("--setting-sources") << QString() << QStringLiteral("--settings")
         << QStringLiteral(R"({"disableAllHooks":true,"autoMemoryEnabled":false})")
         << QStringLiteral("--disable-slash-commands") << QStringLiteral("--strict-mcp-config")
         << QStringLiteral("--mcp-config") << mcpConfigJSON(turn) << QStringLiteral("--tools") << QString()
         << QStringLiteral("--allowedTools") << allowed.join(u',') << QStringLiteral("--system-prompt")
         << turn.systemPrompt << QStringLiteral("--output-format") << QStringLiteral("stream-json")
         << QStringLiteral("--verbose") << QStringLiteral("--include-partial-messages") << QStringLiteral("--")
         << turn.prompt;
    return args;
}

QStringList codexArguments(const ChatTurn& turn, const QString& instructionsFile) {
    const auto resume = reusableResume(turn);
    QStringList args{QStringLiteral("exec")};
    // "resume" is a subcommand of exec, so it has to come before the options.
    if (resume)
        args << QStringLiteral("resume");
    args << QStringLiteral("--json") << QStringLiteral("--skip-git-repo-check") << QStringLiteral("--ignore-user-config");
    // Both ways ask for a read-only sandbox, a resumed session through a setting override and a
    // new one through -s. Only a new session is given the turn's folder.
    if (resume)
        args << QStringLiteral("-c") << QStringLiteral(R"(sandbox_mode="read-only")");
    else
        args << QStringLiteral("-C") << turn.folder << QStringLiteral("-s") << QStringLiteral("read-only");
    // The inner double quotes belong to the argument: the value after the equals sign is read as
    // TOML, where a string is quoted. That is also why paths, the URL and tool names below pass
    // through quotedString.
    args << QStringLiteral("-c") << QStringLiteral(R"(approval_policy="never")") << QStringLiteral("-c")
         << QStringLiteral(R"(web_search="disabled")");
    for (const char* feature :
         {"hooks", "shell_tool", "unified_exec", "multi_agent", "memories", "plugins", "apps", "sleep_tool"})
        args << QStringLiteral("--disable") << QString::fromLatin1(feature);
    // Tools "a" and "b" end up as enabled_tools=["a","b"]; a turn without tools gives an empty
    // list.
    QStringList enabled;
    for (const QString& tool : turn.tools)
        enabled << quotedString(tool);
    const QString server = QStringLiteral("mcp_servers.") + kServerName;
    args << QStringLiteral("-c") << QStringLiteral("project_doc_max_bytes=0") << QStringLiteral("-c")
         << QStringLiteral("skills.include_instructions=false") << QStringLiteral("-c")
         << QStringLiteral("skills.bundled.enabled=false") << QStringLiteral("-c")
         << QStringLiteral("model_instructions_file=") + quotedString(instructionsFile) << QStringLiteral("-c")
         << server + QStringLiteral(".url=") + quotedString(chatToolServerURL(turn.port)) << QStringLiteral("-c")
         << server + QStringLiteral(".env_http_headers={") + quotedString(kTokenHeader) + u'=' +
                quotedString(kTokenVariable) + u'}'
         << QStringLiteral("-c") << server + QStringLiteral(R"(.default_tools_approval_mode="approve")")
         << QStringLiteral("-c") << server + QStringLiteral(".enabled_tools=[") + enabled.join(u',') + u']'
         << QStringLiteral("--");
    // After "--" only the order tells the arguments apart: the session id first when resuming,
    // then the prompt.
    if (resume)
        args << *resume;
    args << turn.prompt;
    return args;
}

QStringList grokArguments(const QString& promptFile) {
    static const QStringList disallowed{
        "todo_write",       "run_terminal_cmd",   "read_file",      "search_replace",  "write",
        "list_dir",         "grep",               "lsp",            "task",            "Agent",
        "get_task_output",  "wait_tasks",         "kill_task",      "scheduler_create", "scheduler_delete",
        "scheduler_list",   "monitor",            "workflow",       "search_tool",     "use_tool",
        "enter_plan_mode",  "exit_plan_mode",     "ask_user_question", "send_feedback", "image_gen",
        "image_edit",       "image_to_video",     "reference_to_video", "x_search",    "web_search",
        "web_fetch",        "update_goal"};
    QStringList args{QStringLiteral("--output-format"), QStringLiteral("json"),       QStringLiteral("--no-subagents"),
                     QStringLiteral("--no-plan"),       QStringLiteral("--disable-web-search"),
                     QStringLiteral("--permission-mode"), QStringLiteral("dontAsk"), QStringLiteral("--max-turns"),
                     QStringLiteral("1"),               QStringLiteral("--tools"),     QStringLiteral("todo_write"),
                     QStringLiteral("--disallowed-tools"), disallowed.join(u',')};
    // Each pattern needs a --deny of its own, so this adds sixteen arguments.
    for (const char* pattern : {"*", "Bash(*)", "Read(*)", "Edit(*)", "Write(*)", "Grep(*)", "WebFetch(*)", "MCPTool(*)"})
        args << QStringLiteral("--deny") << QString::fromLatin1(pattern);
    args << QStringLiteral("--system-prompt-override")
         << QStringLiteral("You answer the user's questions inside Brenvix, the app that keeps their list of what "
                           "needs them. The user's message holds Brenvix's instructions, then what Brenvix gives you "
                           "to answer from, then the question. You have no tools: answer in text only, from what the "
                           "message gives you.")
         << QStringLiteral("--verbatim") << QStringLiteral("--prompt-file") << promptFile;
    return args;
}

// Takes no turn and holds no prompt, so the caller has to hand the prompt text over by another
// way. The settings are one argument, joined from adjacent raw strings. Their J delimiter is
// needed because the JSON itself contains a parenthesis followed by a quote, which would end a
// plain raw string.
QStringList antigravityArguments() {
    return {QStringLiteral("--output-format"), QStringLiteral("json"),     QStringLiteral("--disable-slash-commands"),
            QStringLiteral("--mode"),          QStringLiteral("plan"),     QStringLiteral("--sandbox"),
            QStringLiteral("--settings"),
            QStringLiteral(R"J({"permissions":{"deny":["command(*)","unsandboxed(*)","read_file(*)","write_file(*)",)J"
                           R"J("read_url(*)","execute_url(*)","download_url(*)","mcp(*)"]},"statusLine":{"enabled":)J"
                           R"J(false},"title":{"enabled":false}})J")};
}

QString promptText(const ChatTurn& turn) {
    QStringList parts{turn.systemPrompt};
    QStringList earlier;
    // Messages that are blank once trimmed are dropped before the count below, so they don't use
    // up places. The labels speak to the agent: a message of any role but the user's reads as
    // "You: ".
    for (const ChatMessage& message : turn.history) {
        const QString text = trimmedText(message.text);
        if (text.isEmpty())
            continue;
        const QString label =
            message.role == ChatMessage::Role::user ? QStringLiteral("The user: ") : QStringLiteral("You: ");
        earlier << label + cutText(text, 4000);
    }
    // Keeps the newest twelve in their order: of 15 messages, the first three go.
    if (earlier.size() > 12)
        earlier = earlier.mid(earlier.size() - 12);
    // A first question gets no heading for earlier messages, only the instructions and the
    // question.
    if (!earlier.isEmpty())
        parts << QStringLiteral("Earlier in this chat:\n") + earlier.join(QStringLiteral("\n\n"));
    parts << QStringLiteral("The user's question:\n") + turn.prompt;
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace brx::chat

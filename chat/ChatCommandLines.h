#pragma once

// The argument lists of the four agents' tools for one turn, the tool-server
// settings handed to Claude Code and Codex, and the one prompt text of the
// agents that answer from a snapshot.

#include "chat/ChatTurn.h"

#include <QString>
#include <QStringList>

namespace brx::chat {

// "http://127.0.0.1:<port>/mcp/chat".
QString chatToolServerURL(std::uint16_t port);
// Claude Code's MCP settings: the tool server, its token header naming the
// environment variable (never the token).
QString mcpConfigJSON(const ChatTurn& turn);
// A double-quoted, escaped string for Codex's setting overrides.
QString quotedString(QStringView text);

QStringList claudeArguments(const ChatTurn& turn);
// `instructionsFile` holds the system prompt.
QStringList codexArguments(const ChatTurn& turn, const QString& instructionsFile);
// After the tool's own path; `promptFile` holds the prompt text.
QStringList grokArguments(const QString& promptFile);
QStringList antigravityArguments();
// Instructions, the last earlier messages and the question, in one text.
QString promptText(const ChatTurn& turn);

// Whether an agent's session id may be handed back to it after "--resume":
// 1 to 128 of letters, digits, ".", "_" and "-", not starting with "-".
bool isReusableSessionID(const QString& id);

} // namespace brx::chat

#pragma once

// Which of an MCP server's tools Brenvix asks for context, and which of its
// arguments takes the query: one read-only search, picked by fixed word
// lists from the tool list alone (no model is asked). The rules carry a
// version; a connector chosen under another version is chosen again.

#include "connectors/MCPClient.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>
#include <utility>

namespace brx::connectors {

// The version of the rules below; every choice records it.
inline constexpr qint64 kSearchToolRulesVersion = 2;

// A tool that qualifies: its name, the argument taking the query, how
// plainly it is a search (0 plainest … 3) and how many arguments it has.
struct ToolCandidate {
    QString tool;
    QString parameter;
    int score = 3;
    qsizetype parameterCount = 0;
    bool operator==(const ToolCandidate&) const = default;
};

// The lower-cased words of a tool name: split at every character that is
// neither a letter nor a number, and where an upper-case letter follows a
// lower-case one ("searchPages": search, pages; "HTTPServer": httpserver).
QSet<QString> nameWords(const QString& name);

// The rating of one tool; none when it does not qualify.
std::optional<ToolCandidate> rateTool(const MCPClient::Tool& tool);

// The (tool, argument) to ask: the best-rated tool, lower score first, then
// fewer arguments, then the server's order. None when no tool qualifies.
std::optional<std::pair<QString, QString>> chooseSearchTool(const QList<MCPClient::Tool>& tools);

} // namespace brx::connectors

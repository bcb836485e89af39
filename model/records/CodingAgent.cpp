/*
 * Maps each coding agent to its display name and button symbol through two independent switches
 * that keep no state.
 */
#include "model/records/CodingAgent.h"

// The texts of both enumerations are in the header.

namespace brx {

QString codingAgentName(CodingAgent agent, const QString& copyText) {
    switch (agent) {
    case CodingAgent::claudeCode: return QStringLiteral("Claude Code");
    case CodingAgent::codex: return QStringLiteral("Codex");
    case CodingAgent::cursor: return QStringLiteral("Cursor");
    case CodingAgent::grokBot: return QStringLiteral("Grok Bot");
    // Leaves the switch for the shared return below, so with the default argument the result is an
    // empty string. With no default label, compilers that check enum switches can report an agent
    // added without a case.
    case CodingAgent::copy: break;
    }
    return copyText;
}

QString codingAgentSymbol(CodingAgent agent) {
    switch (agent) {
    case CodingAgent::claudeCode: return QStringLiteral("terminal");
    case CodingAgent::codex: return QStringLiteral("chevron.left.forwardslash.chevron.right");
    case CodingAgent::cursor: return QStringLiteral("cursorarrow.rays");
    case CodingAgent::grokBot: return QStringLiteral("cloud");
    case CodingAgent::copy: break;
    }
    return QStringLiteral("doc.on.doc");
}

} // namespace brx

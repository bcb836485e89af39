#pragma once

// The command-line agents a chat can run on: each agent's tool name, how its
// sign-in is tested and the arguments of its status command.

#include "foundation/Enum.h"

#include <QString>
#include <QStringList>
#include <array>

namespace brx {

enum class ChatAgent { claudeCode, codex, grok, antigravity };
BRX_ENUM(ChatAgent, "claudeCode", "codex", "grok", "antigravity")

// Every agent, in the order they are offered.
inline constexpr std::array<ChatAgent, 4> kChatAgents{ChatAgent::claudeCode, ChatAgent::codex, ChatAgent::grok,
                                                       ChatAgent::antigravity};

// The file name of the agent's executable.
inline QString chatCommandName(ChatAgent agent) {
    switch (agent) {
    case ChatAgent::claudeCode: return QStringLiteral("claude");
    case ChatAgent::codex: return QStringLiteral("codex");
    case ChatAgent::grok: return QStringLiteral("grok");
    case ChatAgent::antigravity: return QStringLiteral("agy");
    }
    return {};
}

// The name the user knows the agent by.
inline QString chatAgentName(ChatAgent agent) {
    switch (agent) {
    case ChatAgent::claudeCode: return QStringLiteral("Claude Code");
    case ChatAgent::codex: return QStringLiteral("Codex");
    case ChatAgent::grok: return QStringLiteral("Grok Build");
    case ChatAgent::antigravity: return QStringLiteral("Antigravity");
    }
    return {};
}

// The agents that get none of the app's tools and answer one prompt text
// with one answer document, never resuming a session of their own.
inline bool answersFromSnapshot(ChatAgent agent) {
    return agent == ChatAgent::grok || agent == ChatAgent::antigravity;
}

// How the agent's sign-in is tested.
enum class ChatSignInTest {
    none,          // taken as signed in without running anything
    statusCommand, // the tool's own status command (chatStatusArguments)
    authFile,      // a sign-in file that is there and not empty
};

inline ChatSignInTest chatSignInTest(ChatAgent agent) {
    switch (agent) {
    case ChatAgent::claudeCode:
    case ChatAgent::codex: return ChatSignInTest::statusCommand;
    case ChatAgent::grok: return ChatSignInTest::authFile;
    case ChatAgent::antigravity: return ChatSignInTest::none;
    }
    return ChatSignInTest::none;
}

// The arguments of the agent's sign-in status command; empty for the agents
// without one.
inline QStringList chatStatusArguments(ChatAgent agent) {
    switch (agent) {
    case ChatAgent::claudeCode: return {QStringLiteral("auth"), QStringLiteral("status"), QStringLiteral("--json")};
    case ChatAgent::codex: return {QStringLiteral("login"), QStringLiteral("status")};
    default: return {};
    }
}

} // namespace brx

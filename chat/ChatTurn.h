#pragma once

// One chat question to put to an agent: what the launch of its tool is made
// from.

#include "chat/ChatMessage.h"
#include "model/records/ChatAgent.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace brx::chat {

struct ChatTurn {
    ChatAgent agent = ChatAgent::claudeCode;
    QString executable; // the agent's tool
    QString prompt;     // the user's question
    // The agent's own session to continue; never set for the agents that
    // answer from a snapshot.
    std::optional<QString> resume;
    // Earlier messages; read only by the agents that answer from a snapshot.
    std::vector<ChatMessage> history;
    QString turnID;
    QString systemPrompt;
    QStringList tools; // the app's tools offered to the agent
    std::uint16_t port = 47321;
    QString token;  // the tool server's per-install token
    QString folder; // the chat folder, parent of every turn's files
    QMap<QString, QString> parentEnvironment;
    double timeoutSeconds = 180;
};

} // namespace brx::chat

#pragma once

// The application model: the one live state of the program, on the main
// thread. This is the least of it that the checks before sending need; the
// rest of its state and operations join it as their subsystems are built.

#include "agents/AgentWork.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"

#include <QObject>
#include <vector>

namespace brx {

class AppModel : public QObject {
    Q_OBJECT

  public:
    explicit AppModel(QObject* parent = nullptr);
    ~AppModel() override;

    // The entries of the user's list.
    std::vector<Loop> loops;
    // The model clock, advanced by the one-second tick.
    Timestamp exactNow;
    // Agents' questions relayed to the user's Slack, by key.
    TextMap<AgentRelay> agentRelays;

    // The lowercased addresses of the connected Google accounts and their
    // aliases, each once.
    TextList ownAddresses() const;
    // Lowercase address -> display name of the person known by it; the first
    // person met keeps an address shared by several.
    TextMap<QString> displayNamesByAddress() const;
    // True while an agent's question relayed to Slack is unsettled and was
    // asked under six minutes ago (slack/AppModelAgentRelays.cpp).
    bool hasFreshAgentRelay() const;

    // Still missing: the Google connection fills the connected accounts and
    // their aliases, and the people book the names of known people. Until
    // they exist, callers and tests set these two directly.
    TextList connectedAddresses;
    TextMap<QString> knownDisplayNames;
};

} // namespace brx

#pragma once

// Which agent a chat uses and what is known of each agent: installed, signed
// in, chosen by the user or by the app, and whether the user agreed to send
// the agents that answer from a snapshot their list.

#include "chat/ChatThread.h"
#include "model/records/ChatAgent.h"

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
class AppModel;
class ChatHub;
struct Preferences;
struct Url;
} // namespace brx

namespace brx::chat {

enum class ChatAgentReadiness { ready, notInstalled, signedOut };

struct ChatAgentChoice {
    ChatAgent agent = ChatAgent::claudeCode; // the agent new chats use
    ChatAgent preferred = ChatAgent::claudeCode; // the preferred agent when it was chosen
    bool picked = false; // by the user in the picker, not by the app
    friend bool operator==(const ChatAgentChoice&, const ChatAgentChoice&) = default;
};

enum class ChatAgentCheck { ifUnsettled, ifStale, again };

// Codex when the setting names it, else Claude Code.
ChatAgent preferredChatAgent(const Preferences& prefs);
// The agent a new thread gets.
ChatAgent chatAgent(const ChatHub& hub, const Preferences& prefs);
// Signed out when a turn found it so, else what the last check found; none
// while unsettled.
std::optional<ChatAgentReadiness> chatAgentReadiness(const ChatHub& hub, ChatAgent agent);
// The agents the picker lists, in order.
std::vector<ChatAgent> offeredChatAgents(const ChatHub& hub, const Preferences& prefs);
// The agent's name, with why the preferred one is not used when the app
// chose another.
QString chatAgentLabel(const ChatHub& hub, ChatAgent agent);
// The agent to offer instead after a failure, when it is ready.
std::optional<ChatAgent> otherReadyChatAgent(const ChatHub& hub, ChatAgent agent);

// Whether the agent may be asked: always for the agents with tools; for
// the snapshot agents once the user agreed.
bool hasSnapshotConsent(const Preferences& prefs, ChatAgent agent);
void agreeToSnapshot(AppModel& model, ChatAgent agent);
// Whether agents read the list: the setting on and the organisation not
// turning it off.
bool agentsReadList(const AppModel& model);
// "Agree above to sending xAI your list and today's meetings first, or
// choose another agent."
QString chatConsentLine(ChatAgent agent, bool readsList);
// The company an agent's questions go to.
QString chatAgentMaker(ChatAgent agent);

using AgentFinder = std::function<QCoro::Task<std::optional<Url>>(ChatAgent)>;
using SignInTest = std::function<QCoro::Task<bool>(ChatAgent, Url)>;

// Each agent's readiness, the agents probed side by side; the results are
// gathered on the main thread.
QCoro::Task<std::map<ChatAgent, ChatAgentReadiness>> probeChatAgents(std::vector<ChatAgent> agents,
                                                                     AgentFinder find, bool skipSignIn,
                                                                     SignInTest signedIn);
QCoro::Task<std::pair<ChatAgent, ChatAgentReadiness>> probeChatAgent(ChatAgent agent, AgentFinder find,
                                                                     bool skipSignIn, SignInTest signedIn);

// The model's lookups of an agent's executable and sign-in, on the agents'
// own folders, the login shell and their status commands.
QCoro::Task<std::optional<Url>> findInstalledChatAgent(ChatAgent agent);
QCoro::Task<bool> isInstalledChatAgentSignedIn(ChatAgent agent, Url executable);

// Finds out which agents are ready, at most one check at a time, and then
// lets the app choose the agent again.
QCoro::Task<> checkChatAgents(AppModel& model, ChatAgentCheck mode);
// The user picks an agent for a scope's chat.
void chooseChatAgent(AppModel& model, ChatAgent agent, const ChatScope& scope);
// The app's own choice: the preferred agent unless it is not ready and the
// other one is; a choice the user made stands until the preference changes.
// Untouched empty chats move to the chosen agent.
void applyAutomaticChatAgent(AppModel& model);

} // namespace brx::chat

#pragma once

// The chat hub's sessions: the one live session of each chat scope, new
// chats, opened and deleted threads, how many views show a scope, and the
// save of a session's thread; and the model's side of them: the session's
// environment, its making and its save handler.
//
// Everything here runs on the main thread.

#include "chat/ChatSession.h"
#include "chat/ChatThread.h"
#include "foundation/Timestamp.h"

#include <QString>
#include <functional>
#include <memory>
#include <set>

namespace brx {
class AppModel;
class ChatHub;
class ChatSessionHandle;
} // namespace brx

namespace brx::chat {

// The scope's live session; when it has none, one is made (through the
// hub's `makeSession`) on the scope's latest saved thread, else on a new
// empty thread of `agent` that the library does not hold yet. None when the
// hub makes no sessions.
std::shared_ptr<ChatSessionHandle> chatSession(ChatHub& hub, const ChatScope& scope, ChatAgent agent, Timestamp now);
// Puts a session on a new empty thread in the scope's place; a turn running
// in the session it replaces goes on and saves its thread.
std::shared_ptr<ChatSessionHandle> startNewChat(ChatHub& hub, const ChatScope& scope, ChatAgent agent, Timestamp now);
// A view showing the scope came or went; once none shows it, its session is
// dropped unless a turn runs in it.
void chatShown(ChatHub& hub, const ChatScope& scope);
void chatHidden(ChatHub& hub, const ChatScope& scope);
// Shows a saved thread under its scope; nothing for an unknown id.
void openChatThread(ChatHub& hub, const QString& id);
// Deletes a thread: a turn running on it is stopped and never saves it back.
// The agent's own record of its session is not touched.
void deleteChatThread(ChatHub& hub, const QString& id);
// Stores a session's thread unless the gate is off or the thread was deleted
// in this run; notes its agent session id. True when it was stored.
bool saveChatThread(ChatHub& hub, const ChatThread& thread, bool gateOpen);

// The environment of the model's sessions: the tool server's port and token,
// the "Chat" folder, the tools, and in demo mode the sample agents.
ChatEnvironment chatEnvironment(AppModel& model);
// A new session of the thread, noted in the hub's `made` after the sessions
// that are gone are dropped from it.
std::shared_ptr<ChatSession> makeChatSession(AppModel& model, const ChatThread& thread);
// The sessions' save handler: a thread whose last answer found its agent
// signed out marks that agent, then the thread is stored as above.
void saveChat(AppModel& model, const ChatThread& thread);
// The system prompt of an agent that answers from a snapshot: while agents
// may read the list, the chat's subject with the rest of the day and the
// list (only what concerns the person of a person chat); else the prompt
// that shares nothing, not even what the chat is about.
QString snapshotPrompt(AppModel& model, const ChatScope& scope);
// Sends the question in the session once chat may run: context search on,
// Antigravity offered when it is the agent, the snapshot agents agreed to;
// else the session's notice says why and nothing is sent. The session's
// system prompt (the tools prompt, or the snapshot prompt above for the
// agents without tools) and whether it shares the history are set again
// first. True when a turn started. While the saved files wait for their
// key nothing is sent, and the user is told so.
bool askChat(AppModel& model, const QString& question, ChatSession& session);
// The model's session of a scope (made when missing) and a new chat for it
// (none while the saved files wait for their key: the user is told so).
std::shared_ptr<ChatSession> chatSession(AppModel& model, const ChatScope& scope);
std::shared_ptr<ChatSession> startNewChat(AppModel& model, const ChatScope& scope);
// What a scope is called: the day's label, the person's or meeting's name,
// or "Everything".
QString chatScopeTitle(const ChatScope& scope, const std::function<QString(Timestamp)>& dayLabel,
                       const std::function<std::optional<QString>(const QString&)>& personName,
                       const std::function<std::optional<QString>(const QString&)>& meetingTitle);
// The agents' own session ids that this run's chats named.
std::set<QString> chatAgentSessions(AppModel& model);

} // namespace brx::chat

/*
 * Keeps one session per chat scope in the hub's map and builds the sessions that go into it. The
 * functions that take a hub work on its sessions, view counts and library; the model's overloads
 * pick the agent and time and call them. A question goes through askChat, which checks the gates,
 * sets the prompt afresh and sends; what the session saves comes back through saveChat to
 * saveChatThread, where a deleted thread is refused. Agent session ids gather in the hub's
 * cliSessions along the way.
 */
#include "chat/ChatHubSessions.h"

#include "chat/AgentProcessRunner.h"
#include "chat/ChatAgentChoice.h"
#include "chat/ChatHub.h"
#include "chat/ChatHubSamples.h"
#include "chat/ChatHubSubjects.h"
#include "chat/ChatPrompts.h"
#include "chat/RecordingChatProcess.h"
#include "chat/SampleChatProcess.h"
#include "context/ContextIndexing.h"
#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/LocalData.h"
#include "model/ModelParts.h"
#include "model/records/Person.h"

#include <QDir>
#include <QPointer>
#include <QProcessEnvironment>
#include <QTimeZone>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx::chat {

// The agent counts only when the scope has neither a live session nor a saved thread: a saved
// thread is handed over with the agent it already has. A null from makeSession is not stored, so
// the next call tries again.
std::shared_ptr<ChatSessionHandle> chatSession(ChatHub& hub, const ChatScope& scope, ChatAgent agent, Timestamp now) {
    if (const auto shown = hub.sessions.find(scope); shown != hub.sessions.end()) return shown->second;
    if (!hub.makeSession) return nullptr;
    const std::optional<ChatThread> latest = hub.library().latestThread(scope);
    std::shared_ptr<ChatSessionHandle> session = hub.makeSession(latest ? *latest : newChatThread(scope, agent, now));
    if (session) hub.sessions[scope] = session;
    return session;
}

std::shared_ptr<ChatSessionHandle> startNewChat(ChatHub& hub, const ChatScope& scope, ChatAgent agent, Timestamp now) {
    if (!hub.makeSession) return nullptr;
    std::shared_ptr<ChatSessionHandle> session = hub.makeSession(newChatThread(scope, agent, now));
    if (!session) return nullptr;
    hub.sessions[scope] = session;
    hub.bumpGeneration();
    return session;
}

void chatShown(ChatHub& hub, const ChatScope& scope) { ++hub.onScreen[scope]; }

// A count of 3 drops to 2 and the session stays. A count of 1 gives 0: the entry goes, and so does
// an idle session. A missing entry is taken as 1, so the iterator is written through only when it
// is valid.
void chatHidden(ChatHub& hub, const ChatScope& scope) {
    const auto counted = hub.onScreen.find(scope);
    const int left = (counted == hub.onScreen.end() ? 1 : counted->second) - 1;
    if (left > 0) {
        counted->second = left;
        return;
    }
    if (counted != hub.onScreen.end()) hub.onScreen.erase(counted);
    if (const auto shown = hub.sessions.find(scope); shown != hub.sessions.end() && !shown->second->isRunning())
        hub.sessions.erase(shown);
}

void openChatThread(ChatHub& hub, const QString& id) {
    const std::optional<ChatThread> thread = hub.library().thread(id);
    if (!thread) return;
    // The scope is switched before the session is looked at, so a change of place is announced
    // even when the thread is already the live one or no session can be made.
    if (!(hub.bookScope == thread->scope)) {
        hub.bookScope = thread->scope;
        emit hub.placesChanged();
    }
    if (const auto shown = hub.sessions.find(thread->scope);
        shown != hub.sessions.end() && shown->second->chatThread().id == id)
        return;
    if (!hub.makeSession) return;
    std::shared_ptr<ChatSessionHandle> session = hub.makeSession(*thread);
    if (!session) return;
    hub.sessions[thread->scope] = std::move(session);
    hub.bumpGeneration();
}

void deleteChatThread(ChatHub& hub, const QString& id) {
    // Must come first: stopping the turn below may save the thread, and saveChatThread refuses an
    // id only once it is in this set.
    hub.deleted.insert(id);
    for (auto shown = hub.sessions.begin(); shown != hub.sessions.end();) {
        // Held here, so that stopping the turn cannot end the session under us.
        const std::shared_ptr<ChatSessionHandle> session = shown->second;
        if (session->chatThread().id != id) {
            ++shown;
            continue;
        }
        if (session->isRunning()) session->stopTurn();
        shown = hub.sessions.erase(shown);
    }
    hub.library().remove(id);
    hub.bumpGeneration();
}

bool saveChatThread(ChatHub& hub, const ChatThread& thread, bool gateOpen) {
    if (!gateOpen || hub.deleted.contains(thread.id)) return false;
    hub.library().save(thread);
    if (thread.sessionID && !thread.sessionID->isEmpty()) hub.cliSessions.insert(*thread.sessionID);
    return true;
}

// ---- The model's side.

static QCoro::Task<std::optional<QString>> installedPath(std::function<QCoro::Task<std::optional<Url>>(ChatAgent)> find,
                                                         ChatAgent agent) {
    QCoro::Task<std::optional<Url>> finding = find(agent);
    const std::optional<Url> found = co_await std::move(finding);
    if (!found) co_return std::nullopt;
    co_return found->text;
}

// The port, the demo mode and the parent's variables are read once here, so a later change reaches
// only environments made afterwards. The sample answers are read again each time a process is
// made.
ChatEnvironment chatEnvironment(AppModel& model) {
    const bool demo = coreState(model).prefs().demoMode;
    ChatEnvironment e;
    e.port = coreState(model).prefs().hookPort;
    e.token = agentsState(model).hookToken;
    if (const std::optional<QString>& folder = envOf(model).folder)
        e.folder = QDir(*folder).filePath(QStringLiteral("Chat"));
    for (const QString& tool : chatToolNames()) e.tools.append(tool);
    e.timeoutSeconds = 180;
    const QProcessEnvironment own = QProcessEnvironment::systemEnvironment();
    for (const QString& name : own.keys()) e.parentEnvironment.insert(name, own.value(name));
    if (demo) {
        e.findBinary = demoChatBinary;
    } else {
        e.findBinary = [find = agentsState(model).findChatBinary](ChatAgent agent) {
            return installedPath(find, agent);
        };
    }
    // A plain pointer that the process makers below keep and dereference, so the clock must
    // outlive the environment and its copies.
    Clock* clock = envOf(model).clock;
    std::function<std::shared_ptr<ChatProcess>()> base;
    if (demo)
        base = [clock] { return makeDemoChatProcess(*clock); };
    else
        base = agentsState(model).makeChatProcess;
    // A sample process answers the known questions from the model as it is
    // now; every run's agent session id is one of this app's own chats.
    e.makeProcess = [base = std::move(base), hub = QPointer<ChatHub>(&agentsState(model).chats()),
                     weak = ModelPointer(&model), clock] {
        std::shared_ptr<ChatProcess> inner = base ? base() : nullptr;
        if (!inner) return inner;
        // Goes by the type of the process and not by the demo flag, so a sample process from the
        // model's own makeChatProcess gets fresh answers too. Once the model is gone the process
        // stays as it was made.
        if (const auto* sample = dynamic_cast<const SampleChatProcess*>(inner.get()); sample && weak)
            inner = std::make_shared<SampleChatProcess>(sample->preface(), sampleListAnswers(*weak), *clock);
        return std::shared_ptr<ChatProcess>(std::make_shared<RecordingChatProcess>(
            std::move(inner), [hub](const QString& sessionID) {
                if (!hub) return;
                // Queued to the hub's event loop instead of inserted inside the callback. The hub
                // can be gone by the time the call runs, hence the second check.
                QMetaObject::invokeMethod(
                    hub.data(), [hub, sessionID] {
                        if (hub) hub->cliSessions.insert(sessionID);
                    },
                    Qt::QueuedConnection);
            }));
    };
    e.newID = [] { return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower(); };
    e.clock = clock;
    e.exitGrace = 5;
    return e;
}

std::shared_ptr<ChatSession> makeChatSession(AppModel& model, const ChatThread& thread) {
    // The lookup may end only after the prompt below is built, which then speaks of no particular
    // meeting. The next question makes up for it, since askChat builds the prompt again from the
    // details held by then.
    if (thread.scope.kind == ChatScope::Kind::meeting) lookUpRecordedChatMeeting(model, thread.scope.id);
    const QString prompt = chatSystemPrompt(chatSubject(model, thread.scope), chatToolNames(),
                                            coreState(model).exactNow, QTimeZone::systemTimeZone());
    auto session = std::make_shared<ChatSession>(thread, prompt, chatEnvironment(model),
                                                 [weak = ModelPointer(&model)](const ChatThread& saved) {
                                                     if (weak) saveChat(*weak, saved);
                                                 });
    agentsState(model).chats().noteMade(session);
    return session;
}

void saveChat(AppModel& model, const ChatThread& thread) {
    ChatHub& hub = agentsState(model).chats();
    if (!thread.messages.empty()) {
        // Only the last message decides: an older sign-in failure with a good answer after it does
        // not mark the agent. The mark is set before the automatic choice runs, and also when the
        // gate then refuses the save.
        const std::optional<ChatFailure>& failure = thread.messages.back().error;
        if (failure && failure->kind == ChatFailure::Case::notSignedIn) {
            hub.signedOut.insert(failure->agent);
            emit hub.agentsChanged();
            applyAutomaticChatAgent(model);
        }
    }
    saveChatThread(hub, thread, context::contextIndexGate(model));
}

QString snapshotPrompt(AppModel& model, const ChatScope& scope) {
    const Timestamp now = coreState(model).exactNow;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // Asked before anything is gathered, so no subject, day or list text is even built when agents
    // may not read the list.
    if (!agentsReadList(model)) return sharesNothingSystemPrompt(now, zone);
    std::optional<QString> name;
    if (scope.kind == ChatScope::Kind::person)
        if (const std::optional<Person> person = chatPerson(model, scope.id)) name = person->name;
    const AppWiring& w = appWiring();
    const QString day = w.agentDayText ? w.agentDayText(model) : QString();
    const QString list = w.agentListText ? w.agentListText(model, name, true, true) : QString();
    return snapshotSystemPrompt(chatSubject(model, scope), day + QStringLiteral("\n\n") + list, now, zone);
}

// Each refusal returns before the prompt or the history flag is touched. The checks run in order
// and only the first failure is told: with the gate closed, a missing consent is not mentioned.
bool askChat(AppModel& model, const QString& question, ChatSession& session) {
    // The chats and the list wait for their key: the question stays typed.
    if (refuseWhileDataClosed(model)) return false;
    const Preferences& prefs = coreState(model).prefs();
    const ChatAgent agent = session.thread().agent;
    const bool readsList = agentsReadList(model);
    if (!context::contextIndexGate(model)) {
        session.setNotice(QStringLiteral("Chat is off. Settings → Agents → Let agents search your context turns it on."));
        return false;
    }
    if (agent == ChatAgent::antigravity && !prefs.chatOffersAntigravity) {
        session.setNotice(QStringLiteral("Antigravity is off for chat. Settings → Advanced turns it on."));
        return false;
    }
    if (!hasSnapshotConsent(prefs, agent)) {
        session.setNotice(chatConsentLine(agent, readsList));
        return false;
    }
    const ChatScope& scope = session.thread().scope;
    // Built for each question, so the time, the subject and any snapshot text are those of the
    // moment of sending.
    session.setSystemPrompt(answersFromSnapshot(agent)
                                ? snapshotPrompt(model, scope)
                                : chatSystemPrompt(chatSubject(model, scope), chatToolNames(),
                                                   coreState(model).exactNow, QTimeZone::systemTimeZone()));
    session.setSharesHistory(readsList);
    return session.send(question);
}

std::shared_ptr<ChatSession> chatSession(AppModel& model, const ChatScope& scope) {
    ChatHub& hub = agentsState(model).chats();
    // The cast gives null if the hub's makeSession made some other kind of handle; the hub still
    // keeps that handle for the scope.
    return std::dynamic_pointer_cast<ChatSession>(
        chatSession(hub, scope, chatAgent(hub, coreState(model).prefs()), coreState(model).exactNow));
}

std::shared_ptr<ChatSession> startNewChat(AppModel& model, const ChatScope& scope) {
    if (refuseWhileDataClosed(model)) return nullptr;
    ChatHub& hub = agentsState(model).chats();
    return std::dynamic_pointer_cast<ChatSession>(
        startNewChat(hub, scope, chatAgent(hub, coreState(model).prefs()), coreState(model).exactNow));
}

// An unset lookup counts as one that found nothing: a day then has an empty title, a person shows
// the raw id and a meeting the words "A meeting".
QString chatScopeTitle(const ChatScope& scope, const std::function<QString(Timestamp)>& dayLabel,
                       const std::function<std::optional<QString>(const QString&)>& personName,
                       const std::function<std::optional<QString>(const QString&)>& meetingTitle) {
    switch (scope.kind) {
    case ChatScope::Kind::day: return dayLabel ? dayLabel(scope.day) : QString();
    case ChatScope::Kind::person: {
        const std::optional<QString> name = personName ? personName(scope.id) : std::nullopt;
        return name ? *name : scope.id;
    }
    case ChatScope::Kind::meeting: {
        const std::optional<QString> title = meetingTitle ? meetingTitle(scope.id) : std::nullopt;
        return title ? *title : QStringLiteral("A meeting");
    }
    case ChatScope::Kind::everything: break;
    }
    return QStringLiteral("Everything");
}

// Fed from two sides: by the recording process as it reports an id, and by saveChatThread for an
// id already in the stored thread.
std::set<QString> chatAgentSessions(AppModel& model) {
    return agentsState(model).chats().cliSessions;
}

} // namespace brx::chat

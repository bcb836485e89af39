#pragma once

// The chat hub: the chat library, the live session of each chat scope, what
// is known of the agents and the state of the places a chat opens. The model
// makes one hub on the first read of `chats` and keeps it; everything here
// runs on the main thread.

#include "chat/ChatAgentChoice.h"
#include "chat/ChatHubSamples.h"
#include "chat/ChatHubSubjects.h"
#include "chat/ChatLibrary.h"
#include "chat/ChatSessionHandle.h"
#include "chat/ChatThread.h"
#include "foundation/Timestamp.h"
#include "model/records/MeetingRecord.h"

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <set>
#include <vector>

namespace brx {

class AppModel;

// The operations on the sessions are in chat/ChatHubSessions.h.
class ChatHub : public QObject {
    Q_OBJECT

  public:
    explicit ChatHub(std::unique_ptr<chat::ChatLibrary> library, QObject* parent = nullptr);
    ChatHub(const ChatHub&) = delete;
    ChatHub& operator=(const ChatHub&) = delete;

    chat::ChatLibrary& library() { return *library_; }
    const chat::ChatLibrary& library() const { return *library_; }

    // The session shown for each scope, and every session made in this run
    // (held weakly: a session nothing else holds is gone).
    std::map<ChatScope, std::shared_ptr<ChatSessionHandle>> sessions;
    std::vector<std::weak_ptr<ChatSessionHandle>> made;
    // How many chat views show each scope right now.
    std::map<ChatScope, int> onScreen;
    // Notes a session made, after dropping those that are gone.
    void noteMade(const std::shared_ptr<ChatSessionHandle>& session);
    // The live sessions of `made`.
    std::vector<std::shared_ptr<ChatSessionHandle>> liveSessions() const;
    // Makes the session of a thread; set where sessions are made.
    std::function<std::shared_ptr<ChatSessionHandle>(const ChatThread&)> makeSession;
    // Starts a new chat for the scope; set where sessions are made.
    std::function<void(const ChatScope&)> startNewChat;

    // Thread ids deleted in this run: a session still running one never
    // saves it again.
    std::set<QString> deleted;
    // The agents' own session ids of this app's chats.
    std::set<QString> cliSessions;

    // Rises each time sessions are dropped, so whatever shows one redraws.
    int generation() const { return generation_; }
    void bumpGeneration();

    // Where the chats open.
    bool todayExpanded = false;
    bool todaySheet = false;
    bool meetingExpanded = false;
    bool meetingSheet = false;
    ChatScope bookScope;
    // Opens or closes one place (one of the flags above); tells the views
    // only when it changed.
    void setPlaceOpen(bool& flag, bool open);
    // Closes every chat place; tells the views only when something was open.
    void closePlaces();
    // The user asked about today (the menu's command): the box of the chat
    // about today that shows takes the keys.
    void askToday() { emit todayAsked(); }

    // What is known of the agents.
    std::optional<chat::ChatAgentChoice> agentChoice;
    bool checkingAgent = false;
    std::map<ChatAgent, chat::ChatAgentReadiness> agentReadiness;
    std::optional<Timestamp> agentsCheckedAt;
    std::set<ChatAgent> signedOut;

    // A cited item's title and its opening; none and false until the model
    // sets them, and once the model is gone.
    std::function<QCoro::Task<std::optional<QString>>(const QString& key)> itemTitle;
    std::function<QCoro::Task<bool>(const QString& key)> openItem;
    // Every recorded meeting, read on the meeting store's worker; set where
    // the store is made, none before. What the last look-up of a meeting
    // chat found among them, by meeting id, for the chat's prompt.
    std::function<QCoro::Task<std::vector<MeetingRecord>>()> recordedMeetings;
    std::map<QString, chat::ChatMeetingDetails> recordedMeetingDetails;

    // What today's plan holds for a meeting, for the demo's known answers;
    // set at composition (the plan is worked out above this area).
    std::function<chat::SampleMeetingPlan(AppModel&, const Meeting&)> sampleMeetingPlan;

    // Opens a web address; copies a text.
    std::function<bool(const QString& url)> openLink;
    std::function<void(const QString& text)> copy;

  signals:
    void generationChanged();
    void placesChanged();
    void agentsChanged();
    void todayAsked();
    // A look-up of the recorded meetings changed `recordedMeetingDetails`.
    void meetingDetailsChanged();

  private:
    std::unique_ptr<chat::ChatLibrary> library_;
    int generation_ = 0;
};

} // namespace brx

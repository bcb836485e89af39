#pragma once

// One chat pane, bound to the live session of its scope: every text the
// pane shows (header, empty state, agent line or agreement card, notice,
// question box, agent picker), its transcript's rows, and what its buttons
// and keys do. The draft of each scope is kept with the hub, so it outlives
// the pane being rebuilt or scrolled away.
//
// A place shows a chat with
//     auto* pane = new chat::ChatPaneModel(model, ChatScope::ofPerson(key), Presentation::compact, parent);
//     pane->setPlace({...});   // optional: close, leave, own new chat, Settings
// and in QML `ChatPane { pane: <that object>; width: …; height: … }`.
//
// Everything here runs on the main thread.

#include "chat/ChatComposer.h"
#include "chat/ChatConsent.h"
#include "chat/ChatThread.h"
#include "chat/ChatTranscript.h"
#include "foundation/SoonOnce.h"
#include "foundation/Timestamp.h"
#include "model/ModelParts.h"
#include "model/records/Person.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

namespace brx {
class AppModel;
class ChangeHandler;
class ChatHub;
} // namespace brx

namespace brx::chat {

class ChatSession;

// What the pane calls the things its scope names.
struct ChatPaneNames {
    std::function<QString(Timestamp day)> dayTitle;
    std::function<std::optional<Person>(const QString& id)> person;
    std::function<std::optional<QString>(const QString& id)> meetingTitle;
};
// The model's names: the day as the day book names it; the person the hub
// finds for that key; the meeting's title as the calendar or the last
// look-up of the recorded meetings has it.
ChatPaneNames chatPaneNames(AppModel& model);

// The scope's name after "About " and in the new-chat tooltip: "everything",
// "today" for the title "Today", else the title.
QString chatScopeName(const ChatScope& scope, const QString& title);

// What the place gives the pane; each optional.
struct ChatPlace {
    std::function<void()> close;    // a close button in the full header
    QString closeHelp;
    std::function<void()> startNew; // in place of the hub's new chat
    std::function<void()> leave;    // Escape in an empty box
    std::function<void()> openSettings; // the Settings window, on Agents
};

class ChatPaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A place makes its chat pane.")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool full READ full CONSTANT)
    Q_PROPERTY(double compactHeight READ compactHeight NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY changed)
    Q_PROPERTY(QString headerTitleHelp READ headerTitleHelp NOTIFY changed)
    Q_PROPERTY(QString headerSubtitle READ headerSubtitle NOTIFY changed)
    Q_PROPERTY(bool hasMessages READ hasMessages NOTIFY changed)
    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(QString newChatTitle READ newChatTitle CONSTANT)
    Q_PROPERTY(QString newChatHelp READ newChatHelp NOTIFY changed)
    Q_PROPERTY(bool compactNewChatShown READ compactNewChatShown NOTIFY changed)
    Q_PROPERTY(bool closeShown READ closeShown NOTIFY changed)
    Q_PROPERTY(QString closeHelp READ closeHelp NOTIFY changed)
    Q_PROPERTY(QString intro READ intro NOTIFY changed)
    Q_PROPERTY(QStringList suggestions READ suggestions NOTIFY changed)
    Q_PROPERTY(QString suggestionHelp READ suggestionHelp CONSTANT)
    Q_PROPERTY(QString prompt READ prompt NOTIFY changed)
    Q_PROPERTY(QString agentLine READ agentLine NOTIFY changed)
    Q_PROPERTY(bool consentShown READ consentShown NOTIFY changed)
    Q_PROPERTY(QString consentHeading READ consentHeading NOTIFY changed)
    Q_PROPERTY(QString consentText READ consentText NOTIFY changed)
    Q_PROPERTY(QString consentAgree READ consentAgree NOTIFY changed)
    Q_PROPERTY(QString consentAgreeHelp READ consentAgreeHelp NOTIFY changed)
    Q_PROPERTY(QString consentInstead READ consentInstead NOTIFY changed)
    Q_PROPERTY(QString consentInsteadHelp READ consentInsteadHelp NOTIFY changed)
    Q_PROPERTY(QString notice READ notice NOTIFY changed)
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY draftChanged)
    Q_PROPERTY(bool fieldEnabled READ fieldEnabled NOTIFY changed)
    Q_PROPERTY(QString sendHelp READ sendHelp CONSTANT)
    Q_PROPERTY(QString sendName READ sendName CONSTANT)
    Q_PROPERTY(QString stopHelp READ stopHelp CONSTANT)
    Q_PROPERTY(QString stopName READ stopName CONSTANT)
    Q_PROPERTY(bool pinned READ pinned NOTIFY pinnedChanged)
    Q_PROPERTY(QString agentLabel READ agentLabel NOTIFY changed)
    Q_PROPERTY(QString agentLogo READ agentLogo NOTIFY changed)
    Q_PROPERTY(bool agentLogoInk READ agentLogoInk NOTIFY changed)
    Q_PROPERTY(QString pickerHelp READ pickerHelp CONSTANT)
    Q_PROPERTY(QString pickerSpoken READ pickerSpoken NOTIFY changed)
    Q_PROPERTY(bool choosingAgent READ choosingAgent WRITE setChoosingAgent NOTIFY changed)
    Q_PROPERTY(QVariantList pickerRows READ pickerRows NOTIFY changed)
    Q_PROPERTY(QString checkAgainTitle READ checkAgainTitle CONSTANT)
    Q_PROPERTY(QString checkAgainHelp READ checkAgainHelp CONSTANT)
    Q_PROPERTY(QString codeCopyHelp READ codeCopyHelp CONSTANT)
    Q_PROPERTY(QString userSpokenPrefix READ userSpokenPrefix CONSTANT)
    Q_PROPERTY(QString dotsName READ dotsName CONSTANT)
    Q_PROPERTY(ChatTranscript* transcript READ transcript CONSTANT)

  public:
    enum class Presentation { full, compact };

    ChatPaneModel(AppModel& model, ChatScope scope, Presentation presentation = Presentation::full,
                  QObject* parent = nullptr);
    ~ChatPaneModel() override;

    void setPlace(ChatPlace place);
    void setNames(ChatPaneNames names);
    void setCompactHeight(double height);
    // Another scope: the draft empties, the old scope goes off screen and
    // the new one comes on.
    void setScope(const ChatScope& scope);
    const ChatScope& scope() const { return scope_; }
    ChatSession* session() const { return session_.get(); }

    bool shown() const;
    bool full() const { return presentation_ == Presentation::full; }
    double compactHeight() const { return compactHeight_; }
    QString accessibleName() const { return QStringLiteral("Chat about ") + title_; }
    QString headerTitle() const;
    QString headerTitleHelp() const;
    QString headerSubtitle() const { return QStringLiteral("About ") + chatScopeName(scope_, title_); }
    bool hasMessages() const;
    bool running() const;
    static QString newChatTitle() { return QStringLiteral("New chat"); }
    QString newChatHelp() const;
    bool compactNewChatShown() const;
    bool closeShown() const { return bool(place_.close); }
    QString closeHelp() const { return place_.closeHelp; }
    QString intro() const;
    QStringList suggestions() const;
    static QString suggestionHelp();
    QString prompt() const;
    QString agentLine() const;
    bool consentShown() const;
    QString consentHeading() const { return consent().heading; }
    QString consentText() const { return consent().paragraph; }
    QString consentAgree() const { return consent().agreeTitle; }
    QString consentAgreeHelp() const { return consent().agreeHelp; }
    QString consentInstead() const { return consent().insteadTitle; }
    QString consentInsteadHelp() const { return consent().insteadHelp; }
    QString notice() const;
    QString draft() const;
    void setDraft(const QString& draft);
    bool canSend() const;
    bool fieldEnabled() const;
    static QString sendHelp() { return QStringLiteral("Ask (Return). Shift-Return starts a new line."); }
    static QString sendName() { return QStringLiteral("Ask"); }
    static QString stopHelp() { return QStringLiteral("Stop this answer"); }
    static QString stopName() { return QStringLiteral("Stop"); }
    bool pinned() const { return pinned_; }
    QString agentLabel() const;
    QString agentLogo() const { return chatAgentLogo(agent()).asset; }
    bool agentLogoInk() const { return chatAgentLogo(agent()).ink; }
    static QString pickerHelp() { return QStringLiteral("Choose who answers. Changing agents starts a new chat."); }
    QString pickerSpoken() const { return QStringLiteral("Chat agent, ") + agentLabel(); }
    bool choosingAgent() const { return choosingAgent_; }
    void setChoosingAgent(bool open);
    QVariantList pickerRows() const;
    std::vector<ChatPickerRow> pickerRowValues() const;
    static QString checkAgainTitle() { return QStringLiteral("Check again"); }
    static QString checkAgainHelp() {
        return QStringLiteral("Look again for the agents on this computer and whether each is signed in");
    }
    static QString codeCopyHelp() { return QStringLiteral("Copy it"); }
    static QString userSpokenPrefix() { return QStringLiteral("You: "); }
    static QString dotsName() { return QStringLiteral("Answering"); }
    ChatTranscript* transcript() const { return transcript_; }
    // The agent the agreement card offers instead of a snapshot agent.
    ChatAgent insteadAgent() const;

    // The send action: true when the hub took the question.
    Q_INVOKABLE bool send();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void startNew();
    Q_INVOKABLE void closePane();
    Q_INVOKABLE void chooseSuggestion(int index);
    Q_INVOKABLE void agree();
    Q_INVOKABLE void useInstead();
    Q_INVOKABLE void pickAgent(int row);
    Q_INVOKABLE void togglePicker() { setChoosingAgent(!choosingAgent_); }
    Q_INVOKABLE void checkAgents(bool again);
    // A key in the box; true when it was handled.
    Q_INVOKABLE bool keyPressed(int key, int modifiers);
    // The user's scroll came to rest at this geometry.
    Q_INVOKABLE void scrolled(double offset, double container, double content);
    // The box gained or lost the focus.
    Q_INVOKABLE void setComposing(bool composing);
    // An answer ended: whether the box takes the focus back.
    Q_INVOKABLE bool takeFocusBack(bool otherControlFocused);
    // The box takes the focus now, or as soon as it is made; a box made
    // asks this once.
    void askFocus();
    Q_INVOKABLE bool takeFocusOnShow();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void askOther();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void openChip(const QString& key);
    // A link in an answer: web pages only, through the app's opener.
    Q_INVOKABLE void openLink(const QString& link);
    // The pane came on screen or went; the place calls these with its view.
    Q_INVOKABLE void setOnScreen(bool on);

  signals:
    void changed();
    void draftChanged();
    void pinnedChanged();
    // The box takes the focus (a suggestion chosen).
    void focusComposer();
    // The box gives the focus up (Escape in an empty box).
    void releaseComposer();
    // The place's close, or Escape in an empty box where that leaves the
    // place: the view hosting the pane closes it.
    void closeAsked();
    // An answer ended while the box had the focus as it started.
    void answerEnded();
    // The transcript goes to its end if it follows the newest text.
    void followNewest();

  private:
    void bind();
    void refresh();
    // The scope's names again, from what they are read from; true when
    // they changed.
    bool readNames();
    void syncTranscript();
    void setPinned(bool pinned);
    ChatAgent agent() const;
    SnapshotConsentTexts consent() const;
    QString shortName() const;
    QString& draftSlot() const;
    ChatHub& hub() const;
    std::optional<ChatAgent> otherReady() const;
    Timestamp now() const;

    ModelPointer model_;
    ChatScope scope_;
    Presentation presentation_;
    double compactHeight_ = 320;
    ChatPlace place_;
    ChatPaneNames names_;
    QString title_;
    std::optional<Person> person_;
    // The names follow the calendar, the recorded meetings' look-up, the
    // people and the day they are read from.
    std::shared_ptr<ChangeHandler> namesWatch_;
    SoonOnce namesSoon_{this, [this] {
        if (readNames()) emit changed();
    }};
    std::shared_ptr<ChatSession> session_;
    QMetaObject::Connection threadWatch_, runningWatch_, noticeWatch_;
    ChatTranscript* transcript_;
    QTimer tick_;
    bool pinned_ = true;
    bool composing_ = false;
    bool giveBackFocus_ = false;
    bool focusOnShow_ = false;
    bool choosingAgent_ = false;
    bool wasRunning_ = false;
    bool onScreen_ = false;
    std::size_t lastCount_ = 0;
};

} // namespace brx::chat

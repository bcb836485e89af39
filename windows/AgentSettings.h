#pragma once

// The Agents tab of the settings window: a row per coding agent with its
// hooks' state, the agent a card opens first, how long a waiting agent is
// held, which agents notify when they finish, keeping the computer awake,
// asking in the terminal, the commands that give the agents the app's tools
// and the two switches on what agents may read, which an organisation can
// force.

#include "model/LoopEnums.h"
#include "model/records/CodingAgent.h"
#include "platform/AgentPresence.h"
#include "service/AgentPrompts.h"
#include "windows/FixSettings.h"
#include "windows/SettingsView.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

// The state of an agent's row: its kind ("working", "problem", "waiting",
// "off"), the line under its title and the whole text in its help.
struct AgentRowState {
    QString kind;
    QString detail;
    QString fullDetail;
    bool operator==(const AgentRowState&) const = default;
};

// The status line of the agent's hooks: the server's trouble while it does
// not serve; else outdated, awaiting trust, set up or not, connected.
QString agentHookStatus(const AppModel& model, LoopSource agent);
AgentRowState agentRowState(const AppModel& model, LoopSource agent);

// Cursor's row and finish switch show once Cursor is known here: its link
// handler, its hooks set up or outdated, or heard from.
bool cursorPresent(const AppModel& model);

// An agent is on this computer when its link handler exists or the login
// shell finds its command; Grok Bot only by its handler; copying the prompt
// always.
bool agentAvailable(const AppModel& model, const AgentPresence& presence, CodingAgent agent);
// The agent a card opens: the chosen one when it is available, else the
// fallback (copying the prompt when no agent at all is here).
CodingAgent resolvedCodingAgent(const AppModel& model, const AgentPresence& presence);

// The "Start work in" picker: its options {label, value} ("" for automatic),
// the one chosen, the help (its fixed start and the resolved agent's
// explanation) and the note when the chosen agent is not here (else empty).
struct StartWorkIn {
    QVariantList options;
    int current = 0;
    QString help;
    QString note;
};
// The simple look names the copy option "Copy the prompt".
StartWorkIn startWorkIn(const AppModel& model, const AgentPresence& presence,
                        SettingsLook look = SettingsLook::full);

// The caption of the context switch.
QString contextSearchNote(const AppModel& model);

class AgentSettingsView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SettingsView* view READ view WRITE setView NOTIFY changed)
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(QString headingHelp READ headingHelp NOTIFY changed)
    Q_PROPERTY(QVariantList agents READ agents NOTIFY changed)
    Q_PROPERTY(bool hasSetupNote READ hasSetupNote NOTIFY changed)
    Q_PROPERTY(AgentSetupNoteView* setupNote READ setupNote CONSTANT)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)
    Q_PROPERTY(QString confirmingAgent READ confirmingAgent WRITE setConfirmingAgent NOTIFY changed)
    Q_PROPERTY(QString confirmingFile READ confirmingFile NOTIFY changed)
    Q_PROPERTY(QVariantList startOptions READ startOptions NOTIFY changed)
    Q_PROPERTY(int startCurrent READ startCurrent NOTIFY changed)
    Q_PROPERTY(QString startHelp READ startHelp NOTIFY changed)
    Q_PROPERTY(QString startNote READ startNote NOTIFY changed)
    Q_PROPERTY(QVariantList holdOptions READ holdOptions CONSTANT)
    Q_PROPERTY(int holdCurrent READ holdCurrent NOTIFY changed)
    Q_PROPERTY(QVariantList switches READ switches NOTIFY changed)
    Q_PROPERTY(QVariantList tools READ tools NOTIFY changed)
    Q_PROPERTY(QVariantList managedSwitches READ managedSwitches NOTIFY changed)
    Q_PROPERTY(QVariantMap portOffer READ portOffer NOTIFY changed)
    Q_PROPERTY(int gap READ gap CONSTANT)
    Q_PROPERTY(int groupGap READ groupGap CONSTANT)
    Q_PROPERTY(FixSettingsModel* fixes READ fixes CONSTANT)

  public:
    explicit AgentSettingsView(QObject* parent = nullptr);
    ~AgentSettingsView() override;

    SettingsView* view() const { return view_; }
    void setView(SettingsView* view);
    // For the tests and the gallery: the model, without a settings window.
    void setModel(AppModel& model);
    // What re-reads the hooks files when the tab shows and whenever a window
    // of the app takes the focus (agents::refreshAgentHookState unless set,
    // for tests).
    void setHookRefresh(std::function<void(AppModel&)> refresh) { refreshHooks_ = std::move(refresh); }
    // What is known of the agents on this computer (asked in the background
    // when the model is set).
    void setPresence(const AgentPresence& presence);
    // The look drawn: the window's, unless a test or the gallery sets one.
    // The simple look has one switch for every agent's finished turns.
    void setLook(SettingsLook look);
    SettingsLook look() const;
    bool simpleLook() const { return look() == SettingsLook::simple; }

    // The space between a row's parts, and between the rows of the form.
    int gap() const { return 8; }
    int groupGap() const { return 14; }

    QString heading() const;
    QString headingHelp() const;
    // Each agent shown: {source, name, symbol, logo, ink, kind (the row's
    // ConnectionState kind), detail, fullDetail, copyLabel,
    // copyHelp, copyEnabled, setUpShown, setUpHelp, setUpEnabled}.
    QVariantList agents() const;
    bool hasSetupNote() const;
    AgentSetupNoteView* setupNote() const { return note_; }
    // The group after the coding agents: where fixes are filed and whether
    // they start on their own.
    FixSettingsModel* fixes() const { return fixes_; }
    // The fixed words of the tab: its picker and row titles, the "Set up…"
    // button and the tools row's title and caption.
    QVariantMap texts() const;
    QVariantList startOptions() const { return start_.options; }
    int startCurrent() const { return start_.current; }
    QString startHelp() const { return start_.help; }
    QString startNote() const { return start_.note; }
    QVariantList holdOptions() const;
    int holdCurrent() const;
    // The finish, keep-awake and terminal switches: {key, title, help, on}.
    QVariantList switches() const;
    // The two tools buttons: {key, label, help}.
    QVariantList tools() const;
    // {key, title, help, on, forced (the switch then disabled), forcedText,
    // caption}.
    QVariantList managedSwitches() const;

    // While another user's program holds the hook port: {text, removeTitle,
    // removeHelp, removeEnabled, portTitle, portHelp, portEnabled}; empty
    // otherwise.
    QVariantMap portOffer() const;

    // The last thing a copy button of the tab put on the clipboard: an agent's
    // source text, "handoff" or "codexTools"; empty before any copy.
    QString copied() const { return copied_; }

    // The agent (its source's raw value) whose set-up waits for the user's
    // yes, and its hooks file as the user knows it; empty when none waits.
    QString confirmingAgent() const { return confirming_; }
    void setConfirmingAgent(const QString& source);
    QString confirmingFile() const;

    Q_INVOKABLE void copyHooks(const QString& source);
    // Asks before writing an agent's hooks; `add` writes them.
    Q_INVOKABLE void setUp(const QString& source);
    Q_INVOKABLE void add(const QString& source);
    Q_INVOKABLE void copyTools(const QString& key);
    Q_INVOKABLE void chooseStart(const QString& value);
    Q_INVOKABLE void chooseHold(int seconds);
    Q_INVOKABLE void setSwitch(const QString& key, bool on);
    // The port offer's buttons: Brenvix's hooks taken out of the agents'
    // files, and the server moved to a free port (the hooks of ours follow
    // it once it listens there).
    Q_INVOKABLE void removeAllHooks();
    Q_INVOKABLE void useAnotherPort();

  signals:
    void changed();

  private:
    void follow(AppModel* model);
    void recompute();

    SettingsView* view_ = nullptr;
    std::optional<SettingsLook> look_;
    AppModel* model_ = nullptr;
    AgentPresence presence_;
    QVariantList shownAgents_; // the agents' rows as the view was last told
    std::function<void(AppModel&)> refreshHooks_;
    StartWorkIn start_;
    AgentSetupNoteView* note_ = nullptr;
    FixSettingsModel* fixes_ = nullptr;
    QString copied_;
    QString confirming_;
    std::vector<QMetaObject::Connection> watching_;
};

} // namespace brx::windows

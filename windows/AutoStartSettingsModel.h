#pragma once

// The settings section "Start fixes automatically" of one fix tracker, in
// both looks: whether a filed fix is handed to a coding agent on its own,
// which agent (or, in Linear, which agent user and the repository of its
// pull requests), the daily cap, the one-time set-up steps of the agent's
// lane and the sentence of what still blocks it. Every text, row and bound
// is made here; the views only draw them. The Cursor key is never held in a
// property: the view hands its field's text to saveCursorKey and clears the
// field.

#include "state/SettingsRecords.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

class AutoStartSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool linear READ linear NOTIFY changed)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)
    Q_PROPERTY(bool isOn READ isOn NOTIFY changed)
    Q_PROPERTY(bool toggleEnabled READ toggleEnabled NOTIFY changed)
    Q_PROPERTY(QStringList agentRows READ agentRows NOTIFY changed)
    Q_PROPERTY(int agentCurrent READ agentCurrent NOTIFY changed)
    Q_PROPERTY(QStringList repoRows READ repoRows NOTIFY changed)
    Q_PROPERTY(int repoCurrent READ repoCurrent NOTIFY changed)
    Q_PROPERTY(int dailyCap READ dailyCap NOTIFY changed)
    Q_PROPERTY(int capFrom READ capFrom CONSTANT)
    Q_PROPERTY(int capTo READ capTo CONSTANT)
    Q_PROPERTY(QString setupKind READ setupKind NOTIFY changed)
    Q_PROPERTY(QStringList setupSteps READ setupSteps NOTIFY changed)
    Q_PROPERTY(bool confirmShown READ confirmShown NOTIFY changed)
    Q_PROPERTY(bool workflowConfirmed READ workflowConfirmed NOTIFY changed)
    Q_PROPERTY(bool keyStored READ keyStored NOTIFY changed)
    Q_PROPERTY(QString blocking READ blocking NOTIFY changed)
    // The set-up block's layout: between its parts, between its steps, and
    // inside its rows of buttons.
    Q_PROPERTY(double setupSpacing READ setupSpacing CONSTANT)
    Q_PROPERTY(double stepSpacing READ stepSpacing CONSTANT)
    Q_PROPERTY(double rowSpacing READ rowSpacing CONSTANT)

  public:
    explicit AutoStartSettingsModel(QObject* parent = nullptr);

    void setModel(AppModel* model);
    // The tracker the section edits; none hides it.
    void setTracker(std::optional<FixTracker> tracker);
    // The simple look's settings word the toggle's help and its caption
    // their own way.
    void setSimpleLook(bool simple);

    bool shown() const { return bool(tracker_); }
    bool linear() const;
    // The section's words: heading, toggle, toggleHelp, caption, agentLabel,
    // agentHelp, repoLabel, repoHelp, codexLine, capLabel, capHelp,
    // setupHeading, workflowLine, workflowSymbol, dot, confirmLabel, approve,
    // checkAgain, keyPlaceholder, keyHint, saveKey, removeKey.
    QVariantMap texts() const;
    bool isOn() const;
    // Switching off always; on only while nothing blocks it.
    bool toggleEnabled() const;
    // GitHub: "Choose an agent", Claude Code, Cursor. Linear: "Choose an
    // agent in Linear", the stored delegate when the list lacks it, then the
    // workspace's agents. The current row is -1 for an agent no row offers.
    QStringList agentRows() const;
    int agentCurrent() const;
    // Linear only: "Choose a repository", the stored one when the list lacks
    // it, then the repositories offered for fixes.
    QStringList repoRows() const;
    int repoCurrent() const;
    int dailyCap() const;
    static constexpr int capFrom() { return 1; }
    static constexpr int capTo() { return 20; }
    static constexpr double setupSpacing() { return 6; }
    static constexpr double stepSpacing() { return 3; }
    static constexpr double rowSpacing() { return 4; }
    // "linear", "claude", "cursor" or "" for no set-up block.
    QString setupKind() const;
    // The set-up block's steps, each "<n>. <step>".
    QStringList setupSteps() const;
    // The workflow confirmation shows when Claude's workflow can't be read.
    bool confirmShown() const;
    bool workflowConfirmed() const;
    bool keyStored() const;
    // What blocks auto start while it is off; empty while it is on.
    QString blocking() const;

    Q_INVOKABLE void setOn(bool on);
    Q_INVOKABLE void chooseAgent(int row);
    Q_INVOKABLE void chooseRepo(int row);
    Q_INVOKABLE void setDailyCap(int cap);
    Q_INVOKABLE void setWorkflowConfirmed(bool confirmed);
    // Stores the key, trimmed (saveSecret: the model holds it for the run at
    // once, and the keyring's write is not waited for; a refusal is logged);
    // false (and nothing stored) for a blank one.
    Q_INVOKABLE bool saveCursorKey(const QString& typed);
    // Whether the typed text would be saved: not blank.
    Q_INVOKABLE static bool isSavableKey(const QString& typed);
    Q_INVOKABLE void removeCursorKey();
    Q_INVOKABLE void checkAgain();
    Q_INVOKABLE void openApprove();

    // The text that names the section's check: "github" or "linear", ":",
    // the tracker's id, ":" and the stored agent's raw name.
    QString checkKey() const;

  signals:
    void changed();

  private:
    FixAutoStart settings() const;
    // Changes one field the way every control does: a change that leaves
    // something missing switches auto start off.
    void change(const std::function<void(FixAutoStart&)>& edit);
    std::vector<LinearAgentUser> agentChoices() const;
    QStringList repoChoices() const;
    void follow();
    void runCheck();

    AppModel* model_ = nullptr;
    std::optional<FixTracker> tracker_;
    bool simpleLook_ = false;
    QString checked_;
    std::vector<QMetaObject::Connection> watching_;
};

} // namespace brx::windows

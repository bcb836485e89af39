#pragma once

// Between the views and two features of other parts of the app: the note
// shown after adding the app's hooks to a coding agent, the question asked
// before adding them, and the question asked before signing in with a
// session handed over by a link.

#include "model/AgentSetupNote.h"
#include "model/LoopEnums.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brx {

class AppModel;

// "Add Brenvix to <agent>?" (the name empty without an agent).
QString agentHooksPromptTitle(const std::optional<LoopSource>& agent);
// What adding does to the agent's settings file at `filePath`.
QString agentHooksPromptMessage(const QString& filePath);

// The look of a set-up note: a tick or a warning sign.
struct AgentSetupNoteLook {
    QString symbol;
    bool succeeded = false;
};
AgentSetupNoteLook agentSetupNoteLook(const AgentSetupNote& note);

// A set-up note for the views.
class AgentSetupNoteView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(bool succeeded READ succeeded NOTIFY changed)

  public:
    using QObject::QObject;
    void setNote(const AgentSetupNote& note);

    QString text() const { return note_.text; }
    QString symbol() const { return agentSetupNoteLook(note_).symbol; }
    bool succeeded() const { return note_.succeeded; }

  signals:
    void changed();

  private:
    AgentSetupNote note_;
};

// A confirmation for the views (ConfirmPrompt.qml draws it): whether it
// shows, its title and message, and the words of its two buttons.
class ConfirmationPrompt : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a base of the app's prompts")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString confirmTitle READ confirmTitle CONSTANT)
    Q_PROPERTY(QString cancelTitle READ cancelTitle CONSTANT)

  public:
    using QObject::QObject;

    virtual bool shown() const = 0;
    virtual QString title() const = 0;
    virtual QString message() const = 0;
    virtual QString confirmTitle() const = 0;
    QString cancelTitle() const { return QStringLiteral("Cancel"); }

  signals:
    void changed();
};

// The question before the app's hooks go into a coding agent's settings
// file. Shown while `source` (the agent, as its source's raw value:
// "claudeCode", "codex", "cursor") is set; any answer or dismissal clears
// it. "Add" comes back through `add`, for the caller to install the hooks.
// A view that holds the agent waiting for a yes binds it both ways:
//   AgentHooksDialog { prompt: AgentHooksPrompt {
//       source: flow.confirmingAgent; filePath: ...
//       onSourceChanged: flow.confirmingAgent = source
//       onAdd: (source) => ... } }
class AgentHooksPrompt : public ConfirmationPrompt {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY changed)
    Q_PROPERTY(QString filePath READ filePath WRITE setFilePath NOTIFY changed)

  public:
    using ConfirmationPrompt::ConfirmationPrompt;

    QString source() const { return source_; }
    void setSource(const QString& source);
    QString filePath() const { return filePath_; }
    void setFilePath(const QString& path);
    bool shown() const override { return agent().has_value(); }
    QString title() const override { return agentHooksPromptTitle(agent()); }
    QString message() const override { return agentHooksPromptMessage(filePath_); }
    QString confirmTitle() const override { return QStringLiteral("Add"); }

    Q_INVOKABLE void confirm();
    Q_INVOKABLE void cancel();
    // The dialog went away without an answer.
    Q_INVOKABLE void dismissed() { setSource({}); }

  signals:
    void add(const QString& source);

  private:
    std::optional<LoopSource> agent() const;

    QString source_;
    QString filePath_;
};

// The question before signing in with a session handed over by a link,
// shown while the model holds a pending hand-over. Only an answer closes it.
class SignInHandoffPrompt : public ConfirmationPrompt {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the shell with the model")

  public:
    explicit SignInHandoffPrompt(AppModel& model, QObject* parent = nullptr);

    bool shown() const override;
    QString title() const override;
    QString message() const override;
    QString confirmTitle() const override { return QStringLiteral("Sign In"); }

    Q_INVOKABLE void signIn() { answer(true); }
    Q_INVOKABLE void cancel() { answer(false); }

  private:
    void answer(bool accepted);

    AppModel& model_;
};

} // namespace brx

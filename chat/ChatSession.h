#pragma once

// One chat conversation run against the agent its thread names. Every
// question is one turn: the question and an empty answer go into the thread,
// the agent's tool is found and started through the session's environment,
// its output lines are parsed into events that grow the answer (text, the
// tools it uses, its own session id), and at the end of the turn the
// outcome is recorded on the answer and the thread goes to the save
// callback, once per question. At most one turn runs at a time; turns are
// told apart by their generation, so output of a stopped turn never reaches
// a newer one.
//
// Everything here runs on the main thread.

#include "chat/ChatFailure.h"
#include "chat/ChatProcess.h"
#include "chat/ChatSessionHandle.h"
#include "chat/ChatThread.h"
#include "foundation/Clock.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::chat {

class ChatStreamParser;
struct ChatEvent;

// Everything outside the session that a turn reaches.
struct ChatEnvironment {
    // The tool server's port and per-install token.
    std::uint16_t port = 0;
    QString token;
    // The folder under which each turn's files are made.
    QString folder;
    // The names of the app's tools the agent may call.
    QStringList tools;
    // The longest a turn's process may run, in seconds.
    double timeoutSeconds = 180;
    // What the agent's environment is built from.
    QMap<QString, QString> parentEnvironment;
    // Where the agent's executable is; none when it is not installed.
    std::function<QCoro::Task<std::optional<QString>>(ChatAgent)> findBinary;
    // A new process object for one turn.
    std::function<std::shared_ptr<ChatProcess>()> makeProcess;
    // A fresh identifier (the app's: a new random UUID in lower case).
    std::function<QString()> newID;
    // The dates of messages, and the wait of `exitGrace`.
    Clock* clock = &Clock::system();
    // How long a turn's process may go on after the session stopped reading
    // it, in seconds.
    double exitGrace = 5;
};

// The thread title for a first question: invisible characters removed, each
// run of white space one blank, trimmed, and cut to 80 characters with "…".
QString chatTitle(QStringView question);

// The failure for a run that ended before its turn did.
ChatFailure exitFailure(const ChatProcessExit& exit, ChatAgent agent);

class ChatSession : public QObject, public ChatSessionHandle {
    Q_OBJECT
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
    Q_PROPERTY(QString systemPrompt READ systemPrompt WRITE setSystemPrompt NOTIFY systemPromptChanged)
    Q_PROPERTY(QString notice READ noticeText NOTIFY noticeChanged)

  public:
    using Save = std::function<void(const ChatThread&)>;

    ChatSession(ChatThread thread, QString systemPrompt, ChatEnvironment environment, Save onSave,
                QObject* parent = nullptr);
    ~ChatSession() override;

    // The observed fields; a write signals only a change.
    const ChatThread& thread() const { return thread_; }
    bool isRunning() const override { return isRunning_; }
    const QString& systemPrompt() const { return systemPrompt_; }
    void setSystemPrompt(const QString& prompt);
    const std::optional<QString>& notice() const { return notice_; }
    QString noticeText() const { return notice_.value_or(QString()); }
    void setNotice(const std::optional<QString>& notice);
    void setSharesHistory(bool shares);

    const ChatEnvironment& environment() const { return environment_; }
    // The process of the latest turn that started.
    const std::shared_ptr<ChatProcess>& process() const { return process_; }
    // The number of the latest turn; 0 before the first.
    qint64 generation() const { return generation_; }

    // Starts a turn for the question; false (and nothing changes) when a turn
    // runs or the question is blank.
    bool send(const QString& question);
    // Ends the running turn as cancelled; nothing when none runs.
    void stop();
    // Ends the turn of generation `g` with the failure (none: success);
    // nothing when that turn is no longer current.
    void finish(qint64 g, const std::optional<ChatFailure>& failure);
    // The working line of the answer being written: the label of its newest
    // running tool.
    std::optional<QString> activity() const;

    // The hub's view of the session.
    const ChatThread& chatThread() const override { return thread_; }
    void stopTurn() override { stop(); }

  signals:
    void threadChanged();
    void isRunningChanged();
    void systemPromptChanged();
    void noticeChanged();
    void sharesHistoryChanged();

  private:
    QCoro::Task<> runTurn(QString question, std::vector<ChatMessage> history, qint64 g);
    bool isCurrent(qint64 g) const { return isRunning_ && generation_ == g; }
    void apply(const ChatEvent& event, qint64 g);
    void refreshAnswer();
    ChatMessage* answer();
    void setRunning(bool running);

    ChatThread thread_;
    bool isRunning_ = false;
    QString systemPrompt_;
    std::optional<QString> notice_;
    bool sharesHistory_ = true;
    ChatEnvironment environment_;
    Save onSave_;
    std::shared_ptr<ChatProcess> process_;
    std::optional<QCoro::Task<>> turnTask_;
    qint64 generation_ = 0;
    QStringList blocks_;
    bool blockOpen_ = false;
    // The blocks changed since the answer was last rebuilt from them.
    bool answerStale_ = false;
    std::optional<QString> startedSession_;
};

} // namespace brx::chat

#pragma once

// The chat process that runs an agent's real command-line tool as a child
// process: it makes the run's private turn folder and input files, starts
// the tool in a process group of its own with exactly the launch's
// environment, reads standard output line by line into the stream, keeps
// the last of standard error, stops the run at its time limit, and on every
// ending stops what is left of the group, removes the run's files and
// reports one exit. While its child or the child's group lives, the run is
// listed in its registry so that quitting can stop it.
//
// Lines are split at line feeds only (a carriage return stays part of the
// line) and decoded as UTF-8 with bad bytes replaced. A line longer than an
// agent may write is dropped up to its line feed and the stream says the
// output was unreadable.
//
// Once the run has ended no timer of it signals anything: only a clean-up
// of the group under way, which has not yet found the group empty, signals
// the group (whose number stays taken while it has members), and the child
// itself is signalled through a process file descriptor, never by a number
// that may have been given to another process.
//
// Everything here runs on the main thread.

#include "chat/ChatProcess.h"
#include "chat/ChatProcesses.h"
#include "foundation/Clock.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QProcess;
class QSocketNotifier;

namespace brx {
class AppModel;
} // namespace brx

namespace brx::chat {

class AgentProcessRunner final : public ChatProcess, public ChatRun,
                                 public std::enable_shared_from_this<AgentProcessRunner> {
  public:
    struct Options {
        ChatProcesses* registry = &ChatProcesses::shared();
        Clock* clock = &Clock::system();
        // Between the polite stop signal and the forced one.
        double grace = 3;
        // How long, after the child has ended, standard output may stay open.
        double drain = 2;
        // Told of every signal sent (not the probes): the group as a negative
        // number, the child as its process id.
        std::function<void(int target, int signal)> sent;
    };

    static std::shared_ptr<AgentProcessRunner> make(Options options);
    static std::shared_ptr<AgentProcessRunner> make() { return make(Options{}); }
    ~AgentProcessRunner() override;

    std::expected<ChatOutput, ChatStartError> start(const ChatLaunch& launch) override;
    void cancel() override { stop(ChatProcessExit::Reason::cancelled); }

    void terminate() override { stop(ChatProcessExit::Reason::cancelled); }
    bool settled() override;
    void forceStop() override;

    // The child's process id and its own group, once launched.
    std::optional<int> pid() const { return pid_; }
    std::optional<int> group() const { return group_; }

  private:
    explicit AgentProcessRunner(Options options);
    void stop(ChatProcessExit::Reason reason);
    void readOutput();
    void readError();
    void childEnded(int status);
    void drainEnded();
    void closeOutput();
    void takeLines();
    void sayUnreadable();
    void flushPending();
    void finishIfReady();
    void reap();
    void reapCheck(double deadline, bool killed);
    bool groupHasMembers();
    void signalGroup(int signal);
    void signalRun(int signal);
    void signalChild(int signal);
    void removeFiles();
    void unregister();
    void removeRunFiles(const ChatLaunch& launch, bool withFolder);
    // Runs `f` on the runner after `seconds` while the run's timers are
    // armed (they are disarmed when the run ends).
    void afterRunTimer(double seconds, std::function<void(AgentProcessRunner&)> f, bool strong = false);

    Options options_;
    QPointer<QProcess> process_;
    QPointer<QSocketNotifier> outputNotifier_;
    ChatOutput output_;
    int stdoutFd_ = -1;
    int pidfd_ = -1;
    QByteArray pending_;
    bool skippingLine_ = false;
    bool saidUnreadable_ = false;
    QByteArray stderrTail_;
    bool stdoutClosed_ = false;
    std::optional<int> status_;
    ChatProcessExit::Reason reason_ = ChatProcessExit::Reason::exited;
    bool finished_ = false;
    bool reaping_ = false;
    bool registered_ = false;
    QStringList files_;
    std::optional<QString> turnFolder_;
    std::optional<int> pid_;
    std::optional<int> group_;
    // The run's timers act only while this holds true; the context of every
    // wait, gone with the runner.
    std::shared_ptr<bool> timersArmed_ = std::make_shared<bool>(true);
    std::unique_ptr<QObject> context_;
};

// The application's maker of a chat's process: a new runner for every turn,
// listed in the shared registry, on the model's clock.
std::function<std::shared_ptr<ChatProcess>()> firstMakeChatProcess(AppModel& model);

} // namespace brx::chat

#pragma once

// Finding a chat agent's tool on this computer and telling whether it is
// signed in. Nothing is cached: every call looks again. The child processes
// started here (the login shell, the status commands) run in a process group
// of their own, which is killed once they are done or at their time limit,
// so that nothing they started outlives the question.

#include "model/records/ChatAgent.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace brx::chat {

// A value that one waiter awaits and several producers race to set: the
// first value wins, later ones are dropped, and the waiter is called once,
// at the resolution or, when it starts waiting after it, at once. Used on the
// main thread only.
template <class T> class Once {
  public:
    void wait(std::function<void(T)> waiter) {
        if (resolved_) {
            waiter(*value_);
            return;
        }
        waiting_ = std::move(waiter);
    }
    void resolve(T value) {
        if (resolved_)
            return;
        resolved_ = true;
        value_ = std::move(value);
        if (auto waiter = std::exchange(waiting_, nullptr))
            waiter(*value_);
    }

  private:
    bool resolved_ = false;
    std::optional<T> value_;
    std::function<void(T)> waiting_;
};

// The account's home folder, name and login shell from the password
// database, and the temporary folder (ending in "/").
QString accountHome();
QString accountUserName();
QString accountTemporaryFolder();
// The login shell: the account's shell when it is a path, else $SHELL, else
// /bin/zsh when there is one, else /bin/sh.
QString loginShell();

// The names in a folder; empty for a missing folder or any error.
using FolderLister = std::function<QStringList(const QString& folder)>;
QStringList listFolder(const QString& folder);

// The folders searched for the agent's executable, in order, under the home
// folder `home`.
QStringList searchFolders(ChatAgent agent, const QString& home, const FolderLister& list = listFolder);

// The outcome of a short child process: its output, and its exit status
// (the signal number when a signal ended it). None when it could not start.
struct BoundedOutput {
    QByteArray output;
    int status = 0;
};
struct BoundedRun {
    QString program;
    QStringList arguments;
    QProcessEnvironment environment;
    QString workingDirectory;
    bool mergeErrorOutput = false;
    int killAfterMs = 5000;
};
// Starts the run in a process group of its own and calls `done` once. At the
// time limit the whole group is killed and our end of its output closed.
void runBounded(BoundedRun run, std::function<void(std::optional<BoundedOutput>)> done);

// Whether a command name may be handed to the login shell: letters, numbers,
// "-" and "_" only.
bool isSafeCommandName(const QString& name);
// The last line of the shell's output that is an absolute path.
std::optional<QString> lastPathLine(const QByteArray& output);
// The environment of the login-shell lookup for `shell`.
QProcessEnvironment lookupEnvironment(const QString& shell);

using FoundPath = std::function<void(std::optional<QString>)>;
// The absolute path the user's login shell resolves for the command name, or
// none. Answers within `answerWithinMs` whatever the shell does; the shell is
// killed at `killAfterMs`.
void commandPath(const QString& name, FoundPath done);
void commandPathWith(const QString& shell, const QProcessEnvironment& environment, const QString& name,
                     FoundPath done, int killAfterMs = 5000, int answerWithinMs = 6000);

// The agent's executable: the first executable one in the search folders,
// else what the login shell finds when it is executable; none when the agent
// is not installed.
void findChatBinary(ChatAgent agent, FoundPath done);
void findChatBinaryIn(ChatAgent agent, const QString& home, std::function<void(const QString&, FoundPath)> askShell,
                      FoundPath done);

// The file that holds Grok's sign-in, from an environment and a home folder.
QString grokAuthFile(const QProcessEnvironment& environment, const QString& home);
// Whether a usable sign-in file is there: a regular file that is not empty.
bool hasGrokAuthFile(const QString& path);

// Reads a status command's answer.
bool readSignInStatus(ChatAgent agent, int status, const QByteArray& output);
// The run of the agent's status command.
BoundedRun signInStatusRun(ChatAgent agent, const QString& executable);

// Whether the agent's tool is signed in; a status command that has not
// answered within `answerWithinMs` counts as signed out.
void isChatAgentSignedIn(ChatAgent agent, const QString& executable, std::function<void(bool)> done,
                         int answerWithinMs = 5000);

} // namespace brx::chat

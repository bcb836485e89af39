/*
 * Runs one child program per object and turns its standard output into a queue of lines that ends
 * with an exit record. start prepares files and folders, launches the child in a process group of
 * its own and returns the queue, which readOutput then feeds from the pipe. A started run finishes
 * once the pipe is closed and the child's status is known, in either order, and finishIfReady is
 * the gate for both. After that, reap ends processes left in the group. The registry holds the run
 * until that clean-up is over.
 */
#include "chat/AgentProcessRunner.h"

#include "chat/AgentStream.h"
#include "foundation/APIError.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/records/LeftOut.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace brx::chat {

namespace {

// Standard error kept for the exit.
constexpr qsizetype kStderrTail = 4096;
// Read from standard output at one turn of the event loop.
constexpr qsizetype kMostReadAtOnce = 1024 * 1024;
// The group clean-up looks every 2 ms for its first 50 ms, then every 10 ms,
// and waits at most 1 s for the group to go after SIGKILL.
constexpr double kFirstChecks = 0.05;
constexpr double kFirstCheckEvery = 0.002;
constexpr double kCheckEvery = 0.01;
constexpr double kAfterKill = 1;

// Through the system calls themselves: this C library's header of them
// lacks C linkage for C++.
int openPidfd(int pid) { return int(::syscall(SYS_pidfd_open, pid, 0)); }
void sendThroughPidfd(int fd, int signal) { ::syscall(SYS_pidfd_send_signal, fd, signal, nullptr, 0); }

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

ChatStartError failure(const QString& message) { return {ChatStartError::Kind::other, message}; }

// Makes a folder with any missing parents; the errno of the failure, else 0.
int makeFolders(const QString& path) {
    // For "/a/b" this makes "/a" and then "/a/b": a prefix is tried at each slash and at the end.
    // Starting at 1 skips the leading slash, which would give an empty name.
    const QByteArray bytes = QFile::encodeName(QDir::cleanPath(path));
    for (qsizetype i = 1; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes[i] != '/') continue;
        const QByteArray part = bytes.left(i);
        if (::mkdir(part.constData(), 0700) == 0 || errno == EEXIST) continue;
        return errno;
    }
    // EEXIST is accepted above even when the name belongs to a plain file, so the last check makes
    // sure the path really is a folder.
    struct stat st {};
    if (::stat(bytes.constData(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

// Writes a file of the run: never through a link, mode 0600 also when it
// replaces a file. The errno of the failure, else 0.
int writeRunFile(const ChatLaunch::File& file) {
    const QByteArray path = QFile::encodeName(file.path);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    int error = 0;
    // The mode given to open counts only when the file is created, so a file that was already
    // there gets its mode here, before any content is written.
    if (::fchmod(fd, 0600) != 0) error = errno;
    const QByteArray bytes = file.contents.toUtf8();
    qsizetype done = 0;
    while (!error && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        // A write that takes no bytes is treated as an I/O error; otherwise the loop could go
        // round without end.
        if (n <= 0) error = n < 0 ? errno : EIO;
        else done += n;
    }
    if (::close(fd) != 0 && !error) error = errno;
    return error;
}

// Whether the turn folder holds exactly the run's files and reads 0700.
bool turnFolderIsTheRuns(const QString& folder, const std::vector<ChatLaunch::File>& files) {
    // lstat looks at the name itself, so a link to a folder is refused. The mode must match in
    // full: a setgid or sticky bit makes the check fail too.
    struct stat st {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if ((st.st_mode & 07777) != 0700) return false;
    QSet<QString> expected;
    for (const ChatLaunch::File& file : files) expected.insert(QFileInfo(file.path).fileName());
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return QSet<QString>(names.begin(), names.end()) == expected;
}

// Starts from an empty environment and not from this app's own, so only the launch's variables are
// put in.
QProcessEnvironment exactEnvironment(const QMap<QString, QString>& map) {
    QProcessEnvironment environment;
    for (auto it = map.cbegin(); it != map.cend(); ++it) environment.insert(it.key(), it.value());
    return environment;
}

// Removes a folder with all it holds, never following a link inside it.
void removeFolder(const QString& path) {
    // A link is removed as a link, and a path that is no folder is simply unlinked. Inside, only
    // real folders are descended into, and rmdir comes last because it needs an empty folder.
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir()) {
        ::unlink(QFile::encodeName(path).constData());
        return;
    }
    const QStringList names = QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString inside = path + u'/' + name;
        const QFileInfo entry(inside);
        if (entry.isDir() && !entry.isSymLink()) removeFolder(inside);
        else ::unlink(QFile::encodeName(inside).constData());
    }
    ::rmdir(QFile::encodeName(path).constData());
}

} // namespace

// The run has to be owned by a shared_ptr, since start and the callbacks use shared_from_this and
// weak_from_this.
std::shared_ptr<AgentProcessRunner> AgentProcessRunner::make(Options options) {
    return std::shared_ptr<AgentProcessRunner>(new AgentProcessRunner(std::move(options)));
}

// context_ is the receiver for the signal connections, so they end when the run is destroyed.
AgentProcessRunner::AgentProcessRunner(Options options)
    : options_(std::move(options)), context_(std::make_unique<QObject>()) {}

AgentProcessRunner::~AgentProcessRunner() {
    *timersArmed_ = false;
    if (outputNotifier_) outputNotifier_->deleteLater();
    if (stdoutFd_ >= 0) ::close(stdoutFd_);
    if (pidfd_ >= 0) ::close(pidfd_);
    if (process_) {
        // Ended by now (a listed run lives until it has); its object may be
        // inside one of its own signals.
        process_->disconnect();
        process_->deleteLater();
    }
}

// Cleans up for a start that fails, before files_ and turnFolder_ are set; later removeFiles does
// this work. withFolder stays false until turnFolderIsTheRuns has passed, so a folder with
// unexpected contents is not deleted.
void AgentProcessRunner::removeRunFiles(const ChatLaunch& launch, bool withFolder) {
    for (const ChatLaunch::File& file : launch.files) ::unlink(QFile::encodeName(file.path).constData());
    if (withFolder && launch.turnFolder) removeFolder(*launch.turnFolder);
}

std::expected<ChatOutput, ChatStartError> AgentProcessRunner::start(const ChatLaunch& launch) {
    // A run is for one use: process_ stays set after the child ends, so a second start is refused
    // then as well.
    if (process_ || output_) return std::unexpected(failure(QStringLiteral("this run was started already")));
    // A sandbox the launch needs and this computer lacks: nothing runs.
    if (const std::optional<QString> refusal = launch.refusal()) return std::unexpected(failure(*refusal));

    if (launch.turnFolder) {
        if (const int error = makeFolders(QFileInfo(*launch.turnFolder).path()))
            return std::unexpected(failure(systemError(error)));
        // Plain mkdir on purpose, unlike the parents above: it fails when the folder exists, and a
        // turn folder must be new. Any other mkdir failure is reported the same way.
        if (::mkdir(QFile::encodeName(*launch.turnFolder).constData(), 0700) != 0)
            return std::unexpected(ChatStartError::turnFolderNotNew());
    }
    if (const int error = makeFolders(launch.workingDirectory)) return std::unexpected(failure(systemError(error)));
    for (const ChatLaunch::File& file : launch.files)
        if (const int error = writeRunFile(file)) {
            removeRunFiles(launch, false);
            return std::unexpected(
                failure(QStringLiteral("couldn't write ") + file.path + QStringLiteral(": ") + systemError(error)));
        }
    if (launch.turnFolder && !turnFolderIsTheRuns(*launch.turnFolder, launch.files)) {
        removeRunFiles(launch, false);
        return std::unexpected(ChatStartError::turnFolderNotNew());
    }
    // Only a trial opening, to get a clear errno; QProcess opens the file again by its path.
    if (launch.standardInput) {
        const int fd = ::open(QFile::encodeName(*launch.standardInput).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            // Saved first, because the unlink calls of the clean-up can overwrite errno.
            const int error = errno;
            removeRunFiles(launch, true);
            return std::unexpected(failure(systemError(error)));
        }
        ::close(fd);
    }
    // The program itself, looked at first: Qt's own start failure does not
    // tell a missing program from a missing folder.
    {
        struct stat st {};
        const QByteArray program = QFile::encodeName(launch.executable);
        if (::stat(program.constData(), &st) != 0) {
            const int error = errno;
            removeRunFiles(launch, true);
            if (error == ENOENT || error == ENOTDIR)
                return std::unexpected(ChatStartError{ChatStartError::Kind::notInstalled, systemError(error)});
            return std::unexpected(failure(systemError(error)));
        }
        if (!S_ISREG(st.st_mode) || ::access(program.constData(), X_OK) != 0) {
            removeRunFiles(launch, true);
            return std::unexpected(failure(systemError(S_ISREG(st.st_mode) ? errno : EACCES)));
        }
    }

    int pipeFds[2];
    // Close-on-exec keeps both ends out of other programs started meanwhile. The copy that dup2
    // makes in the child doesn't carry the flag, so its standard output survives exec.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        const int error = errno;
        removeRunFiles(launch, true);
        return std::unexpected(failure(systemError(error)));
    }
    const int writeEnd = pipeFds[1];
    auto* process = new QProcess;
    process->setProgram(launch.executable);
    process->setArguments(launch.arguments);
    process->setProcessEnvironment(exactEnvironment(launch.environment));
    process->setWorkingDirectory(launch.workingDirectory);
    process->setStandardInputFile(launch.standardInput.value_or(QProcess::nullDevice()));
    // Standard output goes to a pipe of our own, read until its end: a
    // descendant may hold it after the child has ended.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::SeparateChannels);
    // Runs in the child between fork and exec, so it may only make plain system calls. The new
    // group lets one signal reach the child's descendants too, the death signal ends the child if
    // the thread that started it goes away, and dup2 replaces the null device set above with the
    // pipe.
    process->setChildProcessModifier([writeEnd] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::dup2(writeEnd, STDOUT_FILENO);
    });
    process_ = process;
    output_ = std::make_shared<ChatOutputQueue>();

    // The connections hold the run weakly, since a strong pointer in them would form a cycle and
    // keep it alive.
    std::weak_ptr<AgentProcessRunner> weak = weak_from_this();
    QObject::connect(process, &QProcess::readyReadStandardError, context_.get(), [weak] {
        if (auto self = weak.lock()) self->readError();
    });
    QObject::connect(process, &QProcess::finished, context_.get(), [weak](int code, QProcess::ExitStatus) {
        if (auto self = weak.lock()) self->childEnded(code);
    });

    process->start();
    // Waits without a time limit. The parent's copy of the write end is closed next, whether the
    // start worked or not: while it stayed open, the pipe could not reach its end.
    const bool started = process->waitForStarted(-1);
    ::close(writeEnd);
    if (!started) {
        // The message is read before the process object is given up.
        const QString message = process->errorString();
        ::close(pipeFds[0]);
        process_ = nullptr;
        process->disconnect();
        process->deleteLater();
        finished_ = true;
        output_->finish();
        output_.reset();
        removeRunFiles(launch, true);
        return std::unexpected(failure(message));
    }

    stdoutFd_ = pipeFds[0];
    ::fcntl(stdoutFd_, F_SETFL, ::fcntl(stdoutFd_, F_GETFL) | O_NONBLOCK);
    // The pipe was made non-blocking first, so readOutput can read until nothing is left without
    // stalling the event loop.
    auto* notifier = new QSocketNotifier(stdoutFd_, QSocketNotifier::Read);
    outputNotifier_ = notifier;
    QObject::connect(notifier, &QSocketNotifier::activated, context_.get(), [weak] {
        if (auto self = weak.lock()) self->readOutput();
    });

    // From here the run owns its files, and removeFiles deletes them.
    for (const ChatLaunch::File& file : launch.files) files_ << file.path;
    turnFolder_ = launch.turnFolder;
    const int pid = int(process->processId());
    pid_ = pid;
    // Unlike the number, the descriptor stays tied to this very process, so a later signal can't
    // hit another one that got the same number. If it can't be opened, signalChild does nothing.
    pidfd_ = openPidfd(pid);
    const pid_t group = ::getpgid(pid);
    // The group is used only if the child leads it and it isn't this app's own; otherwise a signal
    // to the group would reach the app itself.
    if (group == pid && group != ::getpgrp()) group_ = int(group);

    options_.registry->add(shared_from_this());
    registered_ = true;
    afterRunTimer(launch.timeoutSeconds, [](AgentProcessRunner& self) { self.stop(ChatProcessExit::Reason::timedOut); });
    return output_;
}

// The armed flag is shared with the callbacks and cleared when the run finishes or is destroyed,
// so timers still pending then do nothing. A weak timer lets the run go, while a strong one keeps
// it alive until it fires.
void AgentProcessRunner::afterRunTimer(double seconds, std::function<void(AgentProcessRunner&)> f, bool strong) {
    std::shared_ptr<bool> armed = timersArmed_;
    if (strong) {
        options_.clock->callAfter(seconds, QCoreApplication::instance(),
                                  [self = shared_from_this(), armed, f = std::move(f)] {
                                      if (*armed) f(*self);
                                  });
        return;
    }
    options_.clock->callAfter(seconds, context_.get(), [weak = weak_from_this(), armed, f = std::move(f)] {
        if (!*armed) return;
        if (auto self = weak.lock()) f(*self);
    });
}

void AgentProcessRunner::readOutput() {
    // Finishing can unregister the run and drop its last other owner, so it is held until this
    // method returns.
    std::shared_ptr<AgentProcessRunner> hold = shared_from_this();
    if (stdoutFd_ < 0) return;
    char buffer[65536];
    qsizetype taken = 0;
    // At 65,536 bytes a read, 16 full reads reach the limit. The rest waits for the notifier's
    // next signal, so other events get their turn.
    while (taken < kMostReadAtOnce) {
        const ssize_t n = ::read(stdoutFd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break; // nothing more now
        if (n == 0) {
            // End of output. Whole lines go first, then an unfinished last line, then the exit
            // record, so the queue keeps that order. The pipe must be marked closed before
            // finishIfReady, and reap does nothing until the run has finished.
            takeLines();
            closeOutput();
            flushPending();
            finishIfReady();
            reap();
            return;
        }
        taken += n;
        if (!finished_) pending_.append(buffer, n);
    }
    takeLines();
    reap();
}

void AgentProcessRunner::takeLines() {
    // "ab\ncd" puts "ab" on the queue and keeps "cd" for the next read. Decoding whole lines only
    // means a UTF-8 character split between two reads is joined again first.
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = pending_.indexOf('\n', from);
        if (end < 0) break;
        // A line whose line feed came in the same read as the bytes that
        // took it past the longest is dropped as well.
        if (skippingLine_) skippingLine_ = false;
        else if (end - from > kLongestAgentLine) sayUnreadable();
        else if (output_) output_->put(ChatProcessOutput::ofLine(QString::fromUtf8(pending_.constData() + from, end - from)));
        from = end + 1;
    }
    pending_.remove(0, from);
    // Still inside an overlong line with no line feed yet: the bytes are thrown away so the buffer
    // can't grow.
    if (skippingLine_) {
        pending_.clear();
    } else if (pending_.size() > kLongestAgentLine) {
        // Dropped to its line feed; the turn cannot use the rest.
        pending_.clear();
        skippingLine_ = true;
        sayUnreadable();
    }
}

void AgentProcessRunner::sayUnreadable() {
    // Said at most once per run, however many lines are too long.
    if (output_ && !saidUnreadable_) output_->put(ChatProcessOutput::ofUnreadable());
    saidUnreadable_ = true;
}

void AgentProcessRunner::flushPending() {
    // Output may end without a line feed, and what is left still counts as a line unless it
    // belongs to one being skipped.
    if (!pending_.isEmpty() && !skippingLine_ && output_) output_->put(ChatProcessOutput::ofLine(QString::fromUtf8(pending_)));
    pending_.clear();
    skippingLine_ = false;
}

void AgentProcessRunner::closeOutput() {
    if (outputNotifier_) {
        // Switched off before the descriptor is closed, so it doesn't watch a closed or reused
        // number. Deletion is put off because this can be called from the notifier's own signal.
        outputNotifier_->setEnabled(false);
        outputNotifier_->deleteLater();
    }
    if (stdoutFd_ >= 0) ::close(stdoutFd_);
    stdoutFd_ = -1;
    stdoutClosed_ = true;
}

void AgentProcessRunner::readError() {
    if (!process_) return;
    stderrTail_ += process_->readAllStandardError();
    // Keeps the newest bytes: 4,000 held and 1,000 new make 5,000, so the first 904 go.
    if (stderrTail_.size() > kStderrTail) stderrTail_.remove(0, stderrTail_.size() - kStderrTail);
}

void AgentProcessRunner::childEnded(int status) {
    std::shared_ptr<AgentProcessRunner> hold = shared_from_this();
    // Takes what is left of standard error before the exit record is built from it.
    readError();
    status_ = status;
    finishIfReady();
    if (finished_) {
        reap();
        return;
    }
    // The child is gone but the pipe is still open, perhaps held by a descendant. The run waits
    // this long for the end of output and then finishes without it.
    afterRunTimer(options_.drain, [](AgentProcessRunner& self) { self.drainEnded(); });
}

void AgentProcessRunner::drainEnded() {
    std::shared_ptr<AgentProcessRunner> hold = shared_from_this();
    if (finished_) return;
    // Whatever is still unread is dropped with the pipe.
    closeOutput();
    flushPending();
    finishIfReady();
    reap();
}

void AgentProcessRunner::finishIfReady() {
    // Called whenever either condition may have become true; it goes on only when both hold, and
    // only once.
    if (finished_ || !stdoutClosed_ || !status_) return;
    finished_ = true;
    *timersArmed_ = false;
    // A group with members left stays listed until its clean-up ends them.
    if (!(group_ && groupHasMembers())) unregister();
    // The files go before the exit record is queued, so whoever reads that record finds them
    // already removed.
    removeFiles();
    if (output_) {
        output_->put(ChatProcessOutput::ofExit({*status_, reason_, QString::fromUtf8(stderrTail_)}));
        output_->finish();
    }
    output_.reset();
}

bool AgentProcessRunner::groupHasMembers() {
    if (!group_) return false;
    // Signal 0 sends nothing and only asks whether the group can be signalled. The first failure
    // clears group_, so this check also changes state.
    if (::kill(-pid_t(*group_), 0) == 0) return true;
    // Gone (or not ours to signal): the number is never used again.
    group_.reset();
    return false;
}

void AgentProcessRunner::reap() {
    // Several paths call this, so it waits for the finish and then starts the clean-up a single
    // time.
    if (!finished_ || reaping_) return;
    reaping_ = true;
    if (!groupHasMembers()) {
        unregister();
        return;
    }
    // The agent ended but left processes in its group.
    signalGroup(SIGTERM);
    reapCheck(options_.clock->continuousNow() + options_.grace, false);
}

// Looks again on a timer until the group is gone. With a grace of 2 s begun at 10 s, SIGKILL
// follows at 12 s if members remain, and at 13 s the run is unregistered even if some are still
// there.
void AgentProcessRunner::reapCheck(double deadline, bool killed) {
    if (!groupHasMembers()) {
        unregister();
        return;
    }
    const double now = options_.clock->continuousNow();
    if (now >= deadline) {
        if (killed) {
            unregister();
            return;
        }
        signalGroup(SIGKILL);
        deadline = now + kAfterKill;
        killed = true;
    }
    const double startedAt = deadline - (killed ? kAfterKill : options_.grace);
    // In that example a look at 10.02 s is followed by another after 2 ms, and one at 10.06 s
    // after 10 ms.
    const double every = !killed && now - startedAt < kFirstChecks ? kFirstCheckEvery : kCheckEvery;
    std::weak_ptr<AgentProcessRunner> weak = weak_from_this();
    // Goes to the clock directly, since timers from afterRunTimer are disarmed once the run has
    // finished. The wait is cut to the time left, so the deadline isn't overshot by a full
    // interval.
    options_.clock->callAfter(std::min(every, std::max(0.0, deadline - now)), context_.get(), [weak, deadline, killed] {
        if (auto self = weak.lock()) self->reapCheck(deadline, killed);
    });
}

void AgentProcessRunner::signalGroup(int signal) {
    if (!groupHasMembers()) return;
    ::kill(-pid_t(*group_), signal);
    // The negative number tells the observer that the whole group was signalled, as it does for
    // kill.
    if (options_.sent) options_.sent(-*group_, signal);
}

void AgentProcessRunner::signalChild(int signal) {
    // Once the child's status is known there is no one left to signal.
    if (status_ || pidfd_ < 0) return;
    sendThroughPidfd(pidfd_, signal);
    if (options_.sent) options_.sent(*pid_, signal);
}

void AgentProcessRunner::signalRun(int signal) {
    // The group is preferred because it includes the child's descendants; the child alone is the
    // fallback when it has no usable group.
    if (groupHasMembers()) {
        signalGroup(signal);
        return;
    }
    signalChild(signal);
}

void AgentProcessRunner::stop(ChatProcessExit::Reason reason) {
    if (!pid_) return;
    // Once the run has ended, only the clean-up of its group signals it.
    if (finished_) return;
    // A child that had already ended keeps the reason it had, though the rest of its group is
    // still signalled. Before that, a later stop replaces the reason of an earlier one.
    if (!status_) reason_ = reason;
    signalRun(SIGTERM);
    // A strong timer: the follow-up with SIGKILL must come even if all other owners have let the
    // run go. If the run finishes first, the timer does nothing.
    afterRunTimer(options_.grace, [](AgentProcessRunner& self) { self.forceStop(); }, true);
}

// True for a run that never started. Otherwise the child must have ended and its group be empty;
// an open pipe doesn't count against it.
bool AgentProcessRunner::settled() {
    if (!pid_) return true;
    if (!status_) return false;
    return !groupHasMembers();
}

void AgentProcessRunner::forceStop() {
    if (!pid_) return;
    // After the end, only while the clean-up of a group is under way.
    if (!finished_ || reaping_) signalRun(SIGKILL);
    // Removes the files without waiting for the run to finish; the later call from finishIfReady
    // then finds nothing to do.
    removeFiles();
}

void AgentProcessRunner::removeFiles() {
    for (const QString& file : std::as_const(files_)) ::unlink(QFile::encodeName(file).constData());
    // The lists are emptied, so a repeated call can't delete something made later at the same
    // paths.
    files_.clear();
    if (turnFolder_) removeFolder(*turnFolder_);
    turnFolder_.reset();
}

void AgentProcessRunner::unregister() {
    if (!registered_) return;
    // Cleared before the registry is called, so a nested call returns at once. Removal may release
    // the last owner, so callers hold the run themselves.
    registered_ = false;
    options_.registry->remove(this);
}

std::function<std::shared_ptr<ChatProcess>()> firstMakeChatProcess(AppModel& model) {
    // Made while the model is being built, before its environment is: the
    // clock is read when a run is made.
    return [weak = ModelPointer(&model)] {
        AgentProcessRunner::Options options;
        // If the model is gone by now, the clock keeps the default that Options gives it.
        if (weak) options.clock = envOf(*weak).clock;
        return AgentProcessRunner::make(std::move(options));
    };
}

} // namespace brx::chat

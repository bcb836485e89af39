#pragma once

// One running copy per user. The copy that holds an exclusive lock on a file
// in the user's runtime folder, for its whole life, is the one that runs;
// only it listens on the local socket and opens the data folder. A later
// start of the program hands its one line (a link, or nothing for a bare
// reopen) to that copy over the socket, which only the user can reach, then
// ends. The line is UTF-8 and at most kMaxMessageBytes long; the running
// copy takes it only from a peer of the same user, and keeps the limits of
// every local listener (a connection cap, a read deadline, descriptors kept
// for saving).

#include "platform/LocalListener.h"

#include <QObject>
#include <QString>

class QLocalServer;

namespace brx {

class Clock;

class SingleInstance : public QObject {
    Q_OBJECT

  public:
    // The longest line taken, in bytes.
    static constexpr qsizetype kMaxMessageBytes = 8192;
    // A later start writes its line as soon as it is connected.
    static constexpr ListenerLimits kLimits{
        .connections = 16, .readSeconds = 2, .headBytes = kMaxMessageBytes, .bodyBytes = 0};
    // How often a later start asks again while the running copy does not
    // answer, and how often the running copy checks that it still listens.
    static constexpr int kRetryMs = 250;
    static constexpr double kWatchSeconds = 1;

    // The socket in "$XDG_RUNTIME_DIR/brenvix"; without a usable runtime
    // folder, in "brenvix-<uid>" of the temporary folder, made 0700 and used
    // only when it is ours and no link. Empty when neither is usable. The
    // lock is the file beside it with ".lock" added.
    static QString defaultSocketPath();

    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
    SingleInstance(QString socketPath, Clock& clock, ListenerLimits limits, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Decides whether this process is the one copy: true when it holds the
    // lock (kept until this object goes), false when the copy holding it
    // took `message` (this process should then end). While the holder lives
    // but does not answer (busy, or stopped), this keeps waiting on the one
    // connection and tries again, so the line arrives once and no second
    // copy runs; when the holder ends meanwhile, this process takes the lock.
    // Without a usable lock file it falls back to one `forward`.
    bool claim(const QString& message);

    // One try at handing `message` to a running copy; true when one took it.
    // False when none listens or it did not answer within `timeoutMs`.
    bool forward(const QString& message, int timeoutMs = 2000);

    // Serves later starts; false (logged) when this process cannot hold the
    // lock or the socket cannot be made. A socket file left by a copy that
    // died is replaced. Should the server stop (it does when it cannot
    // accept, for want of descriptors), it is logged and listens again.
    bool listen();

    const QString& socketPath() const { return path_; }

  signals:
    // A later start's line.
    void received(const QString& message);

  private:
    bool takeLock();
    bool serve();
    void watch();
    void accept();

    QString path_;
    Clock& clock_;
    ConnectionGate gate_;
    int lock_ = -1;
    bool holds_ = false;
    QLocalServer* server_ = nullptr;
};

} // namespace brx

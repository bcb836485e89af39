#pragma once

// One running instance per user. A later start of the program hands its one
// line (a link, or nothing for a bare reopen) to the running instance over a
// local socket that only the user can reach, then ends. The line is UTF-8 and
// at most kMaxMessageBytes long; the running instance takes it only from a
// peer of the same user.

#include <QObject>
#include <QString>

class QLocalServer;

namespace brx {

class SingleInstance : public QObject {
    Q_OBJECT

  public:
    // The longest line taken, in bytes.
    static constexpr qsizetype kMaxMessageBytes = 8192;

    // The socket in "$XDG_RUNTIME_DIR/brenvix"; without a usable runtime
    // folder, in "brenvix-<uid>" of the temporary folder, made 0700 and used
    // only when it is ours and no link. Empty when neither is usable.
    static QString defaultSocketPath();

    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);

    // Hands `message` to a running instance; true when one took it (this
    // process should then end). False when none runs or it did not answer
    // within `timeoutMs`.
    bool forward(const QString& message, int timeoutMs = 2000);

    // Serves later starts; false (logged) when the socket cannot be made.
    // Call after `forward` found no running instance: a socket file left by
    // an instance that died is replaced.
    bool listen();

    const QString& socketPath() const { return path_; }

  signals:
    // A later start's line.
    void received(const QString& message);

  private:
    void accept();

    QString path_;
    QLocalServer* server_ = nullptr;
};

} // namespace brx

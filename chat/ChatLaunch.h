#pragma once

// The launch of one chat turn: a plain description of the agent's child
// process (program, arguments, its whole environment, working directory,
// files to write first, its own turn folder, standard input, time limit),
// which the chat process runner carries out.

#include "chat/ChatTurn.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace brx::chat {

struct ChatLaunch {
    struct File {
        QString path;
        QString contents; // written as UTF-8
        friend bool operator==(const File&, const File&) = default;
    };
    QString executable;
    QStringList arguments;
    QMap<QString, QString> environment; // nothing else is inherited
    QString workingDirectory;
    std::vector<File> files;
    std::optional<QString> turnFolder;
    std::optional<QString> standardInput;
    double timeoutSeconds = 180;
    // Run inside the sandbox; `executable` is then the sandbox program, empty
    // when it is not on this computer.
    bool sandboxed = false;

    friend bool operator==(const ChatLaunch&, const ChatLaunch&) = default;

    // The launch for a turn; touches no files.
    static ChatLaunch make(const ChatTurn& turn);
    // The file name of the agent's tool, also through the sandbox.
    QString programName() const;
    // Why the launch must not run: the sandbox it needs is missing; the
    // detail of the turn's failure. None when it may run.
    std::optional<QString> refusal() const;
};

// The detail of a turn whose sandbox did not start.
QString sandboxFailureDetail();

// The environment every agent starts from: HOME, USER, LANG, TMPDIR, the
// XDG folders that are set, PATH and the tool server's token.
QMap<QString, QString> baseEnvironment(const ChatTurn& turn);

} // namespace brx::chat

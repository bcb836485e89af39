/*
 * Finds which link schemes have a handler and which commands the login shell knows, by running
 * external programs on a pool thread. The first question starts the search, later ones join its
 * waiting list, and the finished answer goes to every waiter still alive and is kept for later
 * questions. The shared state has no lock and belongs to the main thread; the pool thread only
 * fills a value of its own and posts it back.
 */
#include "platform/AgentPresence.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QThreadPool>

#include <optional>
#include <utility>
#include <vector>

namespace brx {

namespace {

// For one program, not the whole search, which runs seven in turn: four schemes and three
// commands.
constexpr int kAskTimeoutMs = 5000;

// Runs `program` with `arguments`, no input; its standard output when it
// finished by itself with status 0.
std::optional<QByteArray> presenceOutput(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // A program that reads its input meets the end at once and does not wait for a terminal.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    // Also false when the program could not be started; the kill then has nothing to do.
    if (!process.waitForFinished(kAskTimeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

// Kept on the main thread: the answer once known, and who waits for it.
struct PresenceAsk {
    std::optional<AgentPresence> answer;
    // Set from the first question until its answer arrives, so that only one search is started
    // meanwhile.
    bool asking = false;
    std::vector<std::pair<QPointer<QObject>, std::function<void(const AgentPresence&)>>> waiting;
};

PresenceAsk& presenceAsk() {
    static PresenceAsk ask;
    return ask;
}

} // namespace

bool hasSchemeHandler(const QString& scheme) {
    const std::optional<QByteArray> out =
        presenceOutput(QStringLiteral("xdg-mime"),
                       {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/") + scheme});
    return out && !out->trimmed().isEmpty();
}

// The login option makes the shell read its profile, so the search path can be wider than the
// app's own.
QStringList commandsOnLoginPath(const QString& shell, const QStringList& names) {
    QStringList found;
    // One ask per name: `command -v` reads the same in sh, bash, zsh and fish.
    for (const QString& name : names)
        if (const std::optional<QByteArray> out =
                presenceOutput(shell, {QStringLiteral("-l"), QStringLiteral("-c"), QStringLiteral("command -v ") + name});
            out && !out->trimmed().isEmpty())
            found.append(name);
    return found;
}

void keepAgentPresence(const AgentPresence& presence) { presenceAsk().answer = presence; }

// A search already under way is not stopped and still sets its answer.
void forgetAgentPresence() { presenceAsk().answer.reset(); }

void askAgentPresence(QObject* context, std::function<void(const AgentPresence&)> done) {
    PresenceAsk& ask = presenceAsk();
    if (ask.answer) {
        // Queued although the answer is known, so that `done` does not run before this function
        // returns; Qt drops it if `context` is destroyed first.
        QMetaObject::invokeMethod(
            context, [done = std::move(done)] { done(*presenceAsk().answer); }, Qt::QueuedConnection);
        return;
    }
    ask.waiting.emplace_back(context, std::move(done));
    if (ask.asking)
        return;
    ask.asking = true;
    const QString shell = qEnvironmentVariable("SHELL", QStringLiteral("/bin/sh"));
    QThreadPool::globalInstance()->start([shell] {
        AgentPresence presence;
        for (const QString& scheme : {QStringLiteral("claude-cli"), QStringLiteral("codex"), QStringLiteral("cursor"),
                                      QStringLiteral("grokbot")})
            if (hasSchemeHandler(scheme))
                presence.schemesHandled.append(scheme);
        presence.commandsFound =
            commandsOnLoginPath(shell, {QStringLiteral("claude"), QStringLiteral("codex"), QStringLiteral("cursor")});
        // Back on the main thread, through the application, which outlives
        // every waiter.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [presence] {
                PresenceAsk& ask = presenceAsk();
                ask.answer = presence;
                ask.asking = false;
                // The answer is stored and the list emptied before a waiter runs, so one that asks
                // again is served from the answer and does not change the list being walked.
                auto waiting = std::exchange(ask.waiting, {});
                for (auto& [waiter, done] : waiting)
                    if (waiter)
                        done(presence);
            },
            Qt::QueuedConnection);
    });
}

} // namespace brx

#pragma once

// Which coding agents this computer has. Two questions, both slow enough to
// stay off the main thread: does the desktop name an application for an
// agent's link scheme (xdg-mime), and does the user's login shell find the
// agent's command. Coding agents installed from a terminal register no link
// handler, so the command is what shows that they are there.

#include <QString>
#include <QStringList>
#include <functional>

class QObject;

namespace brx {

// Whether the desktop has a default application for links of `scheme`
// (`xdg-mime query default x-scheme-handler/<scheme>` names one). Blocks.
bool hasSchemeHandler(const QString& scheme);

// Those of `names` that the login shell `shell` finds with `command -v`.
// Blocks; a shell that can't start or takes too long finds none.
QStringList commandsOnLoginPath(const QString& shell, const QStringList& names);

// The answers for the coding agents' link schemes and commands.
struct AgentPresence {
    QStringList schemesHandled; // of "claude-cli", "codex", "cursor", "grokbot"
    QStringList commandsFound;  // of "claude", "codex", "cursor"
};

// Asks both questions once per run, in the background ($SHELL, else
// /bin/sh), and hands the answer to `done` on the main thread while
// `context` lives. Later calls get the kept answer.
void askAgentPresence(QObject* context, std::function<void(const AgentPresence&)> done);

// Forgets the kept answer: the next ask asks this computer again (an agent's
// link that did not open, an agent heard from that was thought missing).
void forgetAgentPresence();

// Keeps `presence` as the answer without asking: for tests and the gallery,
// which must not depend on this computer.
void keepAgentPresence(const AgentPresence& presence);

} // namespace brx

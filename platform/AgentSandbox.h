#pragma once

// Confining an agent's tool with bubblewrap: the whole system stays as it is
// except the user's home folder, which the tool sees empty and read-only but for its turn
// folder and its sign-in folder (read and write) and its own folders (read
// only); removable disks are hidden too. The tool gets a process-id
// namespace of its own, ends with the app, and cannot reach the app's
// terminal.

#include <QString>
#include <QStringList>
#include <optional>

namespace brx {

struct AgentSandboxPlan {
    QString home;                // hidden
    QString turnFolder;          // read and write
    QString signInFolder;        // read and write (when it exists)
    QStringList readableFolders; // read only (those that exist)
};

// bubblewrap on the given PATH value; none when it is not there.
std::optional<QString> bubblewrapPath(const QString& pathVariable);

// The arguments of bubblewrap that run `tool` with `toolArguments` inside
// the plan.
QStringList agentSandboxArguments(const AgentSandboxPlan& plan, const QString& tool,
                                  const QStringList& toolArguments);

// The tool a sandboxed command line runs: the first argument after the
// sandbox's own options; none when the arguments are not of that form.
std::optional<QString> sandboxedTool(const QStringList& sandboxArguments);

} // namespace brx

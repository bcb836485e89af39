#include "platform/AgentSandbox.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace brx {

namespace {

// The options after which the tool's own path stands.
const QString kLastOption = QStringLiteral("--new-session");

} // namespace

std::optional<QString> bubblewrapPath(const QString& pathVariable) {
    const QStringList folders = pathVariable.split(u':', Qt::SkipEmptyParts);
    if (folders.isEmpty())
        return std::nullopt;
    const QString found = QStandardPaths::findExecutable(QStringLiteral("bwrap"), folders);
    if (found.isEmpty())
        return std::nullopt;
    return found;
}

QStringList agentSandboxArguments(const AgentSandboxPlan& plan, const QString& tool,
                                  const QStringList& toolArguments) {
    QStringList args{QStringLiteral("--bind"), QStringLiteral("/"), QStringLiteral("/"), QStringLiteral("--tmpfs"),
                     plan.home, QStringLiteral("--bind"), plan.turnFolder, plan.turnFolder};
    // The sign-in folder before the read-only folders, which may lie inside
    // it. Bound read and write as a whole: the tool replaces its sign-in file
    // by renaming a new one over it.
    if (!plan.signInFolder.isEmpty())
        args << QStringLiteral("--bind-try") << plan.signInFolder << plan.signInFolder;
    for (const QString& folder : plan.readableFolders)
        args << QStringLiteral("--ro-bind-try") << folder << folder;
    // The empty home takes no writes of its own once the folders above are
    // in place in it.
    args << QStringLiteral("--remount-ro") << plan.home;
    for (const char* removable : {"/media", "/mnt", "/run/media"}) {
        const QString folder = QString::fromLatin1(removable);
        if (QFileInfo(folder).isDir())
            args << QStringLiteral("--tmpfs") << folder;
    }
    args << QStringLiteral("--dev") << QStringLiteral("/dev") << QStringLiteral("--proc") << QStringLiteral("/proc")
         << QStringLiteral("--unshare-pid") << QStringLiteral("--die-with-parent") << kLastOption << tool
         << toolArguments;
    return args;
}

std::optional<QString> sandboxedTool(const QStringList& sandboxArguments) {
    const qsizetype at = sandboxArguments.indexOf(kLastOption);
    if (at < 0 || at + 1 >= sandboxArguments.size())
        return std::nullopt;
    return sandboxArguments.at(at + 1);
}

} // namespace brx

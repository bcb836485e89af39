/*
 * Puts together the notes shown after a hook set-up, one function for success and one for a
 * refusal or failure. The success note grows in a fixed order: what was done, where the backup is,
 * the trust step, when the agent shows Connected, and last a warning if hooks are turned off.
 * Pieces added later bring their own leading space, so the order can't change without checking the
 * joins.
 */
#include "model/HookSetupText.h"

#include "model/LoopProperties.h"

#include <QFileInfo>
#include <QUrl>

namespace brx {

namespace {

// Has no full stop, since one caller's branch ends the sentence there and the other goes on with a
// semicolon.
const QString codexTrustStep = QStringLiteral(" Open Codex and run /hooks once to trust Brenvix's hooks");

// The last path component of the backup, whether given as a path or a file URL.
QString backupName(const QString& backup) {
    const QUrl url(backup);
    const QString path = url.isLocalFile() ? url.toLocalFile() : backup;
    return QFileInfo(path).fileName();
}

} // namespace

QString hookSetupSuccessText(LoopSource agent, const HookInstaller::Outcome& outcome, bool hooksTurnedOff,
                             bool needsTrust) {
    const QString name = sourceDisplayName(agent);
    QString text;
    // Nothing was written in this case, so the note neither names a backup nor promises a change
    // to Connected.
    if (outcome.kind == HookInstaller::Outcome::Kind::alreadySetUp) {
        text = name + QStringLiteral(" already has Brenvix's hooks.");
        if (needsTrust) text += codexTrustStep + QLatin1Char('.');
    } else {
        text = QStringLiteral("Added to ") + name + QLatin1Char('.');
        if (outcome.backup)
            text += QStringLiteral(" The previous file is saved beside it as ") +
                    backupName(*outcome.backup) + QLatin1Char('.');
        if (needsTrust)
            text += codexTrustStep + QStringLiteral("; it shows Connected after your next prompt.");
        else
            text += QStringLiteral(" It shows Connected after your next prompt.");
    }
    // Applies to both outcomes, because hooks that are in place still won't run while the agent's
    // settings turn them off.
    if (hooksTurnedOff) {
        if (agent == LoopSource::codex)
            text += QStringLiteral(" Your Codex settings turn hooks off (hooks = false under [features] in "
                                   "~/.codex/config.toml), so none will run until that's removed.");
        else
            text += QStringLiteral(
                " Your Claude Code settings turn all hooks off (disableAllHooks), so none will "
                "run until that's removed.");
    }
    return text;
}

QString hookSetupProblemText(const HookInstaller::Problem& problem, const QString& fileLabel) {
    switch (problem.kind) {
    case HookInstaller::Problem::Kind::unexpectedShape:
        return fileLabel + QStringLiteral(" has a \"") + problem.text +
               QStringLiteral(
                   "\" Brenvix doesn't recognise, so it left the file alone. Use Copy and paste the "
                   "setup yourself.");
    case HookInstaller::Problem::Kind::couldNotWrite:
        // The reason is put last as it stands, with no full stop added.
        return QStringLiteral("Couldn't save ") + fileLabel + QStringLiteral(": ") + problem.text;
    case HookInstaller::Problem::Kind::notJSON:
        // Leaves the switch for the return below, which also covers a value outside the enum.
        break;
    }
    return QStringLiteral("Brenvix couldn't read ") + fileLabel +
           QStringLiteral(
               " as plain JSON, so it left the file alone. Use Copy and paste the setup yourself.");
}

} // namespace brx

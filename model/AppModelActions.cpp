#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/AppWiring.h"
#include "model/ListState.h"
#include "model/SyncState.h"

#include "foundation/Clock.h"
#include "platform/Clipboard.h"
#include "platform/FrontmostWindow.h"
#include "platform/IdleTime.h"
#include "platform/LinkOpener.h"
#include "platform/ScreenLock.h"
#include "platform/Terminal.h"

#include <QCoreApplication>

namespace brx {

void AppModel::installDefaultActions() {
    // The reader of the settings an administrator forces (the composition
    // root's, model/AppWiring.h).
    runStep(appWiring().installManagedReader, *this);
    list().quitApp = [] {
        if (QCoreApplication::instance())
            QCoreApplication::quit();
    };

    // The agents' links are opened as the app built them for a start; the
    // pages of steps and runs come from outside and are never an agent's
    // link.
    const auto openAgent = [](const Url& url) { return openLink(url); };
    const auto openPage = [](const Url& url) { return openOutsideLink(url); };
    agents().openClaudeLink = openAgent;
    agents().openStepPage = openPage;
    agents().openServerRunPage = openPage;
    agents().openCodexLink = openAgent;
    agents().openCursorLink = openAgent;
    agents().openGrokBotLink = openAgent;

    agents().openFolderInTerminal = [](const Url& folder) { return brx::openFolderInTerminal(folder); };
    // A command line run by the user's login shell in a new terminal; no
    // script file is written.
    agents().runInTerminal = [](const QString& command, const QString&) {
        return brx::runShellCommandInTerminal(command);
    };
    agents().copyPrompt = [](const QString& text) { copyTextToClipboard(text); };
    agents().startAgentInTerminal = [](const QString& folder, const QString& command) {
        return startInTerminal(folder, {command});
    };

    agents().secondsIdle = [] { return secondsSinceLastInput(); };
    agents().inputIdleKnown = [] { return inputIdleSeconds().has_value(); };
    agents().screenAway = [] { return screenLockedOrAsleep(); };
    sync().sendClock = [] { return Clock::system().continuousNow(); };
    // False wherever the frontmost window cannot be told (off X11).
    agents().isAtAgent = [] { return frontmostIsCodingTool(); };

    // The chat process and the chat tools' lookups keep the chat engine's
    // defaults set in the field tables.
}

} // namespace brx

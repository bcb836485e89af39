#include "windows/GitHubConnectSheet.h"

#include "foundation/Keychain.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/Problems.h"
#include "platform/LinkOpener.h"
#include "trackers/GitHubConnect.h"
#include "windows/AccountsRowRule.h"

#include <QClipboard>
#include <QGuiApplication>

namespace brx {

QString windows::gitHubSheetText(const AppModel& model) {
    if (const std::optional<GitHubConnecting>& step = model.agents().githubConnecting()) {
        switch (step->kind()) {
        case GitHubConnecting::Case::starting: return QStringLiteral("Asking GitHub for a code…");
        case GitHubConnecting::Case::enterCode:
            return QStringLiteral("Enter this code on GitHub: ") + step->as<GitHubConnecting::EnterCode>()->userCode +
                   QStringLiteral("\nBrenvix goes on by itself once you've approved it there.");
        case GitHubConnecting::Case::chooseRepositories:
            return QStringLiteral("You're signed in. Now choose on GitHub which repositories Brenvix can read; "
                                  "Brenvix goes on by itself once you have.");
        }
    }
    if (model.hasSecret(QString(Keychain::githubToken)))
        return QStringLiteral("GitHub is connected.");
    if (const std::optional<QString> off = trackers::gitHubSignInUnavailable(model))
        return *off;
    if (const std::optional<QString> problem = accounts::problemText(model, ErrorSource{ErrorSource::Kind::github, {}}))
        return *problem;
    return QStringLiteral("GitHub wasn't connected.");
}

QString windows::gitHubSheetAction(const AppModel& model) {
    const std::optional<GitHubConnecting>& step = model.agents().githubConnecting();
    if (!step)
        return {};
    switch (step->kind()) {
    case GitHubConnecting::Case::starting: return {};
    case GitHubConnecting::Case::enterCode: return QStringLiteral("Copy Code and Open GitHub");
    case GitHubConnecting::Case::chooseRepositories: return QStringLiteral("Choose Repositories…");
    }
    return {};
}

bool windows::takeGitHubSheetAction(AppModel& model) {
    const std::optional<GitHubConnecting> step = model.agents().githubConnecting();
    if (!step)
        return false;
    if (const auto* code = step->as<GitHubConnecting::EnterCode>()) {
        // Cleared first so the code replaces whatever another app offered.
        if (QClipboard* clipboard = QGuiApplication::clipboard()) {
            clipboard->clear();
            clipboard->setText(code->userCode);
        }
        return openLink(code->verificationPage);
    }
    if (const auto* choose = step->as<GitHubConnecting::ChooseRepositories>())
        return openLink(choose->installationPage);
    return false;
}

} // namespace brx

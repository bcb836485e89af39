// The gallery's pictures of the setup sheets: the guide while the user
// types (a wrong paste named under its field), while it saves and after a
// refusal; the Google, Slack, Linear and GitHub token guides as they open
// (secrets stored: their fields empty with "Saved"); GitHub's code sheet
// asking for a code, showing it, waiting for repositories, and failed.

#include "app/GalleryAccountSheet.h"
#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "foundation/Url.h"
#include "model/AgentsState.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/records/GitHubConnecting.h"
#include "state/Preferences.h"
#include "windows/AccountSettingsPage.h"
#include "windows/SettingsView.h"
#include "windows/SetupGuide.h"
#include "windows/SetupSheets.h"

#include <coroutine>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace setupsheetsgallery {

namespace windows = brx::windows;

brx::AppModel* galleryModel(QObject& owner) {
    auto* model = brx::newModel(&owner);
    coreState(*model).mutatePrefs([](brx::Preferences& p) {
        p.demoMode = false;
        p.googleClientID = QStringLiteral("1234-abcdefg.apps.googleusercontent.com");
    });
    sourcesState(*model).setSecrets(
        {{QString(brx::Keychain::googleClientSecret), QStringLiteral("GOCSPX-gallery")},
         {QString(brx::Keychain::slackUserToken), QStringLiteral("xoxp-gallery")},
         {QString(brx::Keychain::slackAppToken), QStringLiteral("xapp-gallery")}});
    return model;
}

QVariantMap guideFixture(windows::SetupGuideModel* guide) {
    return QVariantMap{{QStringLiteral("guide"), QVariant::fromValue(guide)}};
}

// A wait that never ends: the save stays under way for the picture.
struct NeverAnswers {
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<>) const {}
    void await_resume() const {}
};

enum class GuideState { editing, saving, failed };

QVariantMap linearGuide(QObject& owner, GuideState state) {
    brx::AppModel* model = galleryModel(owner);
    windows::SetupGuideContent content = windows::linearSetupGuide(*model);
    if (state == GuideState::saving)
        content.save = [](QStringList, windows::SetupCancelled) -> QCoro::Task<std::optional<QString>> {
            co_await NeverAnswers{};
            co_return std::nullopt;
        };
    else
        content.save = [](QStringList, windows::SetupCancelled) -> QCoro::Task<std::optional<QString>> {
            co_return QStringLiteral("Linear didn't accept Brenvix's key. Connect it again in Settings → Accounts → "
                                     "Linear.");
        };
    auto* guide = new windows::SetupGuideModel(std::move(content), &owner);
    if (state == GuideState::editing) {
        guide->edit(0, windows::pastedMark(windows::PastedKind::gitHubFineGrained) + QStringLiteral("11ABCDEFG"));
    } else {
        guide->edit(0, windows::pastedMark(windows::PastedKind::linearKey) + QStringLiteral("0123456789abcdef"));
        guide->save();
    }
    return guideFixture(guide);
}

std::function<QVariantMap(QObject&)> sheetGuide(windows::SetupGuideContent (*make)(brx::AppModel&)) {
    return [make](QObject& owner) {
        brx::AppModel* model = galleryModel(owner);
        return guideFixture(new windows::SetupGuideModel(make(*model), &owner));
    };
}

enum class GitHubState { asking, code, repositories, failed };

QVariantMap gitHubSheet(QObject& owner, GitHubState state) {
    brx::AppModelEnv env;
    env.endpoints.githubClientID = QStringLiteral("Iv1.0123456789abcdef");
    auto* model = brx::newModel(std::move(env), &owner);
    coreState(*model).mutatePrefs([](brx::Preferences& p) { p.demoMode = false; });
    // The step is set before the sheet opens, so that nothing is copied or
    // opened for the picture; the sign-in then waits for ever, or fails.
    const brx::Url page(QStringLiteral("https://github.com/login/device"));
    switch (state) {
    case GitHubState::asking:
        agentsState(*model).setGithubConnecting(brx::GitHubConnecting::starting());
        break;
    case GitHubState::code:
        agentsState(*model).setGithubConnecting(
            brx::GitHubConnecting::enterCode(QStringLiteral("WDJB-MJHT"), page));
        break;
    case GitHubState::repositories:
        agentsState(*model).setGithubConnecting(brx::GitHubConnecting::chooseRepositories(
            brx::Url(QStringLiteral("https://github.com/apps/brenvixai/installations/new"))));
        break;
    case GitHubState::failed: break;
    }
    auto* view = new windows::SettingsView(*model, &owner);
    auto* accounts = new windows::AccountSettingsPage(*model, &owner);
    if (state == GitHubState::failed)
        accounts->gitHubSignIn = [](brx::AppModel& m) -> QCoro::Task<void> {
            recordProblem(m, QStringLiteral("GitHub's code ran out before it was entered. Try again."),
                          brx::ErrorSource{brx::ErrorSource::Kind::github, {}});
            co_return;
        };
    else
        accounts->gitHubSignIn = [](brx::AppModel&) -> QCoro::Task<void> { co_await NeverAnswers{}; };
    accounts->openSetup(brx::SetupSheet::github);
    return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(view)},
                       {QStringLiteral("page"), QVariant::fromValue(accounts)}};
}

const QString kGuideSource = QStringLiteral(R"(import QtQuick
import Brenvix
Item {
    id: root
    property var guide
    Rectangle { anchors.fill: parent; color: Paper.panelOpaqueSurface }
    SetupGuideView { guide: root.guide }
}
)");

// The guide is 520 wide; its height follows what it holds.
ComponentCase guideCase(const char* view, const char* state, int height, std::function<QVariantMap(QObject&)> fixture) {
    return {QString::fromLatin1(view), QString::fromLatin1(state), QStringLiteral("SetupGuideView"), std::move(fixture),
            QSize(520, height), kGuideSource};
}

ComponentCase gitHubCase(const char* state, GitHubState which) {
    return {QStringLiteral("GitHubConnect"), QString::fromLatin1(state), QStringLiteral("AccountSettings"),
            [which](QObject& owner) { return gitHubSheet(owner, which); }, QSize(640, 560), galleryAccountSheetSource(), galleryDimmedUnderSheet()};
}

const GalleryCases setupSheetsCases{[] {
    return std::vector<ComponentCase>{
        guideCase("SetupGuide", "editing", 480, [](QObject& o) { return linearGuide(o, GuideState::editing); }),
        guideCase("SetupGuide", "saving", 460, [](QObject& o) { return linearGuide(o, GuideState::saving); }),
        guideCase("SetupGuide", "failed", 480, [](QObject& o) { return linearGuide(o, GuideState::failed); }),
        guideCase("SetupSheet", "google", 820, sheetGuide(windows::googleSetupGuide)),
        guideCase("SetupSheet", "slack", 640, sheetGuide(windows::slackSetupGuide)),
        guideCase("SetupSheet", "linear", 460, sheetGuide(windows::linearSetupGuide)),
        guideCase("SetupSheet", "githubToken", 460, sheetGuide(windows::gitHubTokenGuide)),
        gitHubCase("asking", GitHubState::asking),
        gitHubCase("code", GitHubState::code),
        gitHubCase("repositories", GitHubState::repositories),
        gitHubCase("failed", GitHubState::failed),
    };
}};

} // namespace setupsheetsgallery

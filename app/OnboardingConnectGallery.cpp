// The gallery's pictures of the first run's connect and people pages, each
// over a flow on a model of its own: the places offered with more shown,
// the quick first run while the inbox is read, the service reading Gmail,
// a failed sign-in, and the people page with chips and people of the week.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelToasts.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SourcesTypes.h"
#include "model/Toast.h"
#include "windows/OnboardingFlow.h"
#include "windows/OnboardingPage.h"
#include <functional>
#include <vector>

namespace onboardingconnectgallery {

using brx::Loop;

constexpr brx::Timestamp kConnectGalleryNow{800000000};

struct ConnectGalleryModel {
    brx::AppModel* model;
    brx::windows::OnboardingFlow* flow;
};

ConnectGalleryModel connectGalleryModel(QObject& owner, bool glass) {
    auto* model = brx::newModel(&owner);
    coreState(*model).exactNow = kConnectGalleryNow;
    coreState(*model).setShownNow(kConnectGalleryNow);
    coreState(*model).mutatePrefs([glass](brx::Preferences& p) {
        p.glassSea = glass;
        p.demoMode = false;
    });
    auto* flow = new brx::windows::OnboardingFlow(*model, &owner);
    flow->setPicked({QStringLiteral("email")});
    return {model, flow};
}

void connectGallerySecret(brx::AppModel& model, QLatin1StringView name, const char* value) {
    sourcesState(model).mutateSecrets(
        [&](brx::TextMap<QString>& s) { s[QString(name)] = QString::fromLatin1(value); });
}

Loop connectGalleryCard(const char* id, const char* name, const char* address) {
    Loop l;
    l.id = QString::fromLatin1(id);
    l.status = Loop::Status::open;
    l.source = Loop::Source::gmail;
    l.kind = Loop::Kind::reply;
    l.receivedAt = kConnectGalleryNow - 3600;
    l.counterpart = QString::fromUtf8(name);
    l.counterpartEmail = QString::fromLatin1(address);
    l.title = QStringLiteral("Can we talk Thursday?");
    return l;
}

ComponentCase connectGalleryCase(const char* view, const char* state, std::function<void(ConnectGalleryModel&)> set,
                                 bool glass = false) {
    const QString type = QString::fromLatin1(view) == u"ConnectPage" ? QStringLiteral("OnboardingConnectPage")
                                                                       : QStringLiteral("OnboardingPeoplePage");
    return {QString::fromLatin1(view), QString::fromLatin1(state), {},
            [=](QObject& owner) {
                ConnectGalleryModel made = connectGalleryModel(owner, glass);
                set(made);
                return QVariantMap{{QStringLiteral("flow"), QVariant::fromValue(made.flow)}};
            },
            {},
            QStringLiteral("import Brenvix\n%1 { Environment.glassSea: flow.glass; width: 520; height: 470 }\n").arg(type)};
}

const GalleryCases connectGalleryCases{[] {
    return std::vector<ComponentCase>{
        // Gmail, Slack and GitHub picked, GitHub connected, the rest shown:
        // the Gmail row offers the sign-in with the user's own client.
        connectGalleryCase("ConnectPage", "places",
                           [](ConnectGalleryModel& m) {
                               coreState(*m.model).mutatePrefs([](brx::Preferences& p) {
                                   p.googleClientID = QStringLiteral("own.apps");
                               });
                               connectGallerySecret(*m.model, brx::Keychain::githubToken, "ghp_1");
                               m.flow->setPicked({QStringLiteral("email"), QStringLiteral("slack"),
                                                  QStringLiteral("github")});
                               m.flow->setShowMoreConnections(true);
                           }),
        // The first sign-in to the service through Google, while the inbox
        // is read.
        connectGalleryCase(
            "ConnectPage", "quick",
            [](ConnectGalleryModel& m) {
                coreState(*m.model).mutatePrefs([](brx::Preferences& p) { p.quickFirstRun = true; });
                sourcesState(*m.model).brenvixClient =
                    brx::GoogleOAuthClient{QStringLiteral("service.apps"), QStringLiteral("s")};
                listState(*m.model).setReadingProgress(
                    brx::ReadingProgress{brx::ReadingProgress::Kind::catchUp, 3, 20, false});
            },
            true),
        connectGalleryCase(
            "ConnectPage", "server-gmail",
            [](ConnectGalleryModel& m) {
                coreState(*m.model).mutatePrefs([](brx::Preferences& p) {
                    p.serverGmail = {QStringLiteral("dana@acme.com"),
                                     QStringLiteral("dana.whitfield@gmail.com")};
                    p.showWhereYouAre = true;
                });
            },
            true),
        // A sign-in that did not finish, with the user's own client: the
        // problem and "Try again".
        connectGalleryCase(
            "ConnectPage", "problem",
            [](ConnectGalleryModel& m) {
                coreState(*m.model).mutatePrefs(
                    [](brx::Preferences& p) { p.googleClientID = QStringLiteral("own.apps"); });
                recordProblem(*m.model, QStringLiteral("Google didn't finish signing in. Try again."),
                              brx::ErrorSource{brx::ErrorSource::Kind::googleSignIn, {}});
            },
            true),
        // A build without a Google sign-in client of its own, and none of the
        // user's: the Gmail row says so and leads to Settings, in both looks.
        connectGalleryCase("ConnectPage", "no-client", [](ConnectGalleryModel&) {}),
        connectGalleryCase(
            "ConnectPage", "no-client-glass", [](ConnectGalleryModel&) {}, true),
        // The whole window on the connect page, telling of a link the
        // desktop could not open.
        {QStringLiteral("WelcomeWindow"),
         QStringLiteral("link-not-opened"),
         {},
         [](QObject& owner) {
             ConnectGalleryModel made = connectGalleryModel(owner, true);
             made.flow->go(brx::windows::OnboardingPage::connect);
             brx::Toast toast = brx::Toast::plain(QStringLiteral("Your desktop couldn't open the link to example.com."),
                                                  kConnectGalleryNow);
             toast.needsAttention = true;
             showToast(*made.model, toast);
             return QVariantMap{{QStringLiteral("flow"), QVariant::fromValue(made.flow)}};
         },
         {},
         QStringLiteral("import Brenvix\nOnboardingView { width: 600; height: 708 }\n")},
        connectGalleryCase("PeoplePage", "chips",
                           [](ConnectGalleryModel& m) {
                               coreState(*m.model).setLoops(
                                   {connectGalleryCard("1", "Rhona Vale", "rhona@vale.com"),
                                    connectGalleryCard("2", "Iben Sorel", "iben@sorel.com"),
                                    connectGalleryCard("3", "Rhona Vale", "rhona@vale.com"),
                                    connectGalleryCard("4", "Tove Arden", "tove@arden.com")});
                               coreState(*m.model).mutatePrefs([](brx::Preferences& p) {
                                   p.priorityPeople = {QStringLiteral("org:acme.com"), QStringLiteral("tove@arden.com")};
                               });
                               m.flow->setTypedPerson(QStringLiteral("maren@"));
                           }),
        connectGalleryCase(
            "PeoplePage", "quick",
            [](ConnectGalleryModel& m) {
                coreState(*m.model).mutatePrefs([](brx::Preferences& p) { p.quickFirstRun = true; });
                listState(*m.model).setReadingProgress(
                    brx::ReadingProgress{brx::ReadingProgress::Kind::catchUp, 0, 0, false});
            },
            true),
    };
}};

} // namespace onboardingconnectgallery

// The gallery's pictures of the simple look's first run, each in its
// welcome window over a flow on a model of its own: the connect page for a
// newcomer and for a user whose Gmail the service reads, the people page
// with chips, and the day page with its mock morning notification.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/SourcesTypes.h"
#include "windows/SimpleOnboarding.h"
#include <functional>
#include <vector>

namespace simpleonboardinggallery {

using brx::Loop;
using brx::windows::SimpleOnboardingFlow;
using brx::windows::SimpleOnboardingPage;

constexpr brx::Timestamp kSimpleOnboardingNow{800000000};

Loop simpleOnboardingCard(const char* id, const char* name, const char* address) {
    Loop l;
    l.id = QString::fromLatin1(id);
    l.status = Loop::Status::open;
    l.source = Loop::Source::gmail;
    l.kind = Loop::Kind::reply;
    l.receivedAt = kSimpleOnboardingNow - 3600;
    l.counterpart = QString::fromUtf8(name);
    l.counterpartEmail = QString::fromLatin1(address);
    l.title = QStringLiteral("Can we talk Thursday?");
    return l;
}

ComponentCase simpleOnboardingCase(const char* state, SimpleOnboardingPage page,
                                   std::function<void(brx::AppModel&)> set) {
    return {QStringLiteral("SimpleOnboarding"),
            QString::fromLatin1(state),
            {},
            [=](QObject& owner) {
                auto* model = brx::newModel(&owner);
                coreState(*model).exactNow = kSimpleOnboardingNow;
                coreState(*model).setShownNow(kSimpleOnboardingNow);
                coreState(*model).mutatePrefs([](brx::Preferences& p) {
                    p.simpleWindow = true;
                    p.glassSea = false;
                    p.demoMode = false;
                    p.firstName = QStringLiteral("Dana");
                });
                set(*model);
                auto* flow = new SimpleOnboardingFlow(*model, &owner);
                flow->move(page);
                return QVariantMap{{QStringLiteral("flow"), QVariant::fromValue(flow)}};
            },
            // The gallery sets the view 16 in from the window's corner.
            QSize(SimpleOnboardingFlow::windowWidth() + 32, SimpleOnboardingFlow::windowHeight() + 32),
            QStringLiteral("import Brenvix\nSimpleOnboardingView { width: %1; height: %2 }\n")
                .arg(SimpleOnboardingFlow::windowWidth())
                .arg(SimpleOnboardingFlow::windowHeight())};
}

const GalleryCases simpleOnboardingGalleryCases{[] {
    return std::vector<ComponentCase>{
        // A newcomer with the service's own Google client: the footer signs
        // in with Google.
        simpleOnboardingCase("connect", SimpleOnboardingPage::connect,
                             [](brx::AppModel& m) {
                                 sourcesState(m).brenvixClient = brx::GoogleOAuthClient{
                                     QStringLiteral("service.apps"), QStringLiteral("s")};
                             }),
        // A build without a Google sign-in of its own and none of the user's:
        // the Gmail row says so and leads to Settings.
        simpleOnboardingCase("connect-no-client", SimpleOnboardingPage::connect, [](brx::AppModel&) {}),
        simpleOnboardingCase("connect-welcome-back", SimpleOnboardingPage::connect,
                             [](brx::AppModel& m) {
                                 coreState(m).mutatePrefs([](brx::Preferences& p) {
                                     p.serverGmail = {QStringLiteral("dana@acme.com"),
                                                      QStringLiteral("dana.whitfield@gmail.com")};
                                 });
                                 listState(m).setReadingProgress(
                                     brx::ReadingProgress{brx::ReadingProgress::Kind::catchUp, 3, 40, false});
                             }),
        // Two people put first, one of the week to tap.
        simpleOnboardingCase("people", SimpleOnboardingPage::people,
                             [](brx::AppModel& m) {
                                 coreState(m).setLoops(
                                     {simpleOnboardingCard("1", "Rhona Vale", "rhona@vale.com"),
                                      simpleOnboardingCard("2", "Iben Sorel", "iben@sorel.com"),
                                      simpleOnboardingCard("3", "Rhona Vale", "rhona@vale.com"),
                                      simpleOnboardingCard("4", "Tove Arden", "tove@arden.com")});
                                 coreState(m).mutatePrefs([](brx::Preferences& p) {
                                     p.priorityPeople = {QStringLiteral("org:acme.com"),
                                                         QStringLiteral("tove@arden.com")};
                                 });
                             }),
        simpleOnboardingCase("day", SimpleOnboardingPage::day,
                             [](brx::AppModel& m) {
                                 coreState(m).setLoops(
                                     {simpleOnboardingCard("1", "Rhona Vale", "rhona@vale.com"),
                                      simpleOnboardingCard("2", "Iben Sorel", "iben@sorel.com")});
                             }),
    };
}};

} // namespace simpleonboardinggallery

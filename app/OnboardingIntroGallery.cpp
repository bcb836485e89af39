// The gallery's pictures of the first run's welcome, name, role, places and
// inbox pages, each at the size of the welcome window's page area, over a
// flow of a model in the state the picture names. The glass welcome page
// stands over a morning sky in the inks the window takes from it.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "model/CoreState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/BrenvixAccount.h"
#include "state/Preferences.h"
#include "ui/SkyColors.h"
#include "windows/OnboardingFlow.h"

#include <QDateTime>
#include <QTimeZone>
#include <functional>
#include <optional>
#include <vector>

namespace onboardingintrogallery {

using brx::Preferences;
using brx::windows::OnboardingFlow;

// Each case in this file passes this as its size, while the QML root inside is made 32 smaller
// each way: 520 by 470 gives a page of 488 by 438. Both sources take their numbers from here, so a
// change of size needs only this line.
constexpr QSize kPageArea(520, 470);

// The model's state for one picture; `picked` are the flow's places.
struct IntroState {
    // Ends up in the `glassSea` preference. `glassWelcomeCase` overrides it, so it decides the
    // look only for cases made by `pageCase`.
    bool glass = false;
    QString firstName;
    // Empty means that no role has been answered, which is what the Role page's "none" picture
    // shows.
    std::optional<QString> role;
    // Copied to `triageThreshold`. The Inbox page's "dozens" picture relies on this default, and
    // "hundreds-glass" raises it to 0.65.
    double threshold = 0.6;
    bool returning = false;
    QStringList picked{QStringLiteral("email")};
    bool placesTouched = false;
};

// Builds a fresh model for each call, so no picture sees what another one changed. The preferences
// and the account are in place before the flow is made over the model; the picks belong to the
// flow itself and are set on it afterwards.
OnboardingFlow* introFlow(QObject& owner, const IntroState& s) {
    auto* model = brx::newModel(&owner);
    coreState(*model).mutatePrefs([&](Preferences& p) {
        p.glassSea = s.glass;
        p.firstName = s.firstName;
        p.role = s.role;
        p.triageThreshold = s.threshold;
        if (s.returning)
            p.serverGmail = {QStringLiteral("dana@acme.com")};
    });
    // A returning user needs two things that agree: the Gmail address in the preferences and an
    // account with the same address. Change one address and the other has to follow.
    if (s.returning) {
        brx::BrenvixAccount account;
        account.email = QStringLiteral("dana@acme.com");
        // An outside name stays plain text.
        account.name = QStringLiteral("Dana<img src=\"http://127.0.0.1:9/x\"> Whitfield");
        sourcesState(*model).setBrenvixAccount(account);
    }
    auto* flow = new OnboardingFlow(*model, &owner);
    // This replaces the flow's picks with the state's whole list, so a state must name each place
    // it wants, "email" included.
    flow->setPicked(s.picked);
    flow->setPlacesTouched(s.placesTouched);
    return flow;
}

// Builds both names from one short word: "Name" gives the view `NamePage` and the QML type
// `OnboardingNamePage`. A `page` without a matching QML type makes a source that can't load. The
// state is captured by value, so the case keeps its own copy after this call returns.
ComponentCase pageCase(const char* page, const char* state, IntroState s) {
    // Goes into the source last. `arg` fills the lowest numbered marker still left, so width,
    // height and type must be passed in that order to land in %1, %2 and %3.
    const QString type = QStringLiteral("Onboarding%1Page").arg(QLatin1String(page));
    return {QStringLiteral("%1Page").arg(QLatin1String(page)), QString::fromLatin1(state), {},
            [s](QObject& owner) { return QVariantMap{{QStringLiteral("flow"), QVariant::fromValue(introFlow(owner, s))}}; },
            kPageArea,
            QStringLiteral(R"(import QtQuick
import Brenvix
Item {
    id: root
    property OnboardingFlow flow
    Environment.glassSea: flow ? flow.glass : false
    width: %1
    height: %2
    %3 {
        anchors.fill: parent
        flow: root.flow
    }
})")
                .arg(kPageArea.width() - 32)
                .arg(kPageArea.height() - 32)
                .arg(type)};
}

// The glass welcome page over a June morning's sky.
ComponentCase glassWelcomeCase(const char* state, IntroState s) {
    // Set before the lambda below copies `s`, so the flow is made with glass on whatever the
    // caller passed. That lets `introState(back)` serve both the plain and the glass picture.
    s.glass = true;
    return {QStringLiteral("WelcomePage"), QString::fromLatin1(state), {},
            [s](QObject& owner) {
                auto* sky = new brx::SkyColors(&owner);
                // The place and the moment are fixed, so the sky's colours don't follow the
                // machine's clock or location.
                sky->setLatitude(51.5);
                sky->setLongitude(-0.13);
                // Given in UTC so that the machine's time zone has no effect. At longitude -0.13
                // solar time is about half a minute behind UTC, so this is mid-morning there.
                sky->setMoment(QDateTime(QDate(2024, 6, 20), QTime(9, 0), QTimeZone::utc()));
                // The keys must match the root's `flow` and `sky` properties. The page takes its
                // two inks from the same sky that is drawn behind it, so text and background stay
                // in step.
                return QVariantMap{{QStringLiteral("flow"), QVariant::fromValue(introFlow(owner, s))},
                                   {QStringLiteral("sky"), QVariant::fromValue(sky)}};
            },
            kPageArea,
            QStringLiteral(R"(import QtQuick
import Brenvix
Item {
    id: root
    property OnboardingFlow flow
    property SkyColors sky
    Environment.glassSea: flow ? flow.glass : false
    width: %1
    height: %2
    SkyGradient {
        anchors.fill: parent
        sky: root.sky
    }
    OnboardingWelcomePage {
        anchors.fill: parent
        flow: root.flow
        titleInk: root.sky.headerInk
        detailInk: root.sky.headerInkSoft
    }
})")
                .arg(kPageArea.width() - 32)
                .arg(kPageArea.height() - 32)};
}

// A state from the defaults with `change` made to it.
IntroState introState(const std::function<void(IntroState&)>& change) {
    // Fields that `change` leaves alone keep their defaults: `introState(back)` sets the name and
    // `returning`, and still has threshold 0.6 and "email" as its one pick.
    IntroState s;
    change(s);
    return s;
}

const GalleryCases introCases{[] {
    const auto dana = [](IntroState& s) { s.firstName = QStringLiteral("Dana"); };
    // Turns glass on itself, because `pageCase` takes the look from the state as it is. The Role
    // and Places pages share it.
    const auto engineer = [](IntroState& s) {
        s.glass = true;
        s.firstName = QStringLiteral("Dana");
        s.role = QStringLiteral("engineer");
        // The assignment drops the default list, so "email" is named again here to stay picked.
        s.picked = {QStringLiteral("email"), QStringLiteral("slack"), QStringLiteral("github"),
                    QStringLiteral("agents")};
    };
    // Leaves `glass` off, which gives the plain "back" picture; `glassWelcomeCase` turns it on for
    // "back-glass".
    const auto back = [](IntroState& s) {
        s.firstName = QStringLiteral("Dana");
        s.returning = true;
    };
    return std::vector<ComponentCase>{
        glassWelcomeCase("glass", {}),
        pageCase("Welcome", "plain", {}),
        pageCase("Welcome", "back", introState(back)),
        glassWelcomeCase("back-glass", introState(back)),
        pageCase("Name", "typed", introState([](IntroState& s) { s.firstName = QStringLiteral(" Dana "); })),
        pageCase("Name", "empty-glass", introState([](IntroState& s) { s.glass = true; })),
        pageCase("Role", "none", introState(dana)),
        pageCase("Role", "engineer-glass", introState(engineer)),
        pageCase("Places", "none", {}),
        pageCase("Places", "engineer-glass", introState(engineer)),
        pageCase("Inbox", "dozens", {}),
        pageCase("Inbox", "hundreds-glass", introState([](IntroState& s) {
                     s.glass = true;
                     s.threshold = 0.65;
                 })),
    };
}};

} // namespace onboardingintrogallery

// The gallery's pictures of the first run's day, midday, notifications and
// home pages (the home page with a tray, with one that tells its icon's
// place, and without one), each over a flow of a fresh model, at the size
// of the welcome window's page area.

#include "app/KitGallery.h"
#include "model/AppModel.h"
#include "model/OwnedModel.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "state/Preferences.h"
#include "ui/ShowMainWindow.h"
#include "windows/OnboardingFlow.h"
#include "windows/OnboardingHome.h"

#include <functional>
#include <optional>
#include <vector>

namespace onboardingdaygallery {

using brx::Preferences;
using brx::windows::OnboardingFlow;

// A Monday morning in spring.
constexpr brx::Timestamp kOnboardingDayNow{800000000};

// What a case changes of a fresh model and its flow.
using OnboardingDaySetup = std::function<void(Preferences&, OnboardingFlow&)>;

ComponentCase onboardingDayCase(const char* view, const char* state, const char* page, OnboardingDaySetup setup,
                                std::function<void()> before = {}) {
    QString source = QStringLiteral(R"(Item {
    id: root
    width: 1; height: 1
    property OnboardingFlow flow
    Environment.glassSea: flow ? flow.glass : false
    %1 {
        width: 520 - 32
        height: 470 - 32
        flow: root.flow
    }
})")
                         .arg(QLatin1String(page));
    return {QLatin1String(view), QLatin1String(state), {},
            [setup, before](QObject& owner) {
                if (before)
                    before();
                auto* model = brx::newModel(&owner);
                // What `before` told the page holds while the picture's model
                // lives.
                if (before)
                    QObject::connect(model, &QObject::destroyed, [] {
                        brx::windows::setTrayIconHiddenCheck({});
                        brx::setTrayIconPlaceSource({});
                    });
                coreState(*model).exactNow = kOnboardingDayNow;
                listState(*model).setShortcutRegistered(true);
                auto* flow = new OnboardingFlow(*model, &owner);
                Preferences prefs = coreState(*model).prefs();
                prefs.firstName = QStringLiteral("Dana");
                setup(prefs, *flow);
                coreState(*model).setPrefs(prefs);
                return QVariantMap{{QStringLiteral("flow"), QVariant::fromValue(flow)}};
            },
            QSize(520, 470), galleryQml(source.toUtf8().constData())};
}

void withTray(bool tray) {
    brx::windows::setTrayIconHiddenCheck([tray] { return !tray; });
}

// A tray that tells where its icon is (an XEmbed tray on X11): "Show me" is
// offered.
void withTrayThatTellsItsPlace() {
    withTray(true);
    brx::setTrayIconPlaceSource([] { return std::optional<QRect>(QRect(1800, 4, 22, 22)); });
}

const GalleryCases onboardingDayCases{[] {
    const auto nothing = [](Preferences&, OnboardingFlow&) {};
    return std::vector<ComponentCase>{
        onboardingDayCase("DayPage", "defaults", "OnboardingDayPage", nothing),
        onboardingDayCase("DayPage", "whole-day", "OnboardingDayPage",
                          [](Preferences& p, OnboardingFlow&) {
                              p.morningHour = 4;
                              p.morningMinute = 0;
                              p.shutdownHour = 23;
                              p.shutdownMinute = 45;
                          }),
        onboardingDayCase("MiddayPage", "unanswered", "OnboardingMiddayPage", nothing),
        onboardingDayCase("MiddayPage", "yes", "OnboardingMiddayPage",
                          [](Preferences& p, OnboardingFlow&) { p.middayCheckInChoice = true; }),
        onboardingDayCase("NotesPage", "unasked", "OnboardingNotesPage", nothing),
        onboardingDayCase("NotesPage", "on", "OnboardingNotesPage",
                          [](Preferences&, OnboardingFlow& f) { f.setNotificationsOn(true); }),
        onboardingDayCase("NotesPage", "off", "OnboardingNotesPage",
                          [](Preferences&, OnboardingFlow& f) { f.setNotificationsOn(false); }),
        onboardingDayCase("NotesPage", "plain", "OnboardingNotesPage",
                          [](Preferences& p, OnboardingFlow&) {
                              p.glassSea = false;
                              p.firstName.clear();
                          }),
        onboardingDayCase("HomePage", "tray", "OnboardingHomePage", nothing, [] { withTray(true); }),
        onboardingDayCase("HomePage", "no-tray", "OnboardingHomePage", nothing, [] { withTray(false); }),
        onboardingDayCase("HomePage", "tray-place", "OnboardingHomePage", nothing, withTrayThatTellsItsPlace),
        onboardingDayCase("HomePage", "tried", "OnboardingHomePage",
                          [](Preferences&, OnboardingFlow& f) { f.setShortcutTried(true); },
                          [] { withTray(true); }),
    };
}};

} // namespace onboardingdaygallery

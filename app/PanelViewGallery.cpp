// The gallery's pictures of the list panel: the tray's drop-down in the
// classic look over three items that need the user, the main window's list
// column in the glass look with the second one focused, the end of the day
// with nothing left, a calm morning with nothing in the list, a first start
// with nothing connected, and the first read of the inbox.

#include "app/GalleryWhy.h"
#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/GoogleAccount.h"
#include "panel/PanelView.h"
#include "state/Preferences.h"

#include <QDateTime>
#include <QTimeZone>
#include <vector>

namespace panelviewgallery {

using brx::Loop;

// Wednesday 12 June 2024, 10:00 in the machine's zone.
brx::Timestamp morning(int hour = 10) {
    return brx::Timestamp::fromUnixSeconds(
        double(QDateTime(QDate(2024, 6, 12), QTime(hour, 0), QTimeZone::systemTimeZone()).toSecsSinceEpoch()));
}

Loop reply(const char* id, const char* name, const char* address, const char* title, int hoursAgo) {
    return galleryMailReply(id, name, address, title, morning() - hoursAgo * 3600);
}

struct Setting {
    bool inWindow = false;
    bool glass = false;
    bool items = true;
    bool windDown = false;
    int hour = 10;
    bool demo = true;
    bool reading = false;
};

QVariantMap panelFixture(QObject& owner, const Setting& s) {
    auto* model = brx::newModel(&owner);
    const brx::Timestamp now = morning(s.hour);
    coreState(*model).exactNow = now;
    coreState(*model).setShownNow(now);
    coreState(*model).mutatePrefs([&](brx::Preferences& p) {
        p.glassSea = s.glass;
        p.demoMode = s.demo;
    });
    if (s.reading) {
        brx::GoogleAccount account;
        account.email = QStringLiteral("sam@northwind.example");
        sourcesState(*model).setGoogleAccounts({account});
        sourcesState(*model).setReadingFirstInbox(true);
    }
    dayState(*model).setPlanStartedDay(brx::Calendar::current().dayNumber(now));
    if (s.windDown) {
        dayState(*model).setShutdownOverrideDay(brx::Calendar::current().dayNumber(now));
        dayState(*model).setShutdownOverride(true);
    }
    if (s.items) {
        coreState(*model).setLoops(
            {reply("gallery:1", "Dana Whitfield", "dana@acme.com", "Re: Budget for the spring launch", 2),
             reply("gallery:2", "Bo Lind", "bo@lind.se", "Invoice 2291", 5),
             reply("gallery:3", "Ana Souza", "ana@acme.com", "Offsite dates", 20)});
        coreState(*model).setFocusedLoopID(QString::fromLatin1(s.inWindow ? "gallery:2" : "gallery:1"));
    }
    auto* panel = new brx::PanelViewModel(*model, s.inWindow, &owner);
    if (s.inWindow)
        panel->setGlassSea(s.glass);
    return {{QStringLiteral("panel"), QVariant::fromValue(panel)}};
}

ComponentCase panelCase(const char* state, Setting s, QSize size) {
    return {QStringLiteral("PanelView"), QString::fromLatin1(state), {},
            [s](QObject& owner) { return panelFixture(owner, s); }, size + QSize(32, 32),
            galleryQml(R"(Item {
    id: root
    property var panel
    PanelView { anchors.fill: parent; panel: root.panel }
})")
                .replace(QStringLiteral("id: root"), QStringLiteral("id: root; width: %1; height: %2")
                                                         .arg(size.width())
                                                         .arg(size.height())),
            // Still to do: the drop-down's window button is drawn in the
            // sky's tint at low opacity, which over the dark sky reads below
            // 3:1.
            s.inWindow ? QString() : QStringLiteral("the window button takes the sky's tint at low opacity")};
}

const GalleryCases panelViewCases{[] {
    return std::vector<ComponentCase>{
        panelCase("tray-list", {}, QSize(392, 560)),
        panelCase("window-column", {.inWindow = true, .glass = true}, QSize(480, 560)),
        panelCase("end-of-day", {.items = false, .windDown = true, .hour = 17}, QSize(392, 360)),
        panelCase("calm", {.items = false}, QSize(392, 360)),
        panelCase("setup", {.items = false, .demo = false}, QSize(392, 340)),
        panelCase("reading", {.items = false, .demo = false, .reading = true}, QSize(392, 360)),
    };
}};

} // namespace panelviewgallery

// The gallery's pictures of the glass look's glance (the tray's panel over
// its sky, with and without the menu of actions on the whole list, and on a
// quiet day with what comes next) and of
// the glass sea at rest: empty, half and high water by day, and at night;
// and the clear day's picture.

#include "app/GalleryWhy.h"
#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Meeting.h"
#include "panel/PanelView.h"
#include "state/Preferences.h"

#include <QDateTime>
#include <QTimeZone>
#include <functional>
#include <tuple>
#include <vector>

namespace glassseagallery {

using brx::Loop;

// Wednesday 12 June 2024 at `hour` in the machine's zone.
brx::Timestamp on(int hour) {
    return brx::Timestamp::fromUnixSeconds(
        double(QDateTime(QDate(2024, 6, 12), QTime(hour, 0), QTimeZone::systemTimeZone()).toSecsSinceEpoch()));
}

Loop reply(const char* id, const char* name, const char* address, const char* title, int hoursAgo) {
    return galleryMailReply(id, name, address, title, on(10) - hoursAgo * 3600);
}

// The tray's panel in the glass look at 10 in the morning, its list filled
// by `fill`.
ComponentCase glanceCase(const char* state, std::function<void(brx::AppModel&)> fill) {
    return {QStringLiteral("GlassGlance"),
            QString::fromLatin1(state),
            {},
            [fill](QObject& owner) {
                auto* model = brx::newModel(&owner);
                const brx::Timestamp now = on(10);
                coreState(*model).exactNow = now;
                coreState(*model).setShownNow(now);
                coreState(*model).mutatePrefs([](brx::Preferences& p) {
                    p.glassSea = true;
                    p.demoMode = true;
                });
                dayState(*model).setPlanStartedDay(brx::Calendar::current().dayNumber(now));
                fill(*model);
                auto* panel = new brx::PanelViewModel(*model, false, &owner);
                panel->setGlassSea(true);
                return QVariantMap{{QStringLiteral("panel"), QVariant::fromValue(panel)}};
            },
            QSize(424, 392),
            galleryQml(R"(Item {
    id: root
    property var panel
    width: 392; height: 360
    PanelView { anchors.fill: parent; panel: root.panel }
})")};
}

// `cards` of three replies that need the user.
std::function<void(brx::AppModel&)> replies(int cards) {
    return [cards](brx::AppModel& model) {
        std::vector<Loop> loops{
            reply("gallery:1", "Dana Whitfield", "dana@acme.com", "Re: Budget for the spring launch", 2),
            reply("gallery:2", "Bo Lind", "bo@lind.se", "Invoice 2291", 5),
            reply("gallery:3", "Ana Souza", "ana@acme.com", "Offsite dates", 20)};
        loops.resize(std::size_t(cards));
        coreState(model).setLoops(loops);
    };
}

// Nothing needs the user: the glance tells the next meeting and whom the
// user waits on, or that no meeting is ahead. The line fits on one line, so
// the title stays below the band where the clouds drift (where a cloud is
// when the picture is taken is not fixed).
void quietWithMeeting(brx::AppModel& model) {
    brx::Meeting review;
    review.id = QStringLiteral("gallery:review");
    review.title = QStringLiteral("Standup");
    review.start = on(15) + 30 * 60;
    review.end = review.start + 30 * 60;
    coreState(model).setMeetings({review});
    std::vector<Loop> waits;
    for (const auto& [id, name, address] : {std::tuple{"gallery:f1", "Ann Moreau", "ann@moreau.fr"},
                                            std::tuple{"gallery:f2", "Bo Lind", "bo@lind.se"}}) {
        Loop wait = reply(id, name, address, "Signed contract", 26);
        wait.kind = Loop::Kind::followUp;
        waits.push_back(wait);
    }
    coreState(model).setLoops(waits);
}
void quietNoMeeting(brx::AppModel&) {}

// The sea at rest at `vesk` at `hour`, under the sky of that hour.
ComponentCase seaCase(const char* state, double vesk, int hour) {
    const QDateTime at = QDateTime::fromSecsSinceEpoch(qint64(on(hour).unixSeconds()), QTimeZone::systemTimeZone());
    return {QStringLiteral("GlassSea"), QString::fromLatin1(state), {}, nullptr, {},
            galleryQml(R"(Item {
    width: 620; height: 400
    GlassSeaScene {
        anchors.fill: parent
        vesk: %1
        now: new Date(%2)
    }
})")
                .arg(vesk)
                .arg(at.toMSecsSinceEpoch())};
}

// The clear day's picture as it is saved and copied.
ComponentCase shareCardCase() {
    return {QStringLiteral("ClearShareCard"), QStringLiteral("streak"), {}, nullptr, {},
            galleryQml(R"(Item {
    width: 600; height: 338
    ClearShareCard {
        anchors.fill: parent
        content: ({clear: "Clear at 3:10 PM", closed: "4 closed today",
                   streak: "Brenvix 3 of the last 5 work days"})
    }
})")};
}

const GalleryCases glassSeaCases{[] {
    return std::vector<ComponentCase>{
        glanceCase("menu", replies(3)),
        glanceCase("plain", replies(1)),
        glanceCase("quiet-next-meeting", quietWithMeeting),
        glanceCase("quiet-no-meetings", quietNoMeeting),
        seaCase("empty", 0, 11),
        seaCase("half", 0.55, 15),
        seaCase("high", 0.9, 9),
        seaCase("night", 0.5, 23),
        shareCardCase(),
    };
}};

} // namespace glassseagallery

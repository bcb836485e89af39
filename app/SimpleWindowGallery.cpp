// The gallery's pictures of the simple look's window: three items with the
// first focused and shown in the pane; thirteen of which eleven wait behind
// the fold; an empty list; a meeting about to start; a free stretch ahead;
// the pane keeping a sent item while its send counts down; and the
// shortcuts sheet over the window.

#include "app/GalleryDay.h"
#include "app/KitGallery.h"

#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/records/Meeting.h"
#include "windows/SimpleList.h"
#include "windows/SimpleWindow.h"
#include <vector>

namespace simplewindowgallery {

constexpr int kSimpleWindowWidth = 960;
constexpr int kSimpleWindowHeight = 620;

struct SimpleWindowSetting {
    int items = 3;
    bool meetingSoon = false;
    bool meetingLater = false;
    bool heldSend = false;
    bool shortcuts = false;
    int height = kSimpleWindowHeight;
};

QVariantMap simpleWindowFixture(QObject& owner, SimpleWindowSetting s) {
    const brx::Timestamp now = galleryDayAt(10, 0);
    brx::AppModel* model = galleryDayModel(owner, now);
    static const char* const who[] = {"Dana Ortiz", "Priya Shah", "Marco Bell",   "Ana Lima",   "Ines Halvorsen",
                                      "Tom Reyes",  "Mia Chen",   "Omar Haddad",  "Lena Voss",  "Sam Okafor",
                                      "Jo Park",    "Rui Costa",  "Eva Lindqvist"};
    static const char* const what[] = {"Budget for Q3?", "Can you review the launch plan?", "Pricing page copy",
                                       "Signed contract", "Travel rates for the offsite"};
    std::vector<brx::Loop> loops;
    for (int i = 0; i < s.items; ++i) {
        brx::Loop l = galleryDayCard(QStringLiteral("w%1").arg(i), brx::LoopKind::reply, brx::LoopSource::gmail,
                                     what[i % 5], who[i % 13], now - 900 * (i + 1));
        l.rank = 0.9 - i * 0.01;
        l.counterpartEmail = QStringLiteral("person%1@example.com").arg(i);
        // Asked twice: these two lead the morning, and the rest can wait.
        if (i == 1 || i == 2)
            l.timesAsked = 2;
        loops.push_back(l);
    }
    coreState(*model).setLoops(loops);
    if (s.meetingSoon) {
        brx::Meeting m = galleryDayMeeting("m", "Budget review", now + 300, 30, {"person0@example.com"});
        m.joinURL = brx::Url(QStringLiteral("https://meet.example.com/abc"));
        coreState(*model).setMeetings({m});
    }
    if (s.meetingLater)
        coreState(*model).setMeetings(
            {galleryDayMeeting("m", "Design review", now + 3 * 3600, 60, {"person1@example.com"})});
    auto* window = new brx::windows::SimpleWindowModel(*model, &owner);
    if (s.heldSend && loops.size() >= 2) {
        // The first item is sent; the focus moves on to the next while the
        // send still counts down.
        coreState(*model).mutateLoops([now](std::vector<brx::Loop>& all) {
            all.front().status = brx::Loop::Status::sending;
            all.front().sendStartedAt = now;
            all.front().sendAt = now + 5;
        });
        coreState(*model).setFocusedLoopID(loops[1].id);
    }
    // Both settle now, as the window would within the turn, so the picture
    // holds no row halfway out.
    window->list()->refresh();
    window->refresh();
    if (s.shortcuts)
        window->showShortcuts();
    return {{QStringLiteral("window"), QVariant::fromValue(window)}};
}

ComponentCase simpleWindowCase(const char* state, SimpleWindowSetting s, QString faintBecause = {}) {
    return {QStringLiteral("SimpleWindow"),
            QString::fromLatin1(state),
            QStringLiteral("SimpleWindow"),
            [s](QObject& owner) { return simpleWindowFixture(owner, s); },
            QSize(kSimpleWindowWidth + 32, s.height + 32),
            galleryQml(R"(Item {
    id: root
    property SimpleWindowModel window
    SimpleWindow { anchors.fill: parent; view: root.window }
})")
                .replace(QStringLiteral("id: root"), QStringLiteral("id: root; width: %1; height: %2")
                                                         .arg(kSimpleWindowWidth)
                                                         .arg(s.height)),
            std::move(faintBecause)};
}

const GalleryCases simpleWindowCases{[] {
    return std::vector<ComponentCase>{
        simpleWindowCase("three", {}),
        simpleWindowCase("fold-11", {.items = 13}),
        simpleWindowCase("empty", {.items = 0}),
        simpleWindowCase("meeting-in-5", {.meetingSoon = true}),
        simpleWindowCase("free-stretch", {.meetingLater = true}),
        simpleWindowCase("held-send", {.heldSend = true}),
        simpleWindowCase("shortcuts", {.shortcuts = true, .height = 720}, QStringLiteral("the window under the sheet is dimmed on purpose")),
    };
}};

} // namespace simplewindowgallery

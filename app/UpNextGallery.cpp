// The gallery's pictures of the desktop widget: the plain look in its three
// sizes, not connected, with names and subjects hidden, and stale; the glass
// look in its three sizes; each at the gallery day's afternoon and at dusk.
// The plain look's scheme and contrast follow the gallery's look; the glass
// look's scheme follows the sky.

#include "app/GalleryDay.h"
#include "app/KitGallery.h"

#include "ui/Appearance.h"
#include "ui/Sky.h"
#include "ui/SkyPhase.h"
#include "widget/UpNextEntry.h"
#include "widget/UpNextTimeline.h"

namespace upnextgallery {

using brx::Timestamp;
using brx::WidgetSnapshot;
using brx::widget::Family;

Timestamp afternoon() { return galleryDayAt(15); }
// Twenty minutes into the gallery day's dusk.
Timestamp dusk() {
    const brx::Sky::Place place = brx::Sky::place();
    for (Timestamp t = galleryDayAt(15); t < galleryDayAt(23, 50); t = t + 600)
        if (brx::skyPhaseAt(t, place.latitude, place.longitude) == brx::SkyPhase::dusk)
            return t + 1200;
    return galleryDayAt(20);
}

// The example, its times counted from `now`.
WidgetSnapshot sampleAt(Timestamp now) {
    WidgetSnapshot s = brx::widget::sampleSnapshot();
    const double by = now - s.checkedAt;
    s.checkedAt = now;
    for (WidgetSnapshot::Item& item : s.items)
        item.receivedAt = item.receivedAt + by;
    if (s.nextMeeting)
        s.nextMeeting->start = s.nextMeeting->start + by;
    if (s.free) {
        s.free->start = s.free->start + by;
        s.free->end = s.free->end + by;
    }
    return s;
}

WidgetSnapshot plain(Timestamp now) {
    WidgetSnapshot s = sampleAt(now);
    s.glassSea = false;
    s.needsYou = 7;
    return s;
}

std::function<QVariantMap(QObject&)> entryOf(std::function<WidgetSnapshot(Timestamp)> snapshot, Family family,
                                             Timestamp (*when)()) {
    return [snapshot = std::move(snapshot), family, when](QObject&) {
        const Timestamp now = when();
        const brx::AppearanceSettings& look = brx::Appearance::shared().settings();
        const brx::Paper::Look paper{.dark = look.dark, .reduceTransparency = false, .highContrast = look.highContrast};
        return QVariantMap{{QStringLiteral("entry"), brx::widget::entryModel(snapshot(now), family, now, true, paper,
                                                                             brx::Sky::place())}};
    };
}

ComponentCase entryCase(const char* view, const char* state, std::function<WidgetSnapshot(Timestamp)> snapshot,
                        Family family, Timestamp (*when)() = afternoon) {
    return {QString::fromLatin1(view), QString::fromLatin1(state), {}, entryOf(std::move(snapshot), family, when), {},
            QStringLiteral("import BrenvixWidget\nUpNextEntryView {}\n")};
}

const GalleryCases upNextCases{[] {
    const auto notConnected = [](Timestamp) { return brx::widget::emptySnapshot(); };
    const auto hidden = [](Timestamp now) {
        WidgetSnapshot s = plain(now);
        s.showsDetails = false;
        s.items.clear();
        return s;
    };
    const auto stale = [](Timestamp now) {
        WidgetSnapshot s = plain(now);
        s.checkedAt = now - 3 * 3600;
        return s;
    };
    // One item with a logo drawn as ink (GitHub's), to see it on the glass
    // by day and at dusk.
    const auto glass = [](Timestamp now) {
        WidgetSnapshot s = sampleAt(now);
        WidgetSnapshot::Item& review = s.items[1];
        review.name = QStringLiteral("Dana Whit");
        review.title = QStringLiteral("Review: move the pricing page to the new layout");
        review.symbol = QStringLiteral("arrow.triangle.pull");
        review.logo = QStringLiteral("LogoGitHub");
        review.logoInk = true;
        return s;
    };
    return std::vector<ComponentCase>{
        entryCase("UpNext", "small", plain, Family::small),
        entryCase("UpNext", "medium", plain, Family::medium),
        entryCase("UpNext", "large", plain, Family::large),
        entryCase("UpNext", "large-dusk", plain, Family::large, dusk),
        entryCase("UpNext", "notConnected", notConnected, Family::medium),
        entryCase("UpNext", "hiddenDetails", hidden, Family::large),
        entryCase("UpNext", "stale", stale, Family::medium),
        entryCase("GlassUpNext", "small", glass, Family::small),
        entryCase("GlassUpNext", "medium", glass, Family::medium),
        entryCase("GlassUpNext", "large", glass, Family::large),
        entryCase("GlassUpNext", "small-dusk", glass, Family::small, dusk),
        entryCase("GlassUpNext", "medium-dusk", glass, Family::medium, dusk),
        entryCase("GlassUpNext", "large-dusk", glass, Family::large, dusk),
    };
}};

} // namespace upnextgallery

// The gallery's pictures of the first run's small views: the shore on the
// first and the last page (plain, under the header, and on the glass card),
// the numbered choice tiles with an answer echoed under them, and the rows
// of pills of the voice page.

#include "app/KitGallery.h"

namespace onboardingblocksgallery {

// A plain strip 560 × 40 and a glass one 560 × 44 on a card, on page
// `current` of 14.
QString shores(int current, double plainDaylight) {
    return galleryQml(R"(Column {
    spacing: 12
    TourShore { width: 560; height: 40; count: 14; current: %1; daylight: %2 }
    Rectangle {
        width: 560; height: 96
        color: Theme.cardFill
        border.color: Theme.hairline
        TourShore { anchors.bottom: parent.bottom; width: parent.width; height: 44; count: 14; current: %1; daylight: 1; Environment.glassSea: true }
    }
}
)")
        .arg(current)
        .arg(plainDaylight);
}

const char* kChoiceTiles = R"(Column {
    spacing: 10
    width: 520
    Grid {
        columns: 2
        spacing: 10
        ChoiceTile { width: 255; symbol: "star"; title: "Founder"; number: 1; selected: true }
        ChoiceTile { width: 255; symbol: "terminal"; title: "Engineer"; number: 2 }
        ChoiceTile { width: 255; symbol: "sparkles"; title: "Product"; number: 3 }
        ChoiceTile { width: 255; symbol: "person"; title: "Manager"; number: 4 }
        ChoiceTile { width: 255; symbol: "bolt"; title: "Sales"; number: 5 }
        ChoiceTile { width: 255; symbol: "ellipsis"; title: "Something else"; number: 6 }
        ChoiceTile { width: 255; symbol: "sun.max"; title: "Yes, check in at midday"; number: 1 }
        ChoiceTile { width: 255; symbol: "moon"; title: "No, mornings and wind-down are enough"; detail: "A morning plan and a wind-down, nothing in between"; number: 2 }
    }
    ChoiceTile { width: 520; symbol: "tray"; title: "A handful"; detail: "Under 20 new threads a day"; number: 1 }
    ChoiceTile { width: 520; symbol: "envelope"; title: "Dozens"; detail: "20 to 100 new threads a day"; number: 2; selected: true }
    ChoiceTile { width: 520; symbol: "envelope.fill"; title: "Hundreds"; detail: "More than 100 new threads a day" }
    Reflection { width: 520; text: "Brenvix checks in once, when a free stretch begins, so the afternoon holds no surprises." }
}
)";

const char* kPillRows = R"(Column {
    spacing: 10
    PillRow {
        label: "Length"
        options: [{ key: "short", title: "Short" }, { key: "usual", title: "Just right" }, { key: "fuller", title: "A little fuller" }]
        selected: "usual"
    }
    PillRow {
        label: "Tone"
        options: [{ key: "warm", title: "Warm" }, { key: "direct", title: "Direct" }, { key: "polished", title: "Polished" }]
        selected: "warm"
    }
}
)";

ComponentCase source(const char* view, const char* state, QString text) {
    return {QString::fromLatin1(view), QString::fromLatin1(state), QString(), nullptr, QSize(), std::move(text)};
}

const GalleryCases cases{[] {
    return std::vector<ComponentCase>{
        source("TourShore", "first", shores(0, 0)),
        source("TourShore", "last", shores(13, 1)),
        source("ChoiceTiles", "role-inbox-midday", galleryQml(kChoiceTiles)),
        source("PillRow", "voice", galleryQml(kPillRows)),
    };
}};

} // namespace onboardingblocksgallery

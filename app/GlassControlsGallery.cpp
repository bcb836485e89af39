// The gallery's pictures of the glass look's shared controls: a page beside
// the glass view (its header on the sky, a sky pill and the page's menu in
// it, the search field and flat rows in its glass pane), and sky pills
// enabled and disabled over the sky.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/records/PeopleBook.h"
#include "state/Preferences.h"
#include "windows/pages/PageBlocks.h"

#include <QDateTime>
#include <functional>
#include <vector>

namespace glasscontrolsgallery {

// The hour is local time, so the wall clock reads the same in any time zone while the stored
// seconds differ. Hours run from 0 to 23; Qt takes 24 as an invalid time and would fall back to
// midnight at the start of the same day.
brx::Timestamp at(int hour) {
    const QDateTime moment(QDate(2026, 6, 10), QTime(hour, 0));
    return brx::Timestamp::fromUnixSeconds(double(moment.toSecsSinceEpoch()));
}

// Returns a fixture that remembers only the hour. The one moment goes both to the model, from
// which the page look is made, and to the QML as "now" for the sky, so the ink and pill colours
// belong to the sky behind them.
std::function<QVariantMap(QObject&)> glassLook(int hour) {
    return [hour](QObject& owner) {
        auto* model = brx::newModel(&owner);
        // The model holds the exact moment and the shown moment apart, so both are set to keep
        // them equal.
        coreState(*model).exactNow = at(hour);
        coreState(*model).setShownNow(at(hour));
        coreState(*model).mutatePrefs([](brx::Preferences& p) {
            p.demoMode = false;
            p.glassSea = true;
        });
        // QML's date property wants a QDateTime, so the timestamp is turned back through whole
        // seconds. Nothing is lost, because at() yields no fraction.
        const QDateTime now = QDateTime::fromSecsSinceEpoch(qint64(at(hour).unixSeconds()));
        return QVariantMap{{QStringLiteral("look"), QVariant::fromValue(new brx::windows::PageLookView(*model, &owner))},
                           {QStringLiteral("now"), now}};
    };
}

// Selection and hover are fixed by row index, so no pointer is needed: the first row is selected,
// the second hovered and the third plain.
const char* kBesideQml = R"(Item {
    id: root
    property var look
    property date now
    width: 560
    height: 420
    GlassSeaScene { anchors.fill: parent; vesk: 0.5; now: root.now }
    ProductSheet {
        id: sheet
        anchors.fill: parent
        look: root.look
        title: "People"
        trailing: Row {
            spacing: 8
            SkyPill { text: "New person"; pill: root.look.pill; ink: root.look.headerInk }
            PageMoreMenu { look: root.look; items: [{title: "Sort by name"}] }
        }
        Column {
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 6
            GlassSearchField { width: parent.width; prompt: "Find someone or a company"; text: "" }
            BesideHeading { text: "Waiting on you" }
            Repeater {
                model: ["Ana Lima", "Bo Lind", "Dana Whitfield"]
                Item {
                    required property string modelData
                    required property int index
                    width: parent.width
                    height: 40
                    FlatRowFill { anchors.fill: parent; selected: index === 0; hovering: index === 1 }
                    Text {
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData
                        textFormat: Text.PlainText
                        color: Paper.ink
                        font: Theme.glassFont(Theme.Body, -1, -1, Theme.typeSize)
                    }
                }
            }
        }
    }
})";

// Every pill takes its fill and ink from the same look, so the third differs only by being
// disabled and by its text.
const char* kPillsQml = R"(Item {
    id: root
    property var look
    property date now
    width: 360
    height: 96
    GlassSeaScene { anchors.fill: parent; now: root.now }
    Row {
        x: 24
        y: 30
        spacing: 12
        SkyPill { text: "Share"; pill: root.look.pill; ink: root.look.headerInk }
        SkyPill { text: "Save picture…"; pill: root.look.pill; ink: root.look.headerInk }
        SkyPill { text: "Not yet"; enabled: false; pill: root.look.pill; ink: root.look.headerInk }
    }
})";

// The two pill pictures share their QML and differ only in the hour, 10 or 23. Both carry the note
// on fading, since both contain the disabled pill.
const GalleryCases glassControlsCases{[] {
    return std::vector<ComponentCase>{
        {QStringLiteral("BesidePage"), QStringLiteral("glass"), {}, glassLook(10), {}, galleryQml(kBesideQml)},
        {QStringLiteral("SkyPill"), QStringLiteral("day"), {}, glassLook(10), {}, galleryQml(kPillsQml),
         QStringLiteral("a disabled pill fades by design")},
        {QStringLiteral("SkyPill"), QStringLiteral("night"), {}, glassLook(23), {}, galleryQml(kPillsQml),
         QStringLiteral("a disabled pill fades by design")},
    };
}};

} // namespace glasscontrolsgallery

/*
 * Builds pictures of the glass surfaces, of the tab bar and of the day card at four moments of the
 * day. Each case pairs QML with a fixture that fills a model, makes a view object over it and
 * returns that object under the name of the QML's property; the surfaces need no model and have no
 * fixture. The model is always filled before the view is made, and any presses are played on the
 * view before it is handed over. The tab bar's model belongs to a holder that must outlive its
 * views, while the day card's comes from the gallery's shared day.
 */
#include "app/GalleryDay.h"
#include "app/KitGallery.h"
#include "model/AppModel.h"

#include "day/GlassDayCard.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/Meeting.h"
#include "model/records/PeopleBook.h"
#include "panel/GlassTabs.h"
#include "state/Preferences.h"

#include <functional>
#include <memory>
#include <vector>

// The gallery's pictures of the glass surfaces, the glass tab bar and the
// glass day card.

namespace glassgallery {

// Keeps the model for the picture's views, and lets them go first.
class TabsHolder final : public QObject {
  public:
    using QObject::QObject;
    // QObject's own destructor deletes children only after the members of this class are gone,
    // which would leave the views pointing at a freed model. Deleting them here first keeps the
    // order right.
    ~TabsHolder() override {
        // A copy of the list, because each child removes itself from the parent's list as it is
        // deleted.
        const auto kids = children();
        qDeleteAll(kids);
        model.reset();
    }
    std::unique_ptr<brx::AppModel> model = std::make_unique<brx::AppModel>();
};

// The bar over three cards from two people, with People open or not.
std::function<QVariantMap(QObject&)> tabsFixture(bool peopleOpen) {
    // Ownership runs from `owner` to the holder and from the holder to the tabs, so deleting the
    // owner takes everything down in the order the holder sets.
    return [peopleOpen](QObject& owner) {
        auto* holder = new TabsHolder(&owner);
        brx::AppModel& model = *holder->model;
        coreState(model).mutatePrefs([](brx::Preferences& p) { p.glassSea = true; });
        // The repeated name makes three cards but two people, so a count of cards and a count of
        // people cannot be mistaken for each other in the picture.
        const char* people[] = {"Ana", "Ana", "Jonas"};
        for (int i = 0; i < 3; ++i) {
            brx::Loop loop;
            // The ids gmail:0 to gmail:2 keep the cards apart, since title, rank and time are the
            // same for all three. No address is set, so the people differ by name alone.
            loop.id = QStringLiteral("gmail:%1").arg(i);
            loop.source = brx::Loop::Source::gmail;
            loop.kind = brx::Loop::Kind::reply;
            loop.status = brx::Loop::Status::open;
            loop.title = QStringLiteral("Lunch on Friday?");
            loop.counterpart = QString::fromLatin1(people[i]);
            loop.rank = 0.5;
            loop.receivedAt = brx::Timestamp{760000000};
            addLoop(model, loop);
        }
        listState(model).setPeopleOpen(peopleOpen);
        // The parent must be the holder and not `owner`: only the holder's children are sure to go
        // before its model does.
        auto* tabs = new brx::GlassTabsModel(model, holder);
        return QVariantMap{{QStringLiteral("tabs"), QVariant::fromValue(tabs)}};
    };
}

// The alias passes the fixture's "tabs" straight to the bar. The bar is 356 wide, which is 380
// less 12 on either side.
const char* const kTabsQml = R"(Rectangle {
    property alias tabs: bar.tabs
    width: 380; height: 62
    color: Paper.dark ? "#2a4a66" : "#a8cce9"
    GlassTabs { id: bar; x: 12; y: 12; width: 356; height: implicitHeight }
})";

// The day card on the gallery's day (9:00 to 17:30) at `hour`:`minute`,
// with a meeting pinned (or none), the wind-down button pressed or the fold
// opened first.
struct DayCardPicture {
    // The name of the picture's state; it plays no part in how the card is set up.
    const char* state;
    int hour;
    int minute;
    // When false, the meeting is still on the model's list but is not given to the card.
    bool pinned;
    // Toggles wind-down once on the new card. This is separate from the hour, so it can be set
    // before the working day ends, as at 15:10.
    bool windDownPressed;
    bool unfolded;
};

// The hour also decides when the pinned meeting starts: 18:30 from 17:00 on, else 11:00. So 11:03
// is three minutes into it, 10:55 is five minutes before it and 18:00 is half an hour before it.
// At 15:10 the 11:00 start is long past, and that picture pins nothing.
ComponentCase dayCardCase(DayCardPicture picture) {
    return {QStringLiteral("GlassDayCard"), QString::fromLatin1(picture.state), {},
            [picture](QObject& owner) {
                const brx::Timestamp now = galleryDayAt(picture.hour, picture.minute);
                brx::AppModel* model = galleryDayModel(owner, now);
                // The pinned meeting: the one that starts next after `now`
                // or began just before it.
                brx::Meeting pinned =
                    galleryDayMeeting("card:pricing", "Pricing review with <b>Acme</b>",
                                      picture.hour >= 17 ? galleryDayAt(18, 30) : galleryDayAt(11), 30,
                                      {"priya@acme.example", "tomas@ortega.example"});
                // Set before the meeting is copied into the model's list and into the card, so
                // that both copies carry the link.
                pinned.joinURL = brx::Url(QStringLiteral("https://meet.example.com/pricing-review"));
                coreState(*model).setMeetings(
                    {pinned,
                     galleryDayMeeting("card:design", "Design crit", galleryDayAt(14), 45,
                                       {"lena@acme.example"}),
                     galleryDayMeeting("card:one", "1:1 with Sam", galleryDayAt(16, 45), 30,
                                       {"sam@acme.example"})});
                brx::Loop owed = galleryDayCard(QStringLiteral("card:owed"), brx::LoopKind::reminder,
                                                brx::LoopSource::gmail, "Offsite dates", "Priya Raman",
                                                galleryDayAt(8));
                // The same address as the first one on the pinned meeting, which ties this card to
                // a person in that meeting.
                owed.counterpartEmail = QStringLiteral("priya@acme.example");
                coreState(*model).setLoops({owed});
                // The view is made once meetings and cards are in place. The steps below act on
                // the view and are each taken at most once, since a second toggle would undo the
                // first.
                auto* card = new brx::GlassDayCardView(*model, &owner);
                if (picture.pinned)
                    card->setPinned(pinned);
                if (picture.windDownPressed)
                    card->toggleWindDown();
                if (picture.unfolded)
                    card->toggleDay();
                return QVariantMap{{QStringLiteral("card"), QVariant::fromValue(card)}};
            },
            {}, galleryQml(R"(Rectangle {
    id: root
    property GlassDayCardView card
    width: 400
    height: shown.implicitHeight + 24
    color: Paper.dark ? "#2a4a66" : "#a8cce9"
    GlassDayCard { id: shown; x: 12; y: 12; width: 376; card: root.card }
})")};
}

// The surfaces' case passes nullptr for its fixture because its QML lists every kind itself. Its
// grid fills the width exactly: three cells of 116 and two gaps of 16 make 380, and 20 on either
// side gives 420. Only the lifted row shows a shadow.
std::vector<ComponentCase> glassGalleryCases() {
    return {
        {QStringLiteral("GlassSurface"), QStringLiteral("kinds"), {}, nullptr, {}, galleryQml(R"(Rectangle {
    width: 420; height: 250
    gradient: Gradient {
        GradientStop { position: 0; color: Paper.dark ? "#1b2c3c" : "#7db1db" }
        GradientStop { position: 1; color: Paper.dark ? "#3d6a8c" : "#e6eef5" }
    }
    Grid {
        x: 20; y: 20
        columns: 3
        spacing: 16
        Repeater {
            model: [
                { name: "Pane", kind: GlassSurface.Pane },
                { name: "Tray", kind: GlassSurface.Tray },
                { name: "Row", kind: GlassSurface.Row },
                { name: "Row under the pointer", kind: GlassSurface.RowHover },
                { name: "Lifted row", kind: GlassSurface.RowLifted },
                { name: "Card", kind: GlassSurface.Card }
            ]
            Item {
                required property var modelData
                width: 116; height: 86
                GlassShadow {
                    visible: modelData.kind === GlassSurface.RowLifted
                    anchors.fill: parent
                    anchors.margins: -reach
                    cornerRadius: 14
                    shadowOpacity: 0.16
                    shadowRadius: 10
                    shadowY: 4
                }
                GlassSurface {
                    anchors.fill: parent
                    kind: modelData.kind
                    radius: 14
                }
                Text {
                    x: 10; y: 10; width: parent.width - 20
                    text: modelData.name
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Paper.ink
                }
            }
        }
    }
})")},
        {QStringLiteral("GlassTabs"), QStringLiteral("today"), {}, tabsFixture(false), {}, galleryQml(kTabsQml)},
        {QStringLiteral("GlassTabs"), QStringLiteral("people"), {}, tabsFixture(true), {}, galleryQml(kTabsQml)},
        // A meeting on for three minutes; five minutes before one, the rest
        // of the day unfolded; wind-down started early; the day ended, an
        // evening meeting still pinned.
        dayCardCase({"meeting-now", 11, 3, true, false, false}),
        dayCardCase({"join-soon", 10, 55, true, false, true}),
        dayCardCase({"wind-down", 15, 10, false, true, false}),
        dayCardCase({"day-over", 18, 0, true, true, false}),
    };
}

// Passes the function itself and not its result, so GalleryCases decides when the list is built.
const GalleryCases glassCases{glassGalleryCases};

} // namespace glassgallery

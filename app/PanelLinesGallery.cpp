// The gallery's pictures of the list panel's quiet lines (the follow-ups let
// go and the cards set aside for later, each with its menu open) and of the
// header's window button, at rest and under the pointer, by day and by night;
// and the panel's surfaces (the list's pane, the bottom card inside it and
// alone, a page card) in the glass look and the plain one.

#include "app/KitGallery.h"
#include "model/AppModel.h"
#include "model/OwnedModel.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/records/PeopleBook.h"
#include "panel/LetGoLine.h"
#include "panel/SnoozedLine.h"
#include "panel/WindowButton.h"

#include <QDateTime>
#include <tuple>
#include <vector>

namespace panellinesgallery {

using brx::Loop;

// A Wednesday at 10 in the morning, wherever the gallery runs.
brx::Timestamp linesNow() {
    // Local time again, so the hour reads 10 on any machine. The cards' times are offsets from
    // this moment, and the window buttons add hours to it.
    const QDateTime morning(QDate(2026, 6, 10), QTime(10, 0));
    return brx::Timestamp::fromUnixSeconds(double(morning.toSecsSinceEpoch()));
}

// Each call makes a new model with its own clock, so setting the time in one picture leaves the
// others alone. Callers add their cards afterwards.
brx::AppModel* linesModel(QObject& owner) {
    auto* model = brx::newModel(&owner);
    const brx::Timestamp now = linesNow();
    coreState(*model).exactNow = now;
    coreState(*model).setShownNow(now);
    return model;
}

// The common base of the let-go, set-aside and reminder cards. It arrives three days back, on
// Sunday 7 June at 10:00. Kind and status keep Loop's defaults until a caller sets them. The id is
// read as Latin-1 and must stay plain ASCII, while the names are read as UTF-8 and may hold other
// letters.
Loop linesCard(const char* id, const char* counterpart, const char* title) {
    Loop card;
    card.id = QString::fromLatin1(id);
    card.counterpart = QString::fromUtf8(counterpart);
    card.title = QString::fromUtf8(title);
    card.receivedAt = linesNow() - 3 * 86400;
    return card;
}

// Makes a follow-up that is already done and was closed at 09:00, an hour before the fixed
// morning. The resolution is read as Latin-1, unlike the name and title, so a dash or a curly
// quote in it would come out garbled.
Loop letGone(const char* id, const char* counterpart, const char* title, const char* resolution) {
    Loop card = linesCard(id, counterpart, title);
    card.kind = Loop::Kind::followUp;
    card.status = Loop::Status::done;
    card.resolution = QString::fromLatin1(resolution);
    card.closedAt = linesNow() - 3600;
    return card;
}

// A card put off until `hours` from now; with `forThem` it waits for its
// person to write.
Loop setAsideCard(const char* id, const char* counterpart, const char* title, double hours, bool forThem = false) {
    Loop card = linesCard(id, counterpart, title);
    // Hours may be fractional and run on past midnight: 6.5 gives 16:30 the same day, 26 gives
    // noon on Thursday, and 7 * 24 gives 10:00 on the next Wednesday.
    card.snoozedUntil = linesNow() + hours * 3600;
    // The wait for the person is marked by a time, 09:50 here, and not by a flag. It comes on top
    // of snoozedUntil, so such a card still has an hour to return at.
    if (forThem)
        card.setAsideForThem = linesNow() - 600;
    return card;
}

// The %1 takes the QML type's name. That type needs a line property, which the alias passes on,
// and an openMenu function. The zero-interval timer calls it from the event loop, once the item
// has been built, and not in the middle of its creation. The margins of 12 on each side of 416
// make the picture's width of 440.
const char* kLineQml = R"(Item {
    property alias line: view.line
    %1 {
        id: view
        x: 12; y: 12; width: 416
        Timer { interval: 0; running: true; onTriggered: view.openMenu() }
    }
})";

// The picture of the line `type` with its menu opened once it shows.
QString lineQml(const char* type) {
    // The template goes through fromLatin1, so it must stay plain ASCII. The bytes given to
    // galleryQml live in a temporary that is gone once this statement ends, so the pointer must
    // not be kept anywhere.
    return galleryQml(QString::fromLatin1(kLineQml).arg(QString::fromLatin1(type)).toUtf8().constData());
}

// One text draws both looks. The glass property switches the environment, the list pane and which
// background is visible, while the page card is on in both. The sizes add up by hand: 12 + 240 +
// 16 + 208 + 12 = 488 wide and 10 + 236 + 12 = 258 high, so a wider pane needs a wider root.
const char* kSurfacesQml = R"(Item {
    id: root
    width: 488; height: 258
    property bool glass
    property date moment
    Environment.glassSea: glass
    component Words: Text {
        textFormat: Text.PlainText
        color: Paper.ink
        font.pointSize: Theme.bodySize * Theme.pointScale
    }
    // Glass floats over the sky; the plain look sits on the panel's paper.
    Rectangle { anchors.fill: parent; color: Paper.panelOpaqueSurface; visible: !root.glass }
    SkyGradient { anchors.fill: parent; visible: root.glass; sky: SkyColors { moment: root.moment } }
    Row {
        x: 12; y: 10
        spacing: 16
        ListPane {
            width: 240; height: 236
            on: root.glass
            Item {
                anchors.fill: parent
                Column {
                    x: 12; y: 12
                    spacing: 10
                    Words { text: "Dana Whitfield · Budget" }
                    Words { text: "Bo Lind · Invoice 2291" }
                    Words { text: "Ana Souza · Offsite dates" }
                }
                BottomCard {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    inPane: true
                    Words { width: parent.width; topPadding: 11; bottomPadding: 11; leftPadding: 12; text: "Clear until 2 PM" }
                }
            }
        }
        Column {
            spacing: 16
            BottomCard {
                width: 208
                Words { width: parent.width; topPadding: 11; bottomPadding: 11; leftPadding: 12; text: "Footer, alone" }
            }
            PageCard {
                width: 208; height: 150
                on: true
                Item {
                    anchors.fill: parent
                    Words { anchors.centerIn: parent; text: "People"; font.weight: Font.DemiBold }
                }
            }
        }
    }
})";

// Needs no model: the owner goes unused and the QML gets two plain values, whose keys must match
// its glass and moment properties. The sky's hour, 16:00, is set here and does not follow
// linesNow.
ComponentCase surfacesCase(const char* state, bool glass) {
    return {QStringLiteral("PanelSurfaces"), QString::fromLatin1(state), {},
            [glass](QObject&) {
                return QVariantMap{{QStringLiteral("glass"), glass},
                                   {QStringLiteral("moment"), QDateTime(QDate(2026, 6, 10), QTime(16, 0))}};
            }, QSize(520, 290),
            galleryQml(kSurfacesQml)};
}

const GalleryCases panelLinesCases{[] {
    std::vector<ComponentCase> cases;
    cases.push_back({QStringLiteral("LetGoLine"), QStringLiteral("open"), {},
                     [](QObject& owner) {
                         brx::AppModel* model = linesModel(owner);
                         coreState(*model).setLoops({letGone("lg:1", "Billing at Acme", "Your invoice #4471",
                                                             "Sent by an automation"),
                                                     letGone("lg:2", "Priya Shah", "Contract draft for Q3",
                                                             "Let go after three quiet weeks"),
                                                     letGone("lg:3", "R&D Team", "Lab access for June",
                                                             "Let go after three quiet weeks")});
                         // The model is passed twice, first as what the line reads and then as its
                         // parent, so the line is deleted along with it.
                         return QVariantMap{
                             {QStringLiteral("line"), QVariant::fromValue(new brx::LetGoLineModel(*model, model))}};
                     },
                     QSize(440, 230), lineQml("LetGoLine")});
    cases.push_back({QStringLiteral("SetAsideLine"), QStringLiteral("open"), {},
                     [](QObject& owner) {
                         brx::AppModel* model = linesModel(owner);
                         // Made from linesCard and not from setAsideCard, so it has no
                         // snoozedUntil. What it waits for is the meeting named in its reminder.
                         Loop reminder = linesCard("sa:4", "Marco Rossi", "Ask about the offsite budget");
                         reminder.kind = Loop::Kind::reminder;
                         reminder.reminder = brx::ReminderRef{brx::ReminderRef::Moment::meeting, {}, {}, {}, {}};
                         // The three timed cards come back at different distances: today at 16:30,
                         // tomorrow at noon and in a week. The last one also waits for its person,
                         // and the reminder without an hour closes the list.
                         coreState(*model).setLoops(
                             {setAsideCard("sa:1", "Priya Shah", "Contract draft for Q3", 6.5),
                              setAsideCard("sa:2", "Tom & Jerry Ltd", "Quote for the new site", 26),
                              setAsideCard("sa:3", "Ana Lima", "Photos from the launch", 7 * 24, true),
                              reminder});
                         return QVariantMap{
                             {QStringLiteral("line"), QVariant::fromValue(new brx::SnoozedLineModel(*model, model))}};
                     },
                     QSize(440, 300), lineQml("SnoozedLine")});
    cases.push_back({QStringLiteral("WindowButton"), QStringLiteral("hover"), {},
                     [](QObject& owner) {
                         // On the panel as it is, at rest and under the
                         // pointer; then at night over the header's sky.
                         QVariantMap buttons;
                         // Each row makes one button on a model of its own. The names become the
                         // map's keys and must match the QML properties rest, hover, skyRest and
                         // skyHover, or that button is left without its object.
                         for (const auto& [name, hour, hovering, overSky] :
                              {std::tuple{"rest", 23, false, false}, std::tuple{"hover", 23, true, false},
                               std::tuple{"skyRest", 23, false, true}, std::tuple{"skyHover", 23, true, true}}) {
                             brx::AppModel* model = linesModel(owner);
                             // Moves the model from 10:00 to the row's hour: 23 gives (23 - 10) *
                             // 3600, thirteen hours later, so 23:00 in all four rows. This changes
                             // exactNow alone; the shown time stays at the 10:00 that linesModel
                             // set.
                             coreState(*model).exactNow = linesNow() + (hour - 10) * 3600;
                             auto* button = new brx::WindowButtonModel(*model, model);
                             button->setHovering(hovering);
                             button->setOverSky(overSky);
                             buttons.insert(QString::fromLatin1(name), QVariant::fromValue(button));
                         }
                         // The sky behind the last two buttons is drawn from this date and not
                         // from a model's clock. It repeats the 23 of the rows above, so a new
                         // hour has to be set in both places.
                         buttons.insert(QStringLiteral("night"), QDateTime(QDate(2026, 6, 10), QTime(23, 0)));
                         return buttons;
                     },
                     QSize(240, 52), galleryQml(R"(Item {
    property var rest
    property var hover
    property var skyRest
    property var skyHover
    property date night
    Row {
        x: 12; y: 12
        spacing: 20
        WindowButton { button: rest }
        WindowButton { button: hover }
        // The top of a header's sky.
        Item {
            width: 96; height: 28
            clip: true
            SkyGradient { width: parent.width; height: 180; sky: SkyColors { moment: night } }
            Row {
                x: 12
                spacing: 20
                WindowButton { button: skyRest }
                WindowButton { button: skyHover }
            }
        }
    }
})")});
    cases.push_back(surfacesCase("glass", true));
    // With glass off the sky item still exists but is not visible, so the moment passed in has no
    // effect on this picture and the paper rectangle is the background.
    cases.push_back(surfacesCase("plain", false));
    return cases;
}};

} // namespace panellinesgallery

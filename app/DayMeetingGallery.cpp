// The gallery's pictures of the next meeting row (five minutes before a
// meeting with two open items and a call, and while a meeting without a
// call is on), of the main window's sky at dusk, of the day section's
// working-day bar at the start, the middle and the end of the day, and of
// the four schedule markers.

#include "app/GalleryDay.h"
#include "app/KitGallery.h"

#include "day/DayBar.h"
#include "day/NextMeetingRow.h"
#include "day/WindowBackdrop.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/records/Meeting.h"
#include "model/records/PeopleBook.h"
#include "ui/Sky.h"
#include "ui/SkyPhase.h"
#include <vector>

namespace daymeetinggallery {

using brx::Loop;
using brx::LoopKind;
using brx::LoopSource;
using brx::Timestamp;

// Pictures the parts of the day that depend on the time: the next meeting row, the window's sky,
// the working-day bar and, with no clock at all, the schedule markers. Each case pairs a fixture
// with QML text. Where there is a view model, the fixture makes it for a fixed moment and returns
// it as "view", the property the QML root declares. The row's case also fills the model with cards
// and the meeting before its view is made.
brx::Meeting rowMeeting(const char* title, Timestamp start, const char* link) {
    brx::Meeting m;
    // The title doubles as the id, so two meetings of the same title in one model would share an
    // id. The cases here put one meeting in each model.
    m.id = QString::fromUtf8(title);
    m.title = QString::fromUtf8(title);
    m.start = start;
    m.end = start + 1800;
    // A null link leaves joinURL as a new Meeting has it, which is how the meeting without a call
    // is made.
    if (link)
        m.joinURL = brx::Url(QString::fromLatin1(link));
    // These two addresses are also the ones on the cards in rowCase, which is what ties the cards
    // to the meeting's guests. Change them in both places.
    for (const char* email : {"priya@acme.example", "tomas@ortega.example"}) {
        brx::Meeting::Attendee a;
        a.email = QString::fromLatin1(email);
        m.attendees.push_back(a);
    }
    return m;
}

// Received at 8:00 on the gallery's day, which is before the clock of either row case.
Loop rowItem(const char* id, LoopKind kind, const char* title, const char* who, const char* email) {
    Loop l = galleryDayCard(QString::fromLatin1(id), kind, LoopSource::gmail, title, who, galleryDayAt(8));
    l.counterpartEmail = QString::fromLatin1(email);
    return l;
}

// The meeting is moved into the closure and kept there unchanged, so running the fixture again
// starts from the same data.
ComponentCase rowCase(const char* state, Timestamp now, brx::Meeting meeting) {
    return {QStringLiteral("NextMeetingRow"), QString::fromLatin1(state), {},
            [now, meeting = std::move(meeting)](QObject& owner) {
                brx::AppModel* model = galleryDayModel(owner, now);
                // The first title holds tags, so wherever it is drawn the picture tells whether
                // titles are taken as plain text or as markup.
                coreState(*model).setLoops(
                    {rowItem("row:r", LoopKind::reply, "Numbers for the <b>board</b> deck", "Priya Raman",
                             "priya@acme.example"),
                     rowItem("row:f", LoopKind::followUp, "Signed lease", "Tomás Ortega",
                             "tomas@ortega.example"),
                     rowItem("row:m", LoopKind::reminder, "Offsite dates", "Priya Raman",
                             "priya@acme.example")});
                coreState(*model).setMeetings({meeting});
                // The view gets the same meeting that was just put in the model's list, so the two
                // agree on its id, times and guests.
                auto* view = new brx::NextMeetingRowView(*model, meeting, &owner);
                return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(view)}};
            },
            {}, galleryQml(R"(Rectangle {
    id: root
    property NextMeetingRowView view
    color: Theme.windowPaper
    width: 400
    height: shown.implicitHeight + 24
    NextMeetingRow { id: shown; x: 12; y: 12; width: 376; view: root.view }
})")};
}

// The first moment of the gallery's day, in ten-minute steps from noon,
// whose sky is the dusk's.
Timestamp duskOfTheDay() {
    const brx::Sky::Place place = brx::Sky::place();
    // The steps run 12:00, 12:10 and so on to 23:40, as 23:50 itself is left out. The answer
    // depends on the place as well as the day, and a dusk that fits between two steps is passed
    // over.
    for (Timestamp t = galleryDayAt(12); t < galleryDayAt(23, 50); t = t + 600)
        if (brx::skyPhaseAt(t, place.latitude, place.longitude) == brx::SkyPhase::dusk)
            return t;
    // Reached when no step has a dusk sky, as can happen in summer far to the north. The picture
    // then shows whatever sky 20:30 has.
    return galleryDayAt(20, 30);
}

ComponentCase windowSkyCase() {
    return {QStringLiteral("WindowSky"), QStringLiteral("dusk"), {},
            [](QObject& owner) {
                // The search for dusk runs when the picture is made, not when the list of cases is
                // built.
                brx::AppModel* model = galleryDayModel(owner, duskOfTheDay());
                auto* view = new brx::WindowSkyView(*model, &owner);
                return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(view)}};
            },
            {}, galleryQml(R"(Item {
    id: root
    property WindowSkyView view
    width: 360
    height: 240
    WindowSky { anchors.fill: parent; view: root.view }
})")};
}

ComponentCase dayBarCase(const char* state, Timestamp now) {
    return {QStringLiteral("DayBar"), QString::fromLatin1(state), {},
            [now](QObject& owner) {
                // The day runs from 9:00 to 17:30, which is 510 minutes. The case at 13:15 is 255
                // minutes in, exactly half, and the other two stand on the ends, at 0 and 510.
                auto* bar = new brx::DayBarModel(brx::day::DayBar{galleryDayAt(9), galleryDayAt(17, 30), now}, &owner);
                return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(bar)}};
            },
            {}, galleryQml(R"(Rectangle {
    id: root
    property DayBarModel view
    color: Theme.windowPaper
    width: 380
    height: shown.implicitHeight + 24
    DayBar { id: shown; x: 12; y: 12; width: 356; view: root.view }
})")};
}

ComponentCase markersCase() {
    // The fixture returns an empty map because the QML root declares no property to fill. The
    // labels are picked by index, so they must keep the order of the list of kinds.
    return {QStringLiteral("ScheduleMarkers"), QStringLiteral("default"), {}, [](QObject&) { return QVariantMap{}; },
            {}, galleryQml(R"(Rectangle {
    color: Theme.windowPaper
    width: 300
    height: 40
    Row {
        x: 12; y: 12
        spacing: 14
        Repeater {
            model: [ScheduleMarkerDrawing.Meeting, ScheduleMarkerDrawing.Free, ScheduleMarkerDrawing.Held,
                    ScheduleMarkerDrawing.Busy]
            delegate: Row {
                required property var modelData
                required property int index
                spacing: 6
                ScheduleMarker { kind: modelData }
                Text {
                    text: ["Meeting", "Free", "Hold", "Busy"][index]
                    textFormat: Text.PlainText
                    color: Paper.ink
                    font: Theme.glassFont(Theme.Row, Font.Normal, -1, Theme.typeSize)
                }
            }
        }
    }
})")};
}

// Meetings last 1800 seconds from 14:00, so 13:55 is five minutes before the first one and 14:12
// is twelve minutes into the second, which ends at 14:30.
const GalleryCases dayMeetingCases{[] {
    return std::vector<ComponentCase>{
        rowCase("in-5-min", galleryDayAt(13, 55),
                rowMeeting("Pricing review with Northwind", galleryDayAt(14), "https://meet.example.com/abc-defg")),
        rowCase("on-now", galleryDayAt(14, 12), rowMeeting("Design standup", galleryDayAt(14), nullptr)),
        windowSkyCase(),
        dayBarCase("start", galleryDayAt(9)),
        dayBarCase("half", galleryDayAt(13, 15)),
        dayBarCase("end", galleryDayAt(17, 30)),
        markersCase()};
}};

} // namespace daymeetinggallery

// The gallery's picture of the rest-of-today strip, open: the meetings left
// after the one under way, a held time, a busy block, the free stretch up to
// the wind-down, and the line of what is due.

#include "app/GalleryDay.h"
#include "app/KitGallery.h"

#include "day/RestOfTodayStrip.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ModelParts.h"
#include "model/records/BusyBlock.h"
#include "model/records/HeldTime.h"
#include "model/records/Meeting.h"
#include "state/Preferences.h"

#include <QDateTime>
#include <vector>

namespace daystripgallery {

brx::Timestamp stripAt(int hour, int minute = 0) { return galleryDayAt(hour, minute); }

// Makes a meeting from its length rather than its end, and its guests from their names alone. The
// id is read as Latin-1, so it should stay plain ASCII, while title and names may hold any UTF-8.
brx::Meeting stripMeeting(const char* id, const char* title, brx::Timestamp start, double minutes,
                          std::vector<const char*> guests) {
    brx::Meeting m;
    m.id = QString::fromLatin1(id);
    m.title = QString::fromUtf8(title);
    m.start = start;
    // Timestamps count in seconds, so the minutes are multiplied by 60: a start at 10:52 with 30
    // minutes ends at 11:22.
    m.end = start + minutes * 60;
    for (const char* name : guests) {
        brx::Meeting::Attendee a;
        a.name = QString::fromUtf8(name);
        a.email = a.name.section(QLatin1Char(' '), 0, 0).toLower() + QStringLiteral("@acme.example");
        m.attendees.push_back(a);
    }
    return m;
}

ComponentCase restOfTodayOpenCase() {
    return {QStringLiteral("RestOfTodayStrip"), QStringLiteral("open"), {},
            [](QObject& owner) {
                brx::AppModel* model = galleryDayModel(owner, stripAt(11));
                // At 11:00 the standup, 10:52 to 11:22, is under way and the other two are still
                // ahead. The list is written in order of start, which the indexes used further
                // down rely on.
                coreState(*model).setMeetings({
                    stripMeeting("strip:standup", "Team standup", stripAt(10, 52), 30,
                                 {"Ines Roca", "Marta Gil"}),
                    stripMeeting("strip:priya", "Budget <b>review</b>", stripAt(12), 30, {"Priya Raman"}),
                    stripMeeting("strip:launch", "Launch plan", stripAt(14), 60,
                                 {"Mei Chen", "Ben Ortiz", "Lea Vogel"}),
                });
                // The held time follows the lunch block without a gap: review 12:00 to 12:30,
                // lunch to 13:00, held to 13:30. That leaves 13:30 to 14:00 free before the launch
                // meeting.
                brx::HeldTime held;
                held.id = QStringLiteral("strip:held");
                held.title = QStringLiteral("Write the export notes");
                held.start = stripAt(13);
                held.end = stripAt(13, 30);
                dayState(*model).setHeldTimes({held});
                brx::BusyBlock lunch;
                lunch.id = QStringLiteral("strip:lunch");
                lunch.title = QStringLiteral("Lunch");
                lunch.start = stripAt(12, 30);
                lunch.end = stripAt(13);
                dayState(*model).setBusyBlocks({lunch});

                auto* strip = new brx::day::RestOfTodayStripModel(*model, &owner);
                brx::day::RestOfToday rest;
                // Indexes 1 and 2 leave out the standup at index 0, which has already begun.
                // Adding or moving a meeting in the list above means changing these too.
                rest.meetings = {coreState(*model).meetings()[1], coreState(*model).meetings()[2]};
                // The count has to agree with the sentence below it, which names two things: the
                // contract and the numbers.
                rest.dueCount = 2;
                rest.due = QStringLiteral("The vendor contract is due today; the Q3 numbers are overdue.");
                strip->setRest(rest);
                // The new strip is toggled once, after its content is set, to reach the open state
                // the case is named for.
                strip->toggle();
                return QVariantMap{{QStringLiteral("strip"), QVariant::fromValue(strip)}};
            },
            {}, galleryQml(R"(Rectangle {
    id: root
    property RestOfTodayStripModel strip
    color: Theme.windowPaper
    width: 400
    height: view.implicitHeight + 24
    RestOfTodayStrip { id: view; x: 12; y: 12; width: 376; strip: root.strip }
})")};
}

const GalleryCases dayStripCases{[] { return std::vector<ComponentCase>{restOfTodayOpenCase()}; }};

} // namespace daystripgallery

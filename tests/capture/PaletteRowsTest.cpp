// The rows of the palette's other groups: owed lines, recorded meetings,
// put-off items and history entries, and the meeting tests of the join rows.

#include "capture/PaletteRows.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "foundation/ZonedDateText.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"
#include "model/records/PromiseLens.h"
#include "tests/capture/PaletteDay.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <optional>

namespace brx::capture::palette_rows_test {
namespace {

using test::q;

// Checks the builders that turn model records into palette rows, and the two tests that decide
// when a meeting can be joined. Each test fills in plain records, passes them to a builder, and
// compares the subtitle, person, command and id of the resulting row with fixed text. Relative
// words such as Today, Yesterday and the clock times depend on this one moment, so record times
// are written as offsets in seconds from it. Tests that need a model create their own world, and
// no state passes between them.
const Timestamp kNow = test::paletteDay(10);

// Formats a moment the given number of seconds from kNow with the default locale and the palette's
// zone. Expected subtitles are built from it, so they hold whether the locale writes 13:00 or 1:00
// PM.
struct RowsWorld : test::PaletteWorld {
    QString time(double fromNow) const {
        return timeOfDayText(kNow + fromNow, QLocale(), test::kPaletteZone);
    }
};

Person person(const char* name, const char* email) {
    Person p;
    p.name = q(name);
    p.email = q(email);
    return p;
}

TEST(PaletteRows, OwedRowSaysWhomWhenAndHowOften) {
    struct Case {
        std::optional<Person> person;
        std::optional<const char*> due;
        std::optional<const char*> repeats;
        const char* subtitle;
    };
    // The due part follows a middle dot and the repeat follows a comma, and each drops out on its
    // own. The day in "monthly:31" is not shown, and the unlisted word "fortnightly" reads as
    // every week.
    const Case cases[] = {
        {person("Ann Lee", "ann@example.com"), "Friday", "weekly",
         "You owe Ann Lee · due Friday, every week"},
        {std::nullopt, std::nullopt, std::nullopt, "For you"},
        {std::nullopt, std::nullopt, "monthly:31", "For you, every month"},
        {std::nullopt, "tomorrow", "fortnightly", "For you · due tomorrow, every week"},
    };
    for (const Case& c : cases) {
        Owed owed;
        owed.person = c.person;
        owed.what = q("Send the deck");
        if (c.due) owed.due = q(*c.due);
        if (c.repeats) owed.repeats = q(*c.repeats);
        const PaletteItem row = owedRow(owed);
        EXPECT_EQ(row.subtitle, q(c.subtitle));
        EXPECT_EQ(row.group, PaletteItem::Group::remember);
        // The command carries the whole owed line, so choosing the row loses none of the fields
        // that the subtitle shortens.
        EXPECT_EQ(row.command, PaletteItem::Command(palette::Remember{owed}));
        EXPECT_EQ(row.person, c.person ? std::optional<QString>(c.person->name) : std::nullopt);
        // A line without a person still needs a key, and "me" stands in for the person's own.
        EXPECT_EQ(row.key, c.person ? c.person->key() : q("me"));
    }
}

TEST(PaletteRows, RecordingRowsShowDayLengthAndAttendees) {
    RowsWorld w;
    MeetingRecord shortOne;
    shortOne.id = q("rec-1");
    shortOne.title = q("Sync");
    shortOne.start = kNow - 3600;
    // Ninety seconds is one and a half minutes, and the row shows "1 min": part minutes are
    // dropped, not rounded up.
    shortOne.end = kNow - 3600 + 90;
    MeetingRecord withPeople = shortOne;
    withPeople.id = q("rec-2");
    withPeople.end = kNow - 3600 + 30 * 60;
    // The second attendee has an empty name, so the row must fall back to the address.
    withPeople.attendees = {MeetingPerson{q("Ann Lee"), q("ann@x.com"), std::nullopt, std::nullopt},
                            MeetingPerson{QString(), q("bo@x.com"), std::nullopt, std::nullopt}};
    const auto rows = recordingRows({shortOne, withPeople}, w.model);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].subtitle, q("Today ") + w.time(-3600) + q(" · 1 min"));
    EXPECT_EQ(rows[1].subtitle, q("Today ") + w.time(-3600) + q(" · 30 min · Ann Lee, bo@x.com"));
    EXPECT_EQ(rows[1].id(), q("Meeting notes:rec-2"));
    EXPECT_EQ(rows[1].command, PaletteItem::Command(palette::OpenMeeting{q("rec-2")}));
    MeetingRecord later = shortOne;
    // Only the start is changed, so the order can come from nothing else: the later start goes
    // first.
    later.start = kNow;
    EXPECT_TRUE(recordingOrder(later, shortOne));
    // A record must not sort before itself, because std::sort requires a strict ordering.
    EXPECT_FALSE(recordingOrder(shortOne, shortOne));
}

TEST(PaletteRows, LaterRowsSayWhenEachComesBack) {
    RowsWorld w;
    Loop aside = test::loop(q("a"));
    aside.counterpart = q("Ann Lee");
    // Set aside for the other person, with no time given: the row names the event that brings it
    // back, using the first name only.
    aside.setAsideForThem = kNow;
    // Neither a time nor a set-aside mark is given, which leaves the plain "back later".
    Loop later = test::loop(q("b"));
    later.counterpart = q("Bo Chen");
    Loop today = test::loop(q("c"));
    today.counterpart = q("Cy");
    today.snoozedUntil = kNow + 3 * 3600;
    Loop mine = test::loop(q("d"), Loop::Kind::promise);
    mine.promise = PromiseRef{};
    // A promise to oneself has no counterpart, so the row says "For you" and its person stays
    // empty.
    mine.promise->forMe = true;
    mine.snoozedUntil = kNow + 3 * 3600;
    Loop reminder = test::loop(q("e"), Loop::Kind::reminder);
    reminder.counterpart = q("Ann Lee");
    // A meeting reminder that has not come up yet. Its subtitle is the reminder's own phrase,
    // without the leading name the other rows have.
    reminder.reminder =
        ReminderRef{ReminderRef::Moment::meeting, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    const auto rows = laterRows({aside, later, today, mine, reminder}, w.model);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].subtitle, q("Ann Lee · back when Ann next writes"));
    EXPECT_EQ(rows[1].subtitle, q("Bo Chen · back later"));
    EXPECT_EQ(rows[2].subtitle, q("Cy · back at ") + w.time(3 * 3600));
    EXPECT_EQ(rows[3].subtitle, q("For you · back at ") + w.time(3 * 3600));
    EXPECT_EQ(rows[3].person, std::nullopt);
    EXPECT_EQ(rows[4].subtitle, q("When you next meet Ann"));
    // The subtitle shortens the name to "Ann", but the row's person keeps the full name.
    EXPECT_EQ(rows[4].person, q("Ann Lee"));
    EXPECT_EQ(rows[4].command, PaletteItem::Command(palette::BringBack{q("e")}));
    EXPECT_EQ(rows[4].id(), q("Later:e"));
}

TEST(PaletteRows, JoinTestsAtTheirEdges) {
    RowsWorld w;
    struct Case {
        double startIn;
        double endIn;
        bool link;
        bool soon;
        bool now;
    };
    // Both limits are strict. A start 899 s away is soon and 900 s is not; a start 3599 s away can
    // be joined and 3600 s cannot. A meeting that began 50 minutes ago can still be joined but is
    // no longer soon, and an end equal to the present moment already counts as over.
    const Case cases[] = {
        {900, 2700, true, false, true}, // exactly 900 s away is not soon
        {899, 2700, true, true, true},    {-50 * 60, 600, true, false, true}, // under way
        {-3600, 0, true, false, false},                                       // ended just now
        {3600, 5400, true, false, false},                                     // an hour away
        {3599, 5400, true, false, true},  {60, 1800, false, false, false},    // no join link
    };
    for (const Case& c : cases) {
        Meeting m;
        m.id = q("m1");
        m.start = kNow + c.startIn;
        m.end = kNow + c.endIn;
        if (c.link) m.joinURL = Url(q("https://meet.example.com/abc"));
        EXPECT_EQ(joinsSoon(m, w.model), c.soon) << c.startIn;
        EXPECT_EQ(joinableNow(m, w.model), c.now) << c.startIn;
    }
    const PaletteItem join{.command = palette::Join{q("m1")}};
    EXPECT_TRUE(offersJoin(join, q("m1")));
    EXPECT_FALSE(offersJoin(join, q("m2")));
    // The id matches here, but the command opens the meeting instead of joining it, so both
    // command and id must agree.
    EXPECT_FALSE(offersJoin(PaletteItem{.command = palette::OpenUpcoming{q("m1")}}, q("m1")));
}

TEST(PaletteRows, ActivityRowShowsTheSentenceAndTheDay) {
    RowsWorld w;
    Activity done;
    done.id = q("0B6A2C3E-0000-4000-8000-000000000001");
    done.at = kNow - 86400;
    done.kind = Activity::Kind::markedDone;
    done.counterpart = q("Ann Lee");
    done.title = q("Budget");
    const PaletteItem row = activityRow(done, w.model);
    EXPECT_EQ(row.subtitle, done.sentence() + q(" · Yesterday"));
    EXPECT_EQ(row.id(), q("In Zozazo:") + done.id);
    EXPECT_EQ(row.command, PaletteItem::Command(palette::ShowInRewind{done.id}));
    // The day book's names: the weekday within the week, then the short
    // weekday and date.
    done.at = kNow - 3 * 86400;
    EXPECT_EQ(activityRow(done, w.model).subtitle, done.sentence() + q(" · Friday"));
    done.at = kNow - 8 * 86400;
    // Eight days back is Sunday, February 28, which makes kNow a Monday. Three days back is
    // therefore the Friday above, near enough for the weekday alone, while eight days needs the
    // date too.
    EXPECT_EQ(activityRow(done, w.model).subtitle, done.sentence() + q(" · Sun, Feb 28"));
}

} // namespace
} // namespace brx::capture::palette_rows_test

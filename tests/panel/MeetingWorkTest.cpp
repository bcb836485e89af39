// The work around an open meeting: its stage by the clock, the titles
// cleaned for talking, the points and their order, which recap card is the
// meeting's, the line under the title, and the view's own picks and ticks;
// in a window, a segment of the stage switcher picks its stage and the
// raised thumb glides to it.
#include "panel/MeetingWork.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/Meeting.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>
#include <QTimeZone>
#include <optional>
#include <vector>

namespace brx::meetingWorkTest {
namespace {

using test::q;

// Tests the functions behind the open meeting first and the view over them after that. The pure
// functions get a half-hour meeting starting at this moment, with case offsets in seconds from its
// start or end. The view tests put the same meeting into a model, move the clock with test::setNow
// and read the view again to see what followed. The last one loads the view in a window and works
// it with the mouse.
const Timestamp kStart = Timestamp::fromUnixSeconds(1778612400); // 3:00 PM in New York

// The meeting lasts 1800 seconds, so an offset of 1800 from kStart is exactly its end. Without
// arguments it has no attendees.
Meeting meeting(std::vector<Meeting::Attendee> attendees = {}) {
    Meeting m;
    m.id = q("ev-1");
    m.title = q("Budget review");
    m.start = kStart;
    m.end = kStart + 1800;
    m.attendees = std::move(attendees);
    return m;
}

// An empty name makes a guest known by address alone, which the subtitle test needs.
Meeting::Attendee guest(const char* email, const char* name) {
    return Meeting::Attendee{q(name), q(email), Meeting::Answer::accepted, false};
}

// The default address is the one the view tests give their guest, and that ties the item to the
// meeting. The full counterpart name lets the talk points show that they use the first name.
Loop item(const char* id, Loop::Kind kind, const char* title, const char* email = "dana@acme.com") {
    Loop l = test::loop(q(id), kind);
    l.title = q(title);
    l.gist = q(title);
    l.counterpart = q("Dana Whitfield");
    l.counterpartEmail = q(email);
    return l;
}

TEST(MeetingWork, StageAtTheExactStartAndEnd) {
    const Meeting m = meeting();
    // The start belongs to the meeting and the end does not: 0 is already during, 1799 still is,
    // and 1800 is after.
    const struct {
        double offset;
        list::MeetingStage stage;
    } cases[] = {{-1, list::MeetingStage::before},
                 {0, list::MeetingStage::during},
                 {1799, list::MeetingStage::during},
                 {1800, list::MeetingStage::after}};
    for (const auto& c : cases)
        EXPECT_EQ(list::meetingTimeStage(m, kStart + c.offset), c.stage) << c.offset;
    // These are the same words the view's stage() returns. The match is exact in case, and an
    // unknown word gives no stage rather than a default one.
    EXPECT_EQ(list::meetingStageNamed(q("During")), list::MeetingStage::during);
    EXPECT_EQ(list::meetingStageNamed(q("during")), std::nullopt);
}

TEST(MeetingWork, CleanedTitles) {
    // A bracketed tag at the front and any run of reply and forward prefixes go, whatever their
    // case and with or without spaces around the colon. "Re:" alone stays, since nothing would be
    // left of it. "Fwd [x] still here" stays because no colon follows the prefix, and "Budget:" is
    // not a prefix at all.
    const struct {
        const char* title;
        const char* cleaned;
    } rows[] = {
        {"[team] RE: Fwd: Budget for Q3", "Budget for Q3"},
        {"Re:", "Re:"},
        {"  fw : SV:WG: aw: Hallo ", "Hallo"},
        {"Fwd [x] still here", "Fwd [x] still here"},
        {"Budget: Q3", "Budget: Q3"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(list::meetingCleanedTitle(item("x", Loop::Kind::followUp, r.title)), q(r.cleaned)) << r.title;
}

TEST(MeetingWork, TalkPointsRemindersFirstThenListOrder) {
    // On a handoff the counterpart is the agent, and its name ends up in the point's reason.
    Loop prep = item("prep", Loop::Kind::handoff, "RE: Account history");
    prep.counterpart = q("Claude Code");
    // The meeting's items go in as the first list and the prepared ones as the second, which comes
    // out last.
    const std::vector<list::TalkPoint> points = list::meetingTalkPoints(
        {item("wait", Loop::Kind::followUp, "[team] RE: Fwd: Budget for Q3"),
         item("owe", Loop::Kind::reply, "The signed contract"), item("r1", Loop::Kind::reminder, "Hiring plan"),
         item("r2", Loop::Kind::reminder, "Re: QA dates")},
        {prep});
    // Input order is wait, owe, r1, r2, so the reminders move up and the rest keep their places.
    // "Budget" loses its capital inside "Ask Dana about", while "The signed contract" keeps its
    // own after the colon.
    const std::vector<list::TalkPoint> expected{
        {q("r1"), q("Hiring plan"), q("You wanted to bring this up")},
        {q("r2"), q("QA dates"), q("You wanted to bring this up")},
        {q("wait"), q("Ask Dana about budget for Q3"), q("They owe you")},
        {q("owe"), q("Dana: The signed contract"), q("You owe Dana")},
        {q("prep"), q("Account history"), q("From Claude Code's prep")},
    };
    // Asserted, not just expected, because the loop indexes both vectors by the same number.
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(test::str(points[i].id), test::str(expected[i].id)) << i;
        EXPECT_EQ(test::str(points[i].text), test::str(expected[i].text)) << i;
        EXPECT_EQ(test::str(points[i].why), test::str(expected[i].why)) << i;
    }
}

TEST(MeetingWork, RecapItemWithinThreeHoursOfTheEnd) {
    const Meeting m = meeting();
    // fromEnd is in seconds: 10740 is 2 h 59 min and 10800 is 3 h, which is already too far. The
    // distance counts in both directions, a done recap is still found, and the title must match in
    // case too ("Budget Review" does not).
    const struct {
        const char* name;
        const char* title;
        double fromEnd;
        Loop::Status status;
        bool found;
    } cases[] = {
        {"2 h 59 min after", "Budget review", 10740, Loop::Status::open, true},
        {"2 h 59 min before, done", "Budget review", -10740, Loop::Status::done, true},
        {"3 h after", "Budget review", 10800, Loop::Status::open, false},
        {"another title", "Budget Review", 0, Loop::Status::open, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each row keeps one row's recap from being found by the next.
        OwnedModel modelOwned(test::modelEnv());
        AppModel& model = *modelOwned;
        Loop recap = test::loop(q("recap:1"), Loop::Kind::recap);
        recap.status = c.status;
        // The match rests on the meeting title and end held in this reference, and those are what
        // the rows vary.
        RecapRef ref;
        ref.meeting = q(c.title);
        ref.meetingEnd = m.end + c.fromEnd;
        recap.recap = ref;
        // Another loop stands ahead of the recap, so simply taking the first loop would fail the
        // rows that expect none.
        coreState(model).setLoops({test::loop(q("gmail:1")), recap});
        EXPECT_EQ(list::meetingRecapItem(model, m).has_value(), c.found);
    }
}

TEST(MeetingWork, Subtitle) {
    // Locale and zone are passed in, so the expected text does not hang on the machine's settings.
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QTimeZone ny(QByteArrayLiteral("America/New_York"));
    // Five guests show the limit: the first three are named and the other two dropped without a
    // word. The second has no name, so "Bo" is made from the address.
    const Meeting five = meeting({guest("ana@x.com", "Ana Lima"), guest("bo@x.com", ""), guest("cy@x.com", "Cy Diaz"),
                                  guest("di@x.com", "Di"), guest("ed@x.com", "Ed")});
    // The space before PM is U+202F, a narrow no-break space, as the locale data writes it; an
    // ordinary space would not compare equal.
    const QString times = q(u"3:00\u202FPM to 3:30\u202FPM");
    // Under an hour the line counts minutes, and from 3600 seconds on it gives the clock time. 30
    // seconds reads as 1 min, not 0. 119.5 seconds becomes 120 and so 2 min, and 3599.5 becomes
    // 3600, which already takes the clock form.
    const struct {
        double offset;
        const Meeting* m;
        QString line;
    } cases[] = {
        {-720, &five, q("In 12 min · ") + times + q(" · with Ana, Bo, and Cy")},
        {-600, &five, q("In 10 min · ") + times + q(" · with Ana, Bo, and Cy")},
        {-30, &five, q("In 1 min · ") + times + q(" · with Ana, Bo, and Cy")},
        {-3600, &five, q(u"At 3:00\u202FPM · ") + times + q(" · with Ana, Bo, and Cy")},
        // Part seconds count as whole ones before the minutes are taken.
        {-119.5, &five, q("In 2 min · ") + times + q(" · with Ana, Bo, and Cy")},
        {-3599.5, &five, q(u"At 3:00\u202FPM · ") + times + q(" · with Ana, Bo, and Cy")},
        {0, &five, q("Now · ") + times + q(" · with Ana, Bo, and Cy")},
        {1800, &five, q("Ended · ") + times + q(" · with Ana, Bo, and Cy")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list::meetingWorkSubtitle(*c.m, kStart + c.offset, us, ny), c.line) << c.offset;
    // Without guests the "with" part goes together with its separator.
    EXPECT_EQ(list::meetingWorkSubtitle(meeting(), kStart - 600, us, ny), q("In 10 min · ") + times);
    // Two names are joined by "and" alone; the comma before it comes with the third.
    EXPECT_EQ(list::meetingWorkSubtitle(meeting({guest("ana@x.com", "Ana"), guest("bo@x.com", "Bo")}), kStart, us, ny),
              q("Now · ") + times + q(" · with Ana and Bo"));
}

TEST(MeetingWork, PickedStageStaysAndJoinGoesAtTheEnd) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    Meeting m = meeting({guest("dana@acme.com", "Dana Whitfield")});
    m.joinURL = Url{q("https://meet.google.com/abc")};
    coreState(model).setMeetings({m});
    coreState(model).setLoops({item("r1", Loop::Kind::reminder, "Hiring plan")});
    // The clock is set before the view is made, so its first stage is worked out from this time.
    test::setNow(model, kStart - 600);
    MeetingWorkView work(model, m);
    EXPECT_EQ(work.stage(), q("Before"));
    EXPECT_TRUE(work.hasJoin());
    // With nothing picked yet, the stage moves with the clock and no call on the view is needed.
    test::setNow(model, kStart);
    EXPECT_EQ(work.stage(), q("During"));
    work.pickStage(q("After"));
    // By the clock this is still during the meeting, so "After" can only come from the pick.
    test::setNow(model, kStart + 60);
    EXPECT_EQ(work.stage(), q("After"));
    // 1800 seconds is the exact end, the first moment at which the join button must be gone.
    test::setNow(model, kStart + 1800);
    EXPECT_FALSE(work.hasJoin());

    ASSERT_EQ(work.points().size(), 1);
    // The tick is read back from a new points() list after each toggle, since the rows are plain
    // maps and an old one would not change.
    work.togglePoint(q("r1"));
    EXPECT_TRUE(work.points()[0].toMap()[q("raised")].toBool());
    work.togglePoint(q("r1"));
    EXPECT_FALSE(work.points()[0].toMap()[q("raised")].toBool());

    // The open meeting has to be set first, or the check after back() would pass without back()
    // doing anything.
    dayState(model).setOpenMeetingID(m.id);
    work.back();
    EXPECT_EQ(dayState(model).openMeetingID(), std::nullopt);
}

TEST(MeetingWork, ItsRowsFollowTheFocusedItemAndTheClock) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    const Meeting m = meeting({guest("dana@acme.com", "Dana Whitfield")});
    coreState(model).setMeetings({m});
    Loop r1 = item("r1", Loop::Kind::reminder, "Hiring plan");
    // At kStart - 600 the item is 600 seconds old and still reads "now". At kStart + 3000 it is
    // 4200 seconds old, an hour and ten minutes, and reads "1h".
    r1.receivedAt = kStart - 1200;
    coreState(model).setLoops({r1});
    test::setNow(model, kStart - 600);
    MeetingWorkView work(model, m);
    // Fetches the rows anew on each call. With no rows it gives an empty map, so a check fails
    // instead of indexing past the end.
    const auto row = [&] {
        const QVariantList rows = work.clearRows();
        return rows.isEmpty() ? QVariantMap() : rows[0].toMap();
    };
    ASSERT_EQ(row()[q("loopID")].toString(), q("r1"));
    EXPECT_FALSE(row()[q("focused")].toBool());
    EXPECT_EQ(row()[q("whenText")].toString(), q("now"));

    // Focus is changed through the view's own method, and the row must show it without being
    // rebuilt by hand.
    work.openItem(q("r1"));
    EXPECT_TRUE(row()[q("focused")].toBool());
    test::setNow(model, kStart + 3000);
    EXPECT_EQ(row()[q("whenText")].toString(), q("1h"));
}

TEST(MeetingWork, ASegmentPicksItsStageAndTheThumbGlidesToIt) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    const Meeting m = meeting({guest("dana@acme.com", "Dana Whitfield")});
    coreState(model).setMeetings({m});
    test::setNow(model, kStart - 600);
    MeetingWorkView work(model, m);
    // The view model is declared before the window, so the window is destroyed first and its items
    // do not outlive what they are bound to.
    test::QmlWindow w(R"(import QtQuick
import Brenvix
Window {
    width: 480; height: 640; visible: true
    property alias work: view.work
    MeetingWork { id: view; width: 480; height: 640 }
})",
                      {{q("work"), QVariant::fromValue(&work)}});
    ASSERT_TRUE(w.window) << w.error;
    QQuickItem* switcher = w.named("stageSwitcher");
    QQuickItem* thumb = w.named("stageThumb");
    // Both are looked up by name and may come back null, and everything after this uses them.
    ASSERT_TRUE(switcher && thumb);
    // Let the view settle before the click.
    QTest::qWait(50);
    // The three segments share the track's width equally, so one third is one stage.
    const double third = switcher->width() / 3;
    // Which third of the track the thumb's middle is over.
    const auto over = [&] { return int((thumb->x() + thumb->width() / 2) / third); };
    EXPECT_EQ(over(), 0);
    const double before = thumb->x();

    // Two and a half thirds is the middle of the last segment. The point is mapped because the
    // click takes window coordinates, not the switcher's own.
    const QPointF after = switcher->mapToScene(QPointF(third * 2.5, switcher->height() / 2));
    QTest::mouseClick(w.window, Qt::LeftButton, {}, after.toPoint());
    EXPECT_EQ(work.stage(), q("After"));
    // It does not jump there: it sets off from where it was, then comes to
    // rest over the segment.
    EXPECT_LT(over(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return thumb->x() > before; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return over() == 2; }, 2000)) << thumb->x();
    // QML reports a broken binding as a warning and carries on, so the warnings are checked as
    // well.
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join(u'\n').toStdString();
}

} // namespace
} // namespace brx::meetingWorkTest

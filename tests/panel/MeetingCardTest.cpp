// The meeting card: its countdown and spoken minutes, the order of its item
// rows, which mail lines it leaves out, and its line of times.
#include "panel/MeetingCard.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/LastEmailLook.h"
#include "model/records/Meeting.h"
#include "model/records/PeopleBook.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <QTimeZone>
#include <optional>
#include <vector>

namespace brx::meetingCardTest {
namespace {

using test::q;

const Timestamp kStart = Timestamp::fromUnixSeconds(1778612400); // 2026-05-12 19:00 UTC, 3:00 PM in New York

// The meeting lasts 1800 seconds, which is why the times further down read 3:00 to 3:30.
Meeting meeting(std::vector<Meeting::Attendee> attendees = {}) {
    Meeting m;
    m.id = q("ev-1");
    m.title = q("Sync");
    m.start = kStart;
    m.end = kStart + 1800;
    m.attendees = std::move(attendees);
    return m;
}

// Takes the address first, while Attendee takes the name first; the swap happens here, so mind the
// order when adding fields.
Meeting::Attendee guest(const char* email, const char* name) {
    return Meeting::Attendee{q(name), q(email), Meeting::Answer::accepted, false};
}

// The default address is the one the guest Dana has in the mail test, where a loop and a guest are
// matched by address.
Loop item(const char* id, Loop::Kind kind, const char* email = "dana@acme.com") {
    Loop l;
    l.id = q(id);
    l.kind = kind;
    l.status = Loop::Status::open;
    l.title = q("Budget");
    l.counterpart = q("Dana Whitfield");
    l.counterpartEmail = q(email);
    return l;
}

// The rows sit on the edges of each range. The drawn time rounds up before the start, so 61
// seconds gives "2 min", and switches to seconds under a minute. From 0 to -59 it says "Now"; from
// -60 it counts whole minutes passed, so -119 is still 1 and -120 is 2. The spoken label rounds
// down instead and stops at 0.
TEST(MeetingCard, CountdownAndSpokenMinutes) {
    struct Case {
        qint64 seconds;
        const char* phase;
        const char* time;
        const char* label;
    };
    const Case cases[] = {
        {300, "Starts in", "5 min", "Sync starts in 5 minutes"},
        {61, "Starts in", "2 min", "Sync starts in 1 minutes"},
        {45, "Starts in", "45 sec", "Sync starts in 0 minutes"},
        {1, "Starts in", "1 sec", "Sync starts in 0 minutes"},
        {0, "Starting", "Now", "Sync starts in 0 minutes"},
        {-59, "Starting", "Now", "Sync starts in 0 minutes"},
        {-60, "Started", "1 min ago", "Sync starts in 0 minutes"},
        {-119, "Started", "1 min ago", "Sync starts in 0 minutes"},
        {-120, "Started", "2 min ago", "Sync starts in 0 minutes"},
    };
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    // The seconds are passed into each call, so this test needs neither a set clock nor a wait.
    MeetingCardView card(model, meeting());
    for (const Case& c : cases) {
        EXPECT_EQ(card.phaseFor(int(c.seconds)), q(c.phase)) << c.seconds;
        EXPECT_EQ(card.timeFor(int(c.seconds)), q(c.time)) << c.seconds;
        EXPECT_EQ(card.labelFor(int(c.seconds)), q(c.label)) << c.seconds;
    }
}

// Reminders move to the front but nothing else is sorted: r1 stays before r2, and reply before
// wait, as they were given.
TEST(MeetingCard, RemindersFirstInListOrder) {
    const std::vector<Loop> sorted = list::remindersFirst({item("reply", Loop::Kind::reply),
                                                           item("wait", Loop::Kind::followUp),
                                                           item("r1", Loop::Kind::reminder),
                                                           item("r2", Loop::Kind::reminder)});
    QStringList ids;
    for (const Loop& l : sorted)
        ids.append(l.id);
    EXPECT_EQ(ids, QStringList({q("r1"), q("r2"), q("reply"), q("wait")}));

    // The kind alone decides symbol, colour flag and caption; the title is the loop's own in each
    // row. The caption shortens "Dana Whitfield" to the first name.
    struct Row {
        Loop::Kind kind;
        const char* symbol;
        bool sea;
        const char* caption;
    };
    const Row rows[] = {{Loop::Kind::reminder, "bubble.left", true, "Bring up with Dana"},
                        {Loop::Kind::followUp, "arrow.down.left", true, "Waiting on Dana"},
                        {Loop::Kind::reply, "arrow.up.right", false, "You owe Dana"}};
    for (const Row& r : rows) {
        const list::MeetingCardRow row = list::meetingCardRow(item("x", r.kind));
        EXPECT_EQ(row.symbol, q(r.symbol));
        EXPECT_EQ(row.sea, r.sea);
        EXPECT_EQ(row.caption, q(r.caption));
        EXPECT_EQ(row.title, q("Budget"));
    }
}

TEST(MeetingCard, NoMailLineForAPersonWithAnItemRow) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    test::setNow(model, kStart - 600);
    const Meeting m = meeting({guest("dana@acme.com", "Dana Whitfield"), guest("bo@acme.com", "Bo Berg"),
                               guest("cy@acme.com", "Cy Diaz")});
    coreState(model).setMeetings({m});
    // The address is written in another case than the guest's on purpose. If the match minded
    // case, Dana would get a mail line as well, since a look-up for her did find an email.
    coreState(model).setLoops({item("reply", Loop::Kind::reply, "Dana@Acme.com")});
    // Bo's look-up found nothing; Cy's has not run yet; Dana has a row.
    dayState(model).setLastEmails(
        {{q("dana@acme.com"), LastEmailLook{LastEmail{q("Budget"), kStart - 3600}, kStart}},
         {q("bo@acme.com"), LastEmailLook{std::nullopt, kStart}}});
    MeetingCardView card(model, m);
    // Three guests, one line. An entry holding nullopt means the look-up ran and found nothing,
    // which is worth saying for Bo. Cy has no entry at all, so nothing is claimed about him yet.
    EXPECT_EQ(card.mailLines(), QStringList({q("No email with Bo yet")}));
    ASSERT_EQ(card.rows().size(), 1);
    // Having an item row removes only the mail line: Dana is still among the avatars.
    EXPECT_EQ(card.avatars(), QStringList({q("Dana Whitfield"), q("Bo Berg"), q("Cy Diaz")}));
}

TEST(MeetingCard, FirstThreeAvatarsAndTimesOfTheLocale) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    // Five guests to show the cut after three, and one without a name to show that the address
    // stands in for it.
    Meeting m = meeting({guest("a@x.com", "Ana"), guest("b@x.com", ""), guest("c@x.com", "Cy"),
                         guest("d@x.com", "Di"), guest("e@x.com", "Ed")});
    // Locale and time zone are passed in so that the expected text does not depend on the computer
    // running the test.
    MeetingCardView plain(model, m, nullptr, QLocale(QLocale::English, QLocale::UnitedStates),
                          QTimeZone(QByteArrayLiteral("America/New_York")));
    EXPECT_EQ(plain.avatars(), QStringList({q("Ana"), q("b@x.com"), q("Cy")}));
    // The character before PM is a narrow no-break space, as the locale data writes it; an
    // ordinary space here would fail the comparison.
    EXPECT_EQ(plain.metaLine(), q(u"3:00\u202FPM to 3:30\u202FPM"));
    EXPECT_FALSE(plain.hasJoin());
    EXPECT_FALSE(plain.hasCalendar());

    // The links are added only after the checks on the first card are done. A second card then
    // shows the difference they make: the call's name ahead of the times, and both buttons on
    // offer.
    m.joinURL = Url{q("https://us02web.zoom.us/j/123")};
    m.htmlLink = Url{q("https://calendar.google.com/event?eid=1")};
    MeetingCardView call(model, m, nullptr, QLocale(QLocale::English, QLocale::UnitedStates),
                         QTimeZone(QByteArrayLiteral("America/New_York")));
    EXPECT_EQ(call.metaLine(), q(u"Zoom · 3:00\u202FPM to 3:30\u202FPM"));
    EXPECT_TRUE(call.hasJoin());
    EXPECT_TRUE(call.hasCalendar());
}

} // namespace
} // namespace brx::meetingCardTest

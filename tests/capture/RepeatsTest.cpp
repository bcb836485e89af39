// The next occurrence of a repeating promise: its due day, due words, the
// morning it shows again, and when a close brings none back. Berlin time,
// US English, on a fake clock.

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <optional>

namespace brx::repeats_test {
namespace {

using test::q;
using test::str;

// Checks how a repeating promise comes back once its current occurrence is closed. A promise is
// built with a repeat and a due time, the clock is set, and nextRepeat returns either the next
// loop or nothing; the last test goes through closeLoop, which also adds that loop to the model.
// Due times are written as Berlin wall-clock times, matching the zone the fixture sets, so the day
// arithmetic and the expected values agree across months and clock changes.
Timestamp berlin(int y, int m, int d, int h, int min = 0) {
    return Timestamp::fromUnixSeconds(
        double(QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone("Europe/Berlin")).toSecsSinceEpoch()));
}

// Fills in both what the next occurrence should keep, such as the title, person and thread, and
// what it should lose, such as the draft and writingSince. A field left empty here could not show
// that it was dropped.
Loop repeating(const char* repeats, std::optional<Timestamp> due) {
    Loop loop;
    loop.id = QStringLiteral("added:OLD");
    loop.source = Loop::Source::slack;
    loop.kind = Loop::Kind::promise;
    loop.status = Loop::Status::open;
    loop.title = QStringLiteral("Pay rent");
    loop.counterpart = QStringLiteral("Ann Lee");
    loop.counterpartEmail = QStringLiteral("ann@lee.example");
    loop.why = QStringLiteral("You said so");
    loop.draft = QStringLiteral("Done!");
    PromiseRef promise;
    promise.repeats = q(repeats);
    promise.dueDate = due;
    // Deliberately unlike real due words, so a next occurrence that copied them instead of making
    // new ones from its date would fail.
    promise.due = QStringLiteral("old words");
    promise.writingSince = berlin(2027, 1, 1, 9);
    promise.threadId = QStringLiteral("thread-1");
    loop.promise = promise;
    return loop;
}

// The locale and zone come before the model because the due words and mornings depend on them. No
// loop is added here, so a test starts with an empty list.
class Repeats : public ::testing::Test {
  protected:
    test::ScopedLocale english;
    test::ScopedTimeZone zone{"Europe/Berlin"};
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
};

TEST_F(Repeats, TheNextOneIsDueAPeriodOnAndShowsOnItsMorning) {
    struct Case {
        const char* what;
        const char* repeats;
        std::optional<Timestamp> due;
        Timestamp now;
        // At least one period after the old due time, and later than now. Weekly from 27 December
        // with now at 13 January passes 3 and 10 January and lands on the 17th. Due on the 15th,
        // still ahead, it moves to the 22nd. With no due time it counts from now.
        Timestamp nextDue;
        // The weekly rows are named by weekday and the monthly ones by date, such as "Feb 28".
        const char* words;
        // A monthly repeat comes back with its day written in. From 31 January the due day is 28
        // February, but "monthly:31" is kept, so the one after is 31 March and not the 28th.
        // "monthly:+5" is read as 5 and written back as "monthly:5".
        const char* nextRepeats;
        // The due day at 08:45, whatever the hour it is due. The loop stays snoozed until then.
        Timestamp morning;
    } cases[] = {
        {"weekly, closed before its day", "weekly", berlin(2027, 1, 15, 17), berlin(2027, 1, 13, 10),
         berlin(2027, 1, 22, 17), "Friday", "weekly", berlin(2027, 1, 22, 8, 45)},
        {"weekly, long past", "weekly", berlin(2026, 12, 27, 17), berlin(2027, 1, 13, 10), berlin(2027, 1, 17, 17),
         "Sunday", "weekly", berlin(2027, 1, 17, 8, 45)},
        {"weekly, due today", "weekly", berlin(2027, 1, 13, 17), berlin(2027, 1, 13, 18), berlin(2027, 1, 20, 17),
         "Wednesday", "weekly", berlin(2027, 1, 20, 8, 45)},
        {"weekly, no due day", "weekly", std::nullopt, berlin(2027, 1, 13, 10), berlin(2027, 1, 20, 10),
         "Wednesday", "weekly", berlin(2027, 1, 20, 8, 45)},
        {"any other value is weekly", "fortnightly", berlin(2027, 1, 13, 17), berlin(2027, 1, 13, 18),
         berlin(2027, 1, 20, 17), "Wednesday", "fortnightly", berlin(2027, 1, 20, 8, 45)},
        {"the 31st in February", "monthly", berlin(2027, 1, 31, 9), berlin(2027, 1, 31, 12), berlin(2027, 2, 28, 9),
         "Feb 28", "monthly:31", berlin(2027, 2, 28, 8, 45)},
        {"a leap year's February", "monthly", berlin(2028, 1, 31, 9), berlin(2028, 1, 31, 12),
         berlin(2028, 2, 29, 9), "Feb 29", "monthly:31", berlin(2028, 2, 29, 8, 45)},
        {"the kept day comes back", "monthly:31", berlin(2027, 2, 28, 9), berlin(2027, 2, 28, 12),
         berlin(2027, 3, 31, 9), "Mar 31", "monthly:31", berlin(2027, 3, 31, 8, 45)},
        {"the kept day over the due day", "monthly:15", berlin(2027, 1, 10, 9), berlin(2027, 1, 10, 12),
         berlin(2027, 2, 15, 9), "Feb 15", "monthly:15", berlin(2027, 2, 15, 8, 45)},
        {"monthly, years past", "monthly", berlin(2020, 3, 31, 9), berlin(2027, 1, 13, 10), berlin(2027, 1, 31, 9),
         "Jan 31", "monthly:31", berlin(2027, 1, 31, 8, 45)},
        {"monthly, today past this month's day", "monthly:+5", berlin(2026, 12, 5, 9), berlin(2027, 1, 13, 10),
         berlin(2027, 2, 5, 9), "Feb 5", "monthly:5", berlin(2027, 2, 5, 8, 45)},
    };
    for (const Case& c : cases) {
        test::setNow(model, c.now);
        // The closed promise is passed in without being on the list, so no other occurrence stands
        // in the way of the next one.
        const std::optional<Loop> next = nextRepeat(model, repeating(c.repeats, c.due));
        ASSERT_TRUE(next) << c.what;
        ASSERT_TRUE(next->promise) << c.what;
        EXPECT_EQ(next->promise->dueDate, c.nextDue) << c.what;
        EXPECT_EQ(str(next->promise->due.value_or(QString())), c.words) << c.what;
        EXPECT_EQ(str(next->promise->repeats.value_or(QString())), c.nextRepeats) << c.what;
        EXPECT_EQ(next->snoozedUntil, c.morning) << c.what;
        EXPECT_EQ(next->promise->meetingEnd, c.morning) << c.what;
        EXPECT_EQ(next->promise->writingSince, std::nullopt) << c.what;
        // The same rank in all cases, so it depends neither on the repeat nor on the due day.
        EXPECT_EQ(next->rank, 2.4) << c.what;
    }
}

TEST_F(Repeats, AMorningTheClocksSkipIsTakenWhenTheyJump) {
    // The clocks jump from 02:00 to 03:00 on 28 March 2027.
    coreState(model).mutatePrefs([](Preferences& p) {
        // 02:30 does not exist on the due day, since the clocks go straight from 02:00 to 03:00.
        p.morningHour = 2;
        p.morningMinute = 30;
    });
    test::setNow(model, berlin(2027, 3, 21, 12));
    const std::optional<Loop> next = nextRepeat(model, repeating("weekly", berlin(2027, 3, 21, 10)));
    ASSERT_TRUE(next);
    // Seven days on by the calendar, not by hours: it is 10:00 again, though just 167 hours have
    // passed.
    EXPECT_EQ(next->promise->dueDate, berlin(2027, 3, 28, 10));
    // 01:00 UTC is 03:00 in Berlin, the moment of the jump. The missing half hour is not added on,
    // so the result is not 03:30.
    EXPECT_EQ(next->snoozedUntil, Timestamp::fromUnixSeconds(
                                      double(QDateTime(QDate(2027, 3, 28), QTime(1, 0), QTimeZone::utc()).toSecsSinceEpoch())));
}

TEST_F(Repeats, TheNextOneKeepsTheThingAndStartsFresh) {
    test::setNow(model, berlin(2027, 1, 13, 10));
    const std::optional<Loop> next = nextRepeat(model, repeating("weekly", berlin(2027, 1, 15, 17)));
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->id.startsWith(u"added:"));
    // It needs an id of its own because the closed occurrence stays in the model under the old
    // one.
    EXPECT_NE(next->id, q("added:OLD"));
    EXPECT_EQ(next->source, Loop::Source::slack);
    EXPECT_EQ(next->status, Loop::Status::open);
    EXPECT_EQ(next->title, q("Pay rent"));
    EXPECT_EQ(next->counterpart, q("Ann Lee"));
    EXPECT_EQ(next->counterpartEmail, q("ann@lee.example"));
    EXPECT_EQ(next->why, q("You said so"));
    // Received now, at the time of the close, and not when the old occurrence came in.
    EXPECT_EQ(next->receivedAt, berlin(2027, 1, 13, 10));
    EXPECT_EQ(next->draft, std::nullopt);
    EXPECT_EQ(next->addedAt, std::nullopt);
    EXPECT_EQ(next->promise->threadId, q("thread-1"));
}

TEST_F(Repeats, SomeClosesBringNothingBack) {
    test::setNow(model, berlin(2027, 1, 13, 10));
    // Each of these three lacks one thing a repeat needs: the promise kind, the repeat value, or
    // the promise itself. The rest stays as in a loop that would come back.
    Loop notPromise = repeating("weekly", std::nullopt);
    notPromise.kind = Loop::Kind::reply;
    Loop noRepeat = repeating("weekly", std::nullopt);
    noRepeat.promise->repeats = std::nullopt;
    Loop noPromise = repeating("weekly", std::nullopt);
    noPromise.promise = std::nullopt;
    for (const Loop& loop : {notPromise, noRepeat, noPromise})
        EXPECT_FALSE(nextRepeat(model, loop)) << str(loop.id);

    // Another open occurrence of the same thing is already on the list.
    Loop other = repeating("monthly", std::nullopt);
    // It has the same title and person but another id and a monthly repeat, so neither of those
    // makes it a different thing.
    other.id = QStringLiteral("added:OTHER");
    addLoop(model, other);
    EXPECT_FALSE(nextRepeat(model, repeating("weekly", std::nullopt)));
}

TEST_F(Repeats, ClosingBringsTheNextBackUnlessDismissedOrDone) {
    test::setNow(model, berlin(2027, 1, 13, 10));
    addLoop(model, repeating("weekly", berlin(2027, 1, 15, 17)));
    const auto count = [&] { return coreState(model).loops().size(); };
    // The count stays at 1: the dismissed loop remains in the list as closed, and no next one
    // joins it.
    closeLoop(model, q("added:OLD"), q("Dismissed"), false, false);
    EXPECT_EQ(count(), 1u);

    Loop again = repeating("weekly", berlin(2027, 1, 15, 17));
    // A new id, because the dismissed loop is still in the list under the old one. Being closed,
    // it doesn't stop this one from coming back.
    again.id = QStringLiteral("added:AGAIN");
    addLoop(model, again);
    closeLoop(model, q("added:AGAIN"), q("Done"), false, false);
    // Three loops: the dismissed one, the one just done and its next occurrence, which is last in
    // the list.
    ASSERT_EQ(count(), 3u);
    const Loop& next = coreState(model).loops().back();
    // Due on 15 January and closed on the 13th, so the next is one week after its due day, not
    // after the close.
    EXPECT_EQ(next.promise->dueDate, berlin(2027, 1, 22, 17));
    // Closing one already done brings no second one.
    closeLoop(model, q("added:AGAIN"), q("Done"), false, false);
    EXPECT_EQ(count(), 3u);
}

} // namespace
} // namespace brx::repeats_test

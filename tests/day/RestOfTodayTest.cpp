// The rest of today: its gate (wind-down time and override, the plan due),
// the meetings left without the meeting of the moment, and which cards count
// as due. New York and Berlin time on a fake clock; wind-down 16:30.

#include "day/RestOfToday.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/PromiseRef.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "tests/support/DayWorld.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace rest_of_today_test {
namespace {

// 2025-06-11 is a Wednesday.
const QDate kDay(2025, 6, 11);
// The same wall times run in both zones. On this June day 14:00 is 18:00 UTC in New York but 12:00
// UTC in Berlin, so a day or wind-down limit reckoned in UTC would show up as a difference.
const char* const kZones[] = {"America/New_York", "Europe/Berlin"};

// The day can be given for the cases that need yesterday or tomorrow; the rest fall on kDay.
Timestamp at(int h, int mi, QDate day = kDay) {
    return test::local(day, h, mi);
}

// The two dates land in different places: askedBy on the card itself, due inside a PromiseRef.
// Without a due date no PromiseRef is set, even for a card of kind promise. Rank and arrival are
// the same for each card, so kind and dates alone decide whether it counts.
Loop restCard(const char* id, Loop::Kind kind, std::optional<Timestamp> askedBy, std::optional<Timestamp> due) {
    Loop l = test::rankedReply(QString::fromLatin1(id), 0.5, at(8, 0));
    l.kind = kind;
    l.askedBy = askedBy;
    if (due) {
        PromiseRef promise;
        promise.dueDate = due;
        l.promise = promise;
    }
    return l;
}

// A running day with the plan started, so only the case decides.
struct RestWorld : test::DayWorld {
    // The clock starts at 9:00, and the tests move it with now() after setting their meetings or
    // cards. Passing false for planStarted leaves the plan due, which closes the gate.
    explicit RestWorld(const char* zone, bool planStarted = true) : DayWorld(zone) {
        start(at(9, 0));
        if (planStarted) markPlanStarted(*model);
    }
    void now(Timestamp t) { test::setNow(*model, t); }
};

// Keeps the order of rest.meetings, so comparing the ids checks the order too.
std::vector<QString> meetingIds(const day::RestOfToday& rest) {
    std::vector<QString> ids;
    for (const Meeting& m : rest.meetings)
        ids.push_back(m.id);
    return ids;
}

// Nothing to show means an empty optional, not a RestOfToday with an empty list.
TEST(RestOfToday, ShowsOnlyWhileTheDayRunsWithMeetingsLeft) {
    struct Case {
        const char* name;
        QTime time;
        // Three states: unset lets the wind-down time decide, true ends the day at once, false
        // keeps it going past the wind-down.
        std::optional<bool> override;
        bool planStarted;
        std::vector<QTime> meetingStarts; // half-hour meetings, named by their hour and minute
        std::vector<QString> shown;       // none expected when empty
    };
    // The wind-down limit is exclusive: at 16:30 sharp the rest is already gone. A meeting from
    // 10:55 to 11:25 covers 11:00 and is left out, and on its own it leaves nothing to show. The
    // one from 9:00 to 9:30 is over by then. Meetings stored as 15:00, 14:00 come back in that
    // order, unsorted.
    const Case cases[] = {
        {"a meeting to come", QTime(11, 0), std::nullopt, true, {QTime(14, 0)}, {"14:00"}},
        {"two to come, in stored order", QTime(11, 0), std::nullopt, true, {QTime(15, 0), QTime(14, 0)},
         {"15:00", "14:00"}},
        {"past the wind-down time", QTime(16, 31), std::nullopt, true, {QTime(17, 0)}, {}},
        {"at the wind-down time", QTime(16, 30), std::nullopt, true, {QTime(17, 0)}, {}},
        {"ended early", QTime(11, 0), true, true, {QTime(14, 0)}, {}},
        {"kept going past the wind-down", QTime(17, 0), false, true, {QTime(17, 30)}, {"17:30"}},
        {"the plan is due", QTime(11, 0), std::nullopt, false, {QTime(14, 0)}, {}},
        {"only the meeting under way", QTime(11, 0), std::nullopt, true, {QTime(10, 55)}, {}},
        {"the meeting under way left out", QTime(11, 0), std::nullopt, true, {QTime(10, 55), QTime(14, 0)},
         {"14:00"}},
        {"the morning's meeting is over", QTime(11, 0), std::nullopt, true, {QTime(9, 0)}, {}},
        {"tomorrow's meeting is not today's", QTime(11, 0), std::nullopt, true, {}, {}},
    };
    for (const char* zone : kZones) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(zone) + ": " + c.name);
            // A fresh world for each zone and case, so no override or clock setting carries over
            // to the next.
            RestWorld w(zone, c.planStarted);
            std::vector<Meeting> meetings;
            for (QTime t : c.meetingStarts)
                meetings.push_back(test::halfHourMeeting(t.toString(QStringLiteral("HH:mm")), at(t.hour(), t.minute())));
            // Added to every case, not only the last one, so a meeting of the next day that
            // slipped in would break any of the comparisons.
            meetings.push_back(test::halfHourMeeting(QStringLiteral("tomorrow"), at(14, 0, kDay.addDays(1))));
            coreState(*w.model).setMeetings(meetings);
            w.now(at(c.time.hour(), c.time.minute()));
            dayState(*w.model).setShutdownOverride(c.override);
            const std::optional<day::RestOfToday> rest = day::restOfToday(*w.model);
            if (c.shown.empty()) {
                EXPECT_FALSE(rest);
            } else {
                ASSERT_TRUE(rest);
                EXPECT_EQ(meetingIds(*rest), c.shown);
                // No cards are set in this test, so the meetings alone keep the rest of today
                // showing.
                EXPECT_EQ(rest->dueCount, 0);
            }
        }
    }
}

TEST(RestOfToday, CountsPromisesAndRepliesDueTodayOrOverdue) {
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        RestWorld w(zone);
        const Timestamp yesterday = at(10, 0, kDay.addDays(-1));
        // Later than both the clock at 11:00 and the wind-down at 16:30: due today means the
        // calendar day, not the hours left in the working day.
        const Timestamp today = at(17, 0);
        const Timestamp tomorrow = at(9, 0, kDay.addDays(1));
        // At 11:00 on kDay two cards count: the promise from yesterday and the reply asked for by
        // 17:00. Tomorrow's two, the undated promise and both reviews don't.
        const std::vector<Loop> loops{
            restCard("p:overdue", Loop::Kind::promise, std::nullopt, yesterday),
            restCard("g:today", Loop::Kind::reply, today, std::nullopt),
            restCard("p:tomorrow", Loop::Kind::promise, std::nullopt, tomorrow),
            restCard("g:later", Loop::Kind::reply, tomorrow, std::nullopt),
            restCard("p:undated", Loop::Kind::promise, std::nullopt, std::nullopt),
            // Other kinds never count, whatever their dates.
            restCard("r:overdue", Loop::Kind::review, yesterday, yesterday),
            restCard("r:today", Loop::Kind::review, today, today),
        };
        coreState(*w.model).setLoops(loops);
        w.now(at(11, 0));
        // Shows that the count of 2 below comes from the rule for what is due, not from cards
        // missing from the list.
        ASSERT_EQ(needsYouPointers(*w.model).size(), 7u); // every card is on the list

        EXPECT_EQ(day::dueTodayCount(*w.model), 2);
        const std::optional<day::RestOfToday> rest = day::restOfToday(*w.model);
        ASSERT_TRUE(rest); // something due is enough without a meeting
        EXPECT_TRUE(rest->meetings.empty());
        EXPECT_EQ(rest->dueCount, 2);
        EXPECT_EQ(rest->due, list::dueNotice(*w.model, false));
        // Needed beside the comparison above, which would also hold if both sides were empty.
        EXPECT_TRUE(rest->due);

        // Nothing due and no meeting: nothing.
        coreState(*w.model).setLoops({restCard("p:tomorrow", Loop::Kind::promise, std::nullopt, tomorrow)});
        w.now(at(11, 0));
        // A promise due tomorrow at 9:00 doesn't count yet, although it is less than a day away.
        EXPECT_EQ(day::dueTodayCount(*w.model), 0);
        EXPECT_FALSE(day::restOfToday(*w.model));

        // The next morning today's reply is overdue and tomorrow's cards due.
        coreState(*w.model).setLoops(loops);
        w.now(at(11, 0, kDay.addDays(1)));
        // The four are yesterday's promise, the 17:00 reply, now overdue, and the two cards dated
        // 9:00 this morning. The undated promise and the reviews still stay out.
        EXPECT_EQ(day::dueTodayCount(*w.model), 4);
    }
}

} // namespace
} // namespace rest_of_today_test
} // namespace brx

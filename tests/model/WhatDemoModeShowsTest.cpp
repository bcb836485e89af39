/*
 * Checks the sample cards and meetings that demo mode builds from a given moment and an optional
 * user name. The tests run once per pinned time zone, under a fixed locale, because the expected
 * texts contain formatted dates and the expected times are local clock times. Each test fixes a
 * "now", calls the builders and compares the results by position, so the order of cards and
 * meetings is part of what is pinned. The cards' pilot date is also tested directly through
 * pilotMonday, and the meetings are tested both for rounding from "now" and for crossing midnight.
 */
#include "model/records/DemoDay.h"

#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <cmath>

namespace brx::demodaytest {
namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// The sample day in each of the zones the tests pin, US English.
class DemoDay : public ::testing::TestWithParam<const char*> {
  protected:
    test::ScopedLocale locale_;
    test::ScopedTimeZone zone_{GetParam()};
    // Takes no zone of its own, so its result depends on zone_ having been set up first, which
    // member construction guarantees before a test body runs.
    Timestamp at(QDate day, int h, int mi, int s = 0) const { return test::local(day, h, mi, s); }
};

INSTANTIATE_TEST_SUITE_P(Zones, DemoDay, ::testing::Values("America/Los_Angeles", "Europe/Berlin"));

TEST_P(DemoDay, NineCardsInTheirOrderEachASampleAndTheSameTwice) {
    const Timestamp now = at(test::kWednesday, 10, 0, 7);
    struct Row {
        const char* id;
        Loop::Source source;
        Loop::Kind kind;
        const char* counterpart;
        double rank;
        // Seconds before now: 64800 is 18 hours, so with now at Wednesday 10:00:07 that card
        // arrived on Tuesday at 16:00:07.
        double age;
    };
    const Row rows[] = {
        {"demo:rhona", Loop::Source::gmail, Loop::Kind::reply, "Rhona Vale", 3.9, 64800},
        {"demo:ilse", Loop::Source::gmail, Loop::Kind::reply, "Ilse Marlow", 2.4, 93600},
        {"demo:teo", Loop::Source::gmail, Loop::Kind::reply, "Teo Brandt", 2.9, 2400},
        {"demo:juno", Loop::Source::slack, Loop::Kind::reply, "Juno Hale", 2.6, 1500},
        {"demo:pr482", Loop::Source::github, Loop::Kind::review, "Teo Brandt", 2.7, 10800},
        {"demo:casimir", Loop::Source::gmail, Loop::Kind::followUp, "Casimir Webb", 0, 266400},
        {"demo:promise", Loop::Source::granola, Loop::Kind::promise, "Rhona Vale", 3.2, 72000},
        {"demo:agent-approval", Loop::Source::claudeCode, Loop::Kind::approval, "Claude Code", 0, 120},
        {"demo:agent-question", Loop::Source::claudeCode, Loop::Kind::question, "Claude Code", 0, 360},
    };
    const std::vector<Loop> cards = demoDayLoops(now, q("Mo"));
    // Fatal on a mismatch, since the loop and the fixed indexes below would otherwise read past
    // the end of an array.
    ASSERT_EQ(cards.size(), std::size(rows));
    for (std::size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(rows[i].id);
        const Loop& c = cards[i];
        EXPECT_EQ(c.id, q(rows[i].id));
        EXPECT_EQ(c.source, rows[i].source);
        EXPECT_EQ(c.kind, rows[i].kind);
        EXPECT_EQ(c.counterpart, q(rows[i].counterpart));
        EXPECT_EQ(c.rank, rows[i].rank);
        EXPECT_EQ(c.receivedAt, now - rows[i].age);
        EXPECT_TRUE(c.isDemo);
        EXPECT_EQ(c.status, Loop::Status::open);
        // Mail details are optional; where a card has them, the thread id must carry the sample
        // prefix.
        if (c.gmail) {
            EXPECT_TRUE(c.gmail->threadId.startsWith(q("demo-")));
        }
    }
    EXPECT_EQ(demoDayLoops(now, q("Mo")), cards);
    EXPECT_EQ(demoMeetings(now), demoMeetings(now));
    // The name is written into the card texts, so the same moment with an empty name has to give
    // different cards.
    EXPECT_NE(demoDayLoops(now, q("")), cards);

    // One address per person wherever that person is named.
    EXPECT_EQ(cards[0].counterpartEmail, cards[6].counterpartEmail);
    EXPECT_EQ(cards[0].gmail->replyTo, *cards[0].counterpartEmail);
    EXPECT_EQ(cards[2].counterpartEmail, cards[4].counterpartEmail);
    EXPECT_FALSE(cards[3].counterpartEmail.has_value());
    EXPECT_FALSE(cards[3].gmail.has_value());
    const std::vector<Meeting> meetings = demoMeetings(now);
    EXPECT_EQ(meetings[4].attendees.at(0).email, *cards[0].counterpartEmail);
    EXPECT_EQ(meetings[0].attendees.at(0).email, *cards[1].counterpartEmail);

    // The reasons that are worked out, not written.
    EXPECT_EQ(cards[5].why, q("You asked 3 days ago · no reply yet"));
    // The due date is the start of today, not the current time, while the meeting end keeps its
    // seconds: 20 hours before now, equal to the card's receivedAt.
    EXPECT_EQ(cards[6].promise->dueDate, at(test::kWednesday, 0, 0));
    EXPECT_EQ(cards[6].promise->meetingEnd, now - 72000);
    const AgentQuestion& asked = cards[8].agent->questions->at(0);
    EXPECT_EQ(asked.question, cards[8].title);
    ASSERT_EQ(asked.options.size(), 2u);
    EXPECT_EQ(asked.options[1].label, q("Keep them and add a dead-letter table"));
}

TEST_P(DemoDay, TheNameGreetsAndSignsOnlyWhenGiven) {
    // Wednesday June 12: the pilot day is Monday June 24.
    const Timestamp now = at(test::kWednesday, 9, 0);
    // An empty name must leave no trace: the greeting loses the space as well as the name, and the
    // drafts end without a signature or trailing blank lines.
    for (const char* name : {"", "Mo"}) {
        SCOPED_TRACE(name);
        const bool named = *name != '\0';
        const std::vector<Loop> cards = demoDayLoops(now, q(name));
        EXPECT_EQ(*cards[0].message,
                  q(named ? "Hi Mo," : "Hi,") +
                      q("\n\nLegal signed off on the pilot agreement yesterday, so we're ready on our side. Can you "
                        "confirm the start date? We've been planning around Monday, Jun 24, but can move it a week "
                        "if that's easier for your team.\n\nThanks,\nRhona"));
        EXPECT_TRUE(cards[1].message->startsWith(q(named ? "Hi Mo,\n\nThe Q4" : "Hi,\n\nThe Q4")));
        EXPECT_EQ(*cards[0].draft, q("Hi Rhona, confirmed: the pilot kicks off Monday, Jun 24. I'll send the invite "
                                     "and onboarding checklist today.") +
                                       q(named ? "\n\nMo" : ""));
        // Rebuilds the expected draft from its own first line, which proves that the body is a
        // single line followed only by the optional signature, without repeating its wording here.
        EXPECT_EQ(*cards[1].draft, cards[1].draft->section(u'\n', 0, 0) + q(named ? "\n\nMo" : ""));
        EXPECT_EQ(*cards[2].draft, q("Yes, Thursday holds. The last blocker is #482, and I'm approving it today.") +
                                       q(named ? "\n\nMo" : ""));
        // This card's draft is the same for both names: it is never signed.
        EXPECT_EQ(*cards[3].draft, q("Works for me. I'll move the review to Thursday and update the invite."));
        const QString thanks = q(named ? "Thanks,\nMo" : "Thanks");
        EXPECT_TRUE(cards[5].message->endsWith(q("before the pilot starts on Monday, Jun 24.\n\n") + thanks));
        EXPECT_TRUE(cards[5].draft->endsWith(q("before the pilot starts.\n\n") + thanks));
    }
}

TEST_P(DemoDay, ThePilotDayIsTheFirstMondayAtLeastEightDaysOn) {
    struct Case {
        QDate from;
        QDate pilot;
    };
    const Case cases[] = {
        {QDate(2024, 6, 9), QDate(2024, 6, 17)},  // a Sunday: the Monday 8 days later
        {QDate(2024, 6, 10), QDate(2024, 6, 24)}, // a Monday: the Monday 14 days later
        {QDate(2024, 6, 11), QDate(2024, 6, 24)}, // a Tuesday
        {QDate(2024, 3, 24), QDate(2024, 4, 1)},  // over both zones' spring change
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString());
        // 00:59 and 23:59 must give the same Monday, so only the calendar day counts. Berlin's
        // clocks go forward on March 31, 2024: 8 times 86400 seconds after 23:59 on March 24 is
        // already 00:59 on April 2, past the expected day.
        for (int hour : {0, 23}) {
            const Timestamp from = at(c.from, hour, 59);
            EXPECT_EQ(pilotMonday(from), at(c.pilot, 0, 0));
        }
    }
    EXPECT_TRUE(demoDayLoops(at(QDate(2024, 6, 9), 12, 0), q(""))[0].draft->contains(q("Monday, Jun 17.")));
}

TEST_P(DemoDay, TodaysMeetingsStartFromTheNextFiveMinutesAndKeepTheirLengths) {
    struct Case {
        int h, mi, s;
        int baseH, baseMi;
    };
    // The start is now plus three minutes, rounded up to a multiple of five. 10:57:30 becomes
    // 11:00:30 and so 11:05, while 10:57:00 becomes exactly 11:00 and stays there.
    const Case cases[] = {{10, 57, 30, 11, 5}, {10, 56, 59, 11, 0}, {10, 57, 0, 11, 0}, {10, 52, 0, 10, 55}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << ":" << c.mi << ":" << c.s);
        const std::vector<Meeting> m = demoMeetings(at(test::kWednesday, c.h, c.mi, c.s));
        ASSERT_EQ(m.size(), 5u);
        EXPECT_EQ(m[0].start, at(test::kWednesday, c.baseH, c.baseMi));
    }
    // Every start of the quarter hour rounding, a few seconds apart.
    for (double step = 0; step < 4 * 3600; step += 37) {
        const Timestamp now = at(test::kWednesday, 8, 0) + step;
        const std::vector<Meeting> m = demoMeetings(now);
        SCOPED_TRACE(step);
        EXPECT_EQ(m[0].end - m[0].start, 1800);
        EXPECT_GE(m[0].start - now, 180);
        for (int i : {1, 2}) {
            // Both zones are whole hours from UTC, so a multiple of 900 epoch seconds is also a
            // quarter hour on the local clock.
            EXPECT_EQ(std::fmod(m[i].start.seconds, 900), 0);
            EXPECT_EQ(m[i].end - m[i].start, 2700);
        }
        // The target is 2:30 after the first start, moved to the nearest quarter hour, hence at
        // most 450 seconds either way. A first start at 8:10 aims at 10:40 and lands on 10:45.
        EXPECT_LE(std::fabs(m[1].start - (m[0].start + 9000)), 450);
        EXPECT_LE(std::fabs(m[2].start - (m[0].start + 18000)), 450);
    }
}

TEST_P(DemoDay, TomorrowsMeetingsAreAtTheirClockTimesAndLateOnesFallAfterMidnight) {
    const QDate thursday = test::kWednesday.addDays(1);
    const std::vector<Meeting> late = demoMeetings(at(test::kWednesday, 22, 10));
    const TextList ids{q("demo-1on1"), q("demo-design-review"), q("demo-kickoff"), q("demo-standup"),
                       q("demo-pricing")};
    ASSERT_EQ(late.size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(late[i].id, ids[i]);
    EXPECT_EQ(late[3].start, at(thursday, 9, 30));
    EXPECT_EQ(late[3].end, at(thursday, 9, 45));
    EXPECT_EQ(late[4].start, at(thursday, 14, 0));
    EXPECT_EQ(late[4].end, at(thursday, 14, 45));
    // The separate list of tomorrow's meetings must equal the last two entries of the full list,
    // field for field.
    EXPECT_EQ(demoTomorrowMeetings(at(test::kWednesday, 22, 10)), std::vector<Meeting>(late.begin() + 3, late.end()));
    // 22:15 + 2:30 and + 5:00: both after midnight, on tomorrow's day, left there.
    EXPECT_EQ(late[1].start, at(thursday, 0, 45));
    EXPECT_EQ(late[2].start, at(thursday, 3, 15));
    for (const Meeting& m : late) {
        EXPECT_TRUE(m.joinURL.has_value());
        EXPECT_FALSE(m.attendees.empty());
        for (const Meeting::Attendee& a : m.attendees) {
            EXPECT_FALSE(a.answer.has_value());
            EXPECT_FALSE(a.organizes);
        }
    }
}

} // namespace
} // namespace brx::demodaytest

/*
 * Checks the status line for the day and the line on a meeting's card as exact English text. Each
 * test puts a time, meetings and flags into a fresh model and then calls the day functions, which
 * read them from there. dayStatus gets its cards as an argument, while nextMeetingCard finds them
 * among the model's loops. Expected clock times go through shortTimeText, so the texts don't fix
 * how a time is written.
 */
#include "day/DayTexts.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTextFormat.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/Meeting.h"

#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>
#include <vector>

namespace brx::day_status_test {
namespace {

using test::kWednesday;
using test::local;

// The title doubles as the id, so a test can name a meeting by its title. Each guest's address
// starts with the name in small letters without spaces: "Ann Lee" becomes "annlee".
Meeting meetingWith(const QString& title, Timestamp start, Timestamp end, const std::vector<QString>& names) {
    Meeting m;
    m.id = title;
    m.title = title;
    m.start = start;
    m.end = end;
    for (const QString& name : names)
        m.attendees.push_back(Meeting::Attendee{name, name.toLower().remove(u' ') + QStringLiteral("@client.example"), {}, false});
    return m;
}

// A promise (5 minutes), a GitHub review (10) and a reply of high effort (8).
std::vector<Loop> threeCards() {
    Loop reply = test::loop(QStringLiteral("reply"), Loop::Kind::reply);
    // The judgment is what lifts this reply to 8 minutes; a reply without one counts 2, as in
    // CountsAndMinutesOfTheSummary.
    reply.judgment = Judgment{0.9, 0.9, 1, 2, QStringLiteral("reply"), {}, {}, {}, {}};
    return {test::loop(QStringLiteral("promise"), Loop::Kind::promise),
            test::loop(QStringLiteral("review"), Loop::Kind::review, Loop::Source::github), reply};
}

// Members are built in this order and destroyed in reverse, so the zone and locale are in force
// for the whole life of the model. The model reference has to follow modelOwned, which it is bound
// to.
class DayStatus : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        // With demo mode off, an empty calendar counts as free only once it has been read. The
        // morning at 8:45 is what the 8:44 case falls one minute short of.
        coreState(model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.morningHour = 8;
            p.morningMinute = 45;
        });
    }

    test::ScopedTimeZone zone{GetParam()};
    test::ScopedLocale usEnglish;
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
};

TEST_P(DayStatus, TheFirstRuleThatAppliesGivesTheLine) {
    const Timestamp noon = local(kWednesday, 12, 0);
    const QString all = QStringLiteral("3 things, about 23 min");
    const auto at = [](Timestamp t) { return shortTimeText(t); };
    // Either calendarRead or demo is enough for an empty list of meetings to mean a free day. With
    // both false the list proves nothing, and the line falls back to the bare count.
    struct Case {
        const char* what;
        Timestamp now;
        std::vector<Meeting> meetings;
        bool calendarRead;
        bool demo;
        QString expected;
    };
    // Offsets are in seconds. A start at noon - 660 is 11 minutes ago, past the first ten; noon -
    // 300 is only 5. A meeting at noon + 960 leaves 16 minutes, enough for two cards (5 + 8 = 13
    // or 5 + 10 = 15) but not for all 23; noon + 1500 leaves 25, which holds all three.
    const Case cases[] = {
        {"eleventh minute of a meeting with one guest", noon,
         {meetingWith("Sync", noon - 660, noon + 1800, {QStringLiteral("Ann Lee")})}, true, false,
         QStringLiteral("With Ann until ") + at(noon + 1800) + QStringLiteral(" · ") + all},
        {"two guests give the title", noon,
         {meetingWith("Sync", noon - 660, noon + 1800, {QStringLiteral("Ann Lee"), QStringLiteral("Bo Park")})},
         true, false, QStringLiteral("In Sync until ") + at(noon + 1800) + QStringLiteral(" · ") + all},
        {"no guest gives the title", noon, {meetingWith("Focus", noon - 660, noon + 1800, {})}, true, false,
         QStringLiteral("In Focus until ") + at(noon + 1800) + QStringLiteral(" · ") + all},
        {"first ten minutes: the meeting of the moment, no free time", noon,
         {meetingWith("Sync", noon - 300, noon + 1800, {QStringLiteral("Ann Lee")})}, true, false,
         QStringLiteral("3 things need you · about 23 min")},
        {"before the morning, whatever the calendar holds", local(kWednesday, 8, 44),
         {meetingWith("Sync", local(kWednesday, 9, 30), local(kWednesday, 10, 0), {})}, true, false,
         QStringLiteral("Your day starts at ") + at(local(kWednesday, 8, 45)) + QStringLiteral(" · ") + all},
        {"16 minutes free fit two", noon, {meetingWith("Later", noon + 960, noon + 3600, {})}, true, false,
         QStringLiteral("Free until ") + at(noon + 960) + QStringLiteral(" · time for 2 of 3")},
        {"25 minutes free fit all", noon, {meetingWith("Later", noon + 1500, noon + 3600, {})}, true, false,
         QStringLiteral("Free until ") + at(noon + 1500) + QStringLiteral(" · ") + all},
        {"nothing left today, calendar read", noon, {}, true, false, QStringLiteral("Free the rest of the day · ") + all},
        {"nothing left today, demo mode", noon, {}, false, true, QStringLiteral("Free the rest of the day · ") + all},
        {"calendar not read yet", noon, {}, false, false, QStringLiteral("3 things need you · about 23 min")},
    };
    // All cases share one model, so each round sets the time, meetings, read flag and demo mode
    // again; a setting left out would carry over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::setNow(model, c.now);
        coreState(model).setMeetings(c.meetings);
        dayState(model).setCalendarRead(c.calendarRead);
        coreState(model).mutatePrefs([&c](Preferences& p) { p.demoMode = c.demo; });
        EXPECT_EQ(day::dayStatus(model, threeCards()), c.expected);
    }
}

TEST_P(DayStatus, CountsAndMinutesOfTheSummary) {
    test::setNow(model, local(kWednesday, 12, 0));
    coreState(model).setMeetings({});
    // 2 + 0.5 minutes round up to 3; half a minute alone is at least 1.
    const Loop plain = test::loop(QStringLiteral("plain"), Loop::Kind::reply);
    const Loop approval = test::loop(QStringLiteral("ok"), Loop::Kind::approval);
    EXPECT_EQ(day::dayStatus(model, {plain, approval}), QStringLiteral("2 things need you · about 3 min"));
    EXPECT_EQ(day::dayStatus(model, {approval}), QStringLiteral("1 thing needs you · about 1 min"));
    // Same empty day as above: only the read flag changes, and with it the line goes from the bare
    // count to free time.
    dayState(model).setCalendarRead(true);
    EXPECT_EQ(day::dayStatus(model, {approval}), QStringLiteral("Free the rest of the day · 1 thing, about 1 min"));
}

TEST_P(DayStatus, MeetingCardLineByKindAndTheNextMeetingsCard) {
    const Timestamp noon = local(kWednesday, 12, 0);
    const Meeting sync = meetingWith("Sync", noon + 3600, noon + 5400, {QStringLiteral("Ann Lee")});
    const QString two = shortTimeText(sync.start);
    Loop card = test::loop(QStringLiteral("c"), Loop::Kind::reply);
    card.counterpart = QStringLiteral("Ann Lee");
    // Differs from the address meetingWith gives Ann only in the case of its letters.
    card.counterpartEmail = QStringLiteral("ANNLEE@client.example");
    EXPECT_EQ(day::meetingCardLine(card, sync), QStringLiteral("Reply to Ann before your ") + two);
    card.kind = Loop::Kind::promise;
    EXPECT_EQ(day::meetingCardLine(card, sync), QStringLiteral("Finish what you promised Ann before your ") + two);
    card.kind = Loop::Kind::followUp;
    EXPECT_EQ(day::meetingCardLine(card, sync), QStringLiteral("Waiting on Ann · ask at your ") + two);
    Loop nobody = test::loop(QStringLiteral("n"), Loop::Kind::reply);
    nobody.counterpart.clear();
    nobody.counterpartEmail.reset();
    // The two spaces in the expected text are the ones on either side of the empty name.
    EXPECT_EQ(day::meetingCardLine(nobody, sync), QStringLiteral("Reply to  before your ") + two);

    // The next meeting's card counts follow-ups when no reply or promise is
    // owed, and only while the user is free before the meeting.
    test::setNow(model, noon);
    coreState(model).setMeetings({sync});
    // The card is a follow-up by now, the last kind set above, and it is the only loop, so no
    // reply or promise can be picked before it.
    coreState(model).setLoops({card});
    const auto owed = day::nextMeetingCard(model);
    ASSERT_TRUE(owed);
    EXPECT_EQ(owed->first.id, QStringLiteral("c"));
    EXPECT_EQ(owed->second.id, QStringLiteral("Sync"));
    // At 12:50, ten minutes before the start, the same loop and meeting give no card.
    test::setNow(model, sync.start - 600);
    EXPECT_FALSE(day::nextMeetingCard(model));
}

// Runs each TEST_P above once per zone, one behind UTC and one ahead of it, so a day or hour
// worked out in UTC by mistake would show up.
INSTANTIATE_TEST_SUITE_P(Zones, DayStatus, ::testing::Values("America/Los_Angeles", "Europe/Berlin"));

} // namespace
} // namespace brx::day_status_test

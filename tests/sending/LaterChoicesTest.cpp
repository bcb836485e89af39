/*
 * Checks what a card is offered when it is put off: the titles and order of the choices, the
 * moment a choice brings the card back, and the free time left in the day. The tests put a clock,
 * meetings, busy blocks or preferences into the model and compare what the sending functions work
 * out from them. A zone must be in force before a time is built, because wall-clock times become
 * moments in the process's zone. Tables built ahead of their models therefore hold a zone of their
 * own, and where rows differ in state each row gets a fresh LaterWorld.
 */
#include "sending/LaterChoices.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/BusyBlock.h"
#include "model/records/Meeting.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

// 2024-06-12, a Wednesday, in the process's zone (Berlin here); the day
// runs from 8:45 to 16:30 by the settings' defaults.
Timestamp wed(int h, int mi) { return test::local(test::kWednesday, h, mi); }

// Attendees get an address but an empty name, so a test that finds the person in a meeting can
// only have matched the address.
Meeting laterMeeting(const char* id, Timestamp start, Timestamp end, TextList attendees = {}) {
    Meeting m;
    m.id = QString::fromLatin1(id);
    m.start = start;
    m.end = end;
    for (const QString& email : attendees)
        m.attendees.push_back(Meeting::Attendee{QString(), email, std::nullopt, false});
    return m;
}

// Members are built in the order written and destroyed in reverse, so the zone and the locale are
// in force before the model exists and outlast it. The reference must stay below modelOwned, which
// it points into.
struct LaterWorld {
    test::ScopedTimeZone zone{"Europe/Berlin"};
    test::ScopedLocale english;
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

// Each of these three builders fills only the field its kind uses, a meeting's id or a moment, and
// leaves the other at its default.
LaterChoice whenTheyWrite() { return {LaterChoice::Kind::whenTheyWrite, {}, {}}; }
LaterChoice beforeMeeting(const char* id) { return {LaterChoice::Kind::beforeMeeting, QString::fromLatin1(id), {}}; }
LaterChoice until(Timestamp at) { return {LaterChoice::Kind::until, {}, at}; }

// A null email leaves counterpartEmail unset, which is not the same as an empty address; the
// reminder and Slack rows rely on that.
Loop personCard(const char* counterpart, const char* email, Loop::Kind kind = Loop::Kind::reply,
                Loop::Source source = Loop::Source::gmail) {
    Loop card = test::loop(QStringLiteral("a"), kind, source);
    card.counterpart = QString::fromUtf8(counterpart);
    if (email)
        card.counterpartEmail = QString::fromLatin1(email);
    return card;
}

bool hasTitle(const std::vector<SnoozeOption>& choices, const QString& title) {
    return std::ranges::any_of(choices, [&](const SnoozeOption& o) { return o.title == title; });
}

// The address differs from the attendee's only in case, yet the 14:00 meeting is found. Once the
// address is removed the same card loses the choice: the name Ana Lima alone does not match a
// meeting.
TEST(LaterChoices, TheMeetingWithThePersonIsMatchedByAddressInAnyCase) {
    LaterWorld w;
    coreState(w.model).exactNow = wed(9, 0);
    coreState(w.model).setMeetings(
        {laterMeeting("x", wed(14, 0), wed(14, 30), {QStringLiteral("ANA@Example.com")})});
    Loop card = test::loop(QStringLiteral("a"));
    card.counterpart = QStringLiteral("Ana Lima");
    card.counterpartEmail = QStringLiteral("ana@example.com");
    const std::vector<SnoozeOption> choices = sending::snoozeOptions(w.model, card);
    ASSERT_TRUE(hasTitle(choices, QStringLiteral("Before your meeting with Ana")));

    card.counterpartEmail.reset();
    EXPECT_FALSE(hasTitle(sending::snoozeOptions(w.model, card), QStringLiteral("Before your meeting with Ana")));
}

TEST(LaterChoices, WhenTheyWriteAndTheMeetingComeBeforeThePutOffTimes) {
    // The table below turns wall-clock times into moments before any LaterWorld exists, so the
    // zone has to be set here as well.
    const test::ScopedTimeZone berlin("Europe/Berlin");
    const Timestamp tomorrowTen = test::local(test::kWednesday.addDays(1), 10, 0);
    const TextList ana{QStringLiteral("ana@example.com")};
    struct Case {
        const char* name;
        Loop card;
        std::vector<Meeting> meetings;
        std::vector<sending::LaterChoiceEntry> head; // what comes before the put-off times
    };
    // Waiting for a message is expected for the two replies but not for the reminder or the
    // follow-up. The meeting needs an address to match, which is why the Slack row, with none,
    // gets no meeting choice although the same meeting is on the calendar.
    const Case cases[] = {
        {"a reminder without a person gets only its put-off times", personCard("", nullptr, Loop::Kind::reminder),
         {laterMeeting("sync", tomorrowTen, tomorrowTen + 1800, ana)}, {}},
        {"a reply with a meeting ahead gets both, waiting first", personCard("Ana Lima", "ana@example.com"),
         {laterMeeting("sync", tomorrowTen, tomorrowTen + 1800, ana)},
         {{"When Ana next writes", whenTheyWrite()}, {"Before your meeting with Ana", beforeMeeting("sync")}}},
        {"the put-off time before today's meeting is not offered twice", personCard("Ana Lima", "ana@example.com"),
         {laterMeeting("today", wed(14, 0), wed(14, 30), ana)},
         {{"When Ana next writes", whenTheyWrite()}, {"Before your meeting with Ana", beforeMeeting("today")}}},
        {"a Slack reply waits for the next message but has no meeting",
         personCard("Ana Lima", nullptr, Loop::Kind::reply, Loop::Source::slack),
         {laterMeeting("sync", tomorrowTen, tomorrowTen + 1800, ana)}, {{"When Ana next writes", whenTheyWrite()}}},
        {"a card without a name keeps the titles with the name left out",
         personCard("", "ana@example.com", Loop::Kind::followUp),
         {laterMeeting("sync", tomorrowTen, tomorrowTen + 1800, ana)},
         {{"Before your meeting with ", beforeMeeting("sync")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaterWorld w;
        coreState(w.model).exactNow = wed(9, 0);
        coreState(w.model).setMeetings(c.meetings);
        const std::vector<sending::LaterChoiceEntry> choices = sending::laterChoices(w.model, c.card);

        // The expected list is the head followed by the put-off times in their own order. For a
        // meeting today snoozeOptions already has "Before your meeting with Ana", so a title that
        // is in the head is skipped; the entry that remains is the one tied to the meeting's id,
        // not the one with a fixed time.
        std::vector<sending::LaterChoiceEntry> expected = c.head;
        for (const SnoozeOption& option : sending::snoozeOptions(w.model, c.card))
            if (std::ranges::none_of(c.head, [&](const auto& e) { return e.title == option.title; }))
                expected.push_back({option.title, until(option.until)});
        ASSERT_GT(expected.size(), c.head.size()); // there are always put-off times to follow
        EXPECT_EQ(choices, expected);
    }
}

TEST(LaterChoices, ReturnDates) {
    LaterWorld w;
    const Timestamp thursday = test::local(test::kWednesday.addDays(1), 11, 0);
    coreState(w.model).setMeetings({laterMeeting("today", wed(10, 0), wed(10, 30))});
    // The id "today" is also in the week's list, but on Thursday at 11:00. A lookup that tried the
    // week first would give Thursday 10:45 instead of Wednesday 9:45.
    dayState(w.model).setWeekMeetings(
        {laterMeeting("week", thursday, thursday + 1800), laterMeeting("today", thursday, thursday + 1800)});
    struct Case {
        const char* name;
        LaterChoice choice;
        std::optional<Timestamp> back;
    };
    // The lead is 15 minutes, or 900 seconds: 10:00 gives 9:45, and Thursday 11:00 gives 10:45. No
    // date comes back for a choice without a time or for an id found in neither list.
    const Case cases[] = {
        {"a put-off time is its own date", until(wed(15, 5)), wed(15, 5)},
        {"waiting for a message has no time", whenTheyWrite(), std::nullopt},
        {"15 minutes before today's meeting, found before the week's", beforeMeeting("today"), wed(9, 45)},
        {"a meeting later in the week", beforeMeeting("week"), thursday - 900},
        {"a meeting no longer on the calendar", beforeMeeting("gone"), std::nullopt},
        {"ids compare exactly", beforeMeeting("TODAY"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sending::returnDate(w.model, c.choice), c.back);
    }
}

TEST(LaterChoices, WorkDaysOutOfRangeMeanMondayToFriday) {
    LaterWorld w;
    coreState(w.model).exactNow = test::local(QDate(2024, 6, 14), 18, 0); // a Friday
    // Neither 0 nor 8 is a weekday number, so no usable work day is left and Monday to Friday
    // applies. From Friday 14 June at 18:00 the next work morning is then Monday 17 June at 8:45.
    coreState(w.model).mutatePrefs([](Preferences& p) { p.workDays = {0, 8}; });
    const std::vector<SnoozeOption> choices = sending::snoozeOptions(w.model, test::loop(QStringLiteral("a")));
    // Stops the test here if the count is wrong, since the lines below index the second choice.
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[1].title, QStringLiteral("Monday morning"));
    EXPECT_EQ(choices[1].until, test::local(QDate(2024, 6, 17), 8, 45));
}

TEST(LaterChoices, FreeTimeToday) {
    const test::ScopedTimeZone berlin("Europe/Berlin"); // for the times of the table
    struct Case {
        const char* name;
        Timestamp now;
        std::vector<Meeting> meetings;
        std::vector<BusyBlock> blocks;
        std::optional<sending::FreeStretch> stretch;
        std::optional<Timestamp> nextFree;
    };
    // A gap counts from 45 minutes up. In the second row 10:00 to 10:44 is one minute short, so
    // the stretch is 15:30 to 16:30. In the last row the short meeting ends at 10:30 while the
    // block runs to 12:00; the busy time must keep the later end, or a gap would open at 10:30.
    const Case cases[] = {
        {"45 minutes before a meeting count", wed(10, 0), {laterMeeting("m", wed(10, 45), wed(16, 0))}, {},
         sending::FreeStretch{wed(10, 0), wed(10, 45)}, std::nullopt},
        {"44 minutes do not; the end of the day does", wed(10, 0), {laterMeeting("m", wed(10, 44), wed(15, 30))},
         {}, sending::FreeStretch{wed(15, 30), wed(16, 30)}, wed(15, 30)},
        {"before the morning time the stretch starts at it", wed(7, 0), {laterMeeting("m", wed(12, 0), wed(16, 0))},
         {}, sending::FreeStretch{wed(8, 45), wed(12, 0)}, wed(8, 45)},
        {"after wind-down there is none", wed(16, 45), {}, {}, std::nullopt, std::nullopt},
        {"a short meeting inside a long block opens no gap", wed(9, 0),
         {laterMeeting("short", wed(10, 0), wed(10, 30))}, {BusyBlock{QStringLiteral("b"), {}, wed(9, 0), wed(12, 0)}},
         sending::FreeStretch{wed(12, 0), wed(16, 30)}, wed(12, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaterWorld w;
        coreState(w.model).exactNow = c.now;
        coreState(w.model).setMeetings(c.meetings);
        dayState(w.model).setBusyBlocks(c.blocks);
        EXPECT_EQ(sending::freeStretchToday(w.model), c.stretch);
        // The next start is empty both when the stretch has already begun (first row) and when the
        // day has none left (fourth row); only the stretch itself tells the two apart.
        EXPECT_EQ(sending::nextFreeStart(w.model), c.nextFree);
    }
}

} // namespace
} // namespace brx

// The day's two memories: day numbers across midnight and the clock
// changes, the first thing from its choice to its last day and its note,
// the suggestion, and the all-clear days with their count of the week.
// New York and Berlin time on a fake clock.

#include "sending/FirstThing.h"
#include "day/AllClearDays.h"
#include "day/DaySummary.h"
#include "day/DayTexts.h"
#include "foundation/APIError.h"
#include "foundation/TextCharacters.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/FirstThing.h"
#include "model/records/Moment.h"
#include "sending/RestForTomorrow.h"
#include "state/Preferences.h"
#include "tests/support/DayWorld.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace first_thing_test {
namespace {

// Tests that loop over both zones repeat the same local dates at two different UTC offsets, so an
// expectation that holds in one zone only by luck of its offset fails in the other.
const char* const kZones[] = {"America/New_York", "Europe/Berlin"};

// 2025-06-11 is a Wednesday, far from the clock changes in both zones.
const QDate kDay(2025, 6, 11);

// The zone is not a parameter: the wall-clock time is read in the zone in force at the call. A
// ScopedTimeZone or a FirstThingWorld must therefore be alive before this is used, or the instant
// belongs to the wrong zone.
Timestamp at(QDate day, int h, int mi = 0) {
    return test::local(day, h, mi);
}

// A day with Gmail connected.
struct FirstThingWorld : test::DayWorld {
    // Now is `h:mi` on `day` in `zone`.
    FirstThingWorld(const char* zone, QDate day, int h, int mi = 0) : DayWorld(zone) {
        // The time is worked out here in the body and not handed to the base, because the base has
        // to put `zone` in force before `at` can turn the day and hour into an instant.
        start(at(day, h, mi));
    }

    // Doubles as the restart in the tests that check what is read back: it runs DayWorld::start
    // again and then connects the account on the model that call leaves behind, so the order of
    // the two lines matters.
    void start(Timestamp now) {
        DayWorld::start(now);
        sourcesState(*model).setGoogleAccounts({test::googleAccount(QStringLiteral("me@example.com"))});
    }
    // Moves the clock of the running model, forward or back, without a restart. Cards and the
    // stored choice stay as the test set them.
    void now(Timestamp t) { test::setNow(*model, t); }
    // Follows the model's clock, so the value shifts with each move of it. In the note test
    // `w.today() + 1` means 12 June before the jump to the next day and 13 June after it.
    qint64 today() const { return Calendar::current().dayNumber(coreState(*model).exactNow); }
};

// Builds on a ranked reply and turns it into a promise, so the card has a rank as well as a due
// date and tests can set the two against each other.
Loop promiseDue(const char* id, std::optional<Timestamp> due, double rank = 0.5) {
    Loop l = test::rankedReply(QString::fromLatin1(id), rank, at(kDay, 8));
    l.kind = Loop::Kind::promise;
    l.title = QStringLiteral("Send the deck");
    PromiseRef promise;
    // The promise is attached even when `due` is empty. That makes a promise without a date, which
    // is a different case from a card with no promise at all.
    promise.dueDate = due;
    l.promise = promise;
    return l;
}

// Lets a test compare a lookup with an expected id without dereferencing it first: a missing loop
// becomes an empty optional, which fails the comparison instead of crashing the test.
std::optional<QString> idOf(const std::optional<Loop>& loop) {
    return loop ? std::optional<QString>(loop->id) : std::nullopt;
}

TEST(DayNumbers, MidnightMovesTheNumberByOneAndTheClockChangesNever) {
    // The 2025 clock changes: New York 9 March and 2 November, Berlin 30
    // March and 26 October.
    struct Case {
        const char* zone;
        QDate day;
    };
    const Case cases[] = {
        {"America/New_York", QDate(2025, 3, 9)},  {"America/New_York", QDate(2025, 11, 2)},
        {"Europe/Berlin", QDate(2025, 3, 30)},    {"Europe/Berlin", QDate(2025, 10, 26)},
        {"America/New_York", QDate(2025, 6, 11)}, {"Europe/Berlin", QDate(2025, 6, 11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.day.toString(Qt::ISODate).toStdString());
        test::ScopedTimeZone zone(c.zone);
        const Calendar calendar = Calendar::current();
        // 00:30 lies before the clock change and 23:30 after it. On the autumn days these two are
        // 24 real hours apart, so a count of elapsed 24-hour blocks would move on a day here,
        // while the calendar day must stay `n`.
        const qint64 n = calendar.dayNumber(at(c.day, 0, 30));
        // Day 1 is 1 January of the year 1, hence the `+ 1` after the difference of Julian days.
        // For 30 March 2025 that is 2460765 - 1721426 + 1 = 739340.
        EXPECT_EQ(n, c.day.toJulianDay() - QDate(1, 1, 1).toJulianDay() + 1);
        EXPECT_EQ(calendar.dayNumber(at(c.day, 23, 30)), n);
        EXPECT_EQ(calendar.dayNumber(at(c.day.addDays(-1), 23, 59)), n - 1);
        EXPECT_EQ(calendar.dayNumber(at(c.day, 0, 1)), n);
        EXPECT_EQ(calendar.dayNumber(at(c.day, 23, 59)), n);
        EXPECT_EQ(calendar.dayNumber(at(c.day.addDays(1), 0, 1)), n + 1);
    }
    test::ScopedTimeZone berlin("Europe/Berlin");
    // Literal numbers pin the count itself, so a shared mistake in the formula above and in the
    // calendar could not go unnoticed. The two instants are 31 minutes apart but on either side of
    // midnight.
    EXPECT_EQ(Calendar::current().dayNumber(at(QDate(2025, 3, 30), 23, 30)), 739340);
    EXPECT_EQ(Calendar::current().dayNumber(at(QDate(2025, 3, 31), 0, 1)), 739341);
}

TEST(FirstThing, OfferedFromItsDayToThreeDaysAfterAndStoredBeforeIt) {
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        FirstThingWorld w(zone, kDay, 10);
        coreState(*w.model).setLoops({test::rankedReply(QStringLiteral("g:1"))});
        // The day is fixed once, as 11 June. The loop below only moves the clock around it,
        // starting before the choice is due and ending after it has lapsed.
        dayState(*w.model).setFirstThing(
            FirstThing{w.today(), QStringLiteral("g:1"), std::nullopt, std::nullopt});
        for (int offset = -2; offset <= 5; ++offset) {
            SCOPED_TRACE(offset);
            // Days before the choice are tried at 23:59 and the others at 00:01, so offsets -1 and
            // 0 are two minutes apart and show that the switch happens at midnight, not at some
            // hour of the morning.
            w.now(at(kDay.addDays(offset), offset < 0 ? 23 : 0, offset < 0 ? 59 : 1));
            // The two lookups never both answer. For 11 June the stored one answers up to 10 June,
            // the offered one from 11 to 14 June, and from 15 June neither does, although the
            // record is still there.
            EXPECT_EQ(day::firstThingLoop(*w.model).has_value(), offset >= 0 && offset <= 3);
            EXPECT_EQ(day::storedFirstThingLoop(*w.model).has_value(), offset < 0);
        }
    }
}

TEST(FirstThing, ASnoozedCardIsOfferedBeforeItsDayButNotOnItAndADoneOneNever) {
    FirstThingWorld w("America/New_York", kDay, 10);
    Loop card = test::rankedReply(QStringLiteral("g:1"));
    // The snooze runs until 16 June, well past the choice's day, so the card is still away on the
    // day it should come first.
    card.snoozedUntil = at(kDay.addDays(5), 9);
    coreState(*w.model).setLoops({card});
    dayState(*w.model).setFirstThing(FirstThing{w.today(), QStringLiteral("g:1"), std::nullopt, true});
    EXPECT_FALSE(day::firstThingLoop(*w.model));
    // The record says `suggested`, yet the answer is no: the flag counts only while the first
    // thing is really offered, and the snoozed card is not.
    EXPECT_FALSE(day::firstThingWasSuggested(*w.model));

    // Going back to the evening before makes the same record a choice for tomorrow. There the
    // snooze does not hide it, which separates this lookup from the one for the day itself.
    w.now(at(kDay.addDays(-1), 18));
    EXPECT_EQ(idOf(day::storedFirstThingLoop(*w.model)), QStringLiteral("g:1"));

    // Only the status changes here; the snooze, the record and the clock stay, so the card being
    // done is what removes it.
    card.status = Loop::Status::done;
    coreState(*w.model).setLoops({card});
    EXPECT_FALSE(day::storedFirstThingLoop(*w.model));
}

TEST(FirstThing, TheNoteStaysForTheSameDayIsTrimmedCutAndSurvivesARestart) {
    FirstThingWorld w("Europe/Berlin", kDay, 17);
    coreState(*w.model).setLoops(
        {test::rankedReply(QStringLiteral("g:1")), test::rankedReply(QStringLiteral("g:2"))});

    // No stored choice: the note has nowhere to go.
    day::setFirstThingNote(*w.model, QStringLiteral("Start with the numbers"));
    EXPECT_FALSE(dayState(*w.model).firstThing());

    day::setFirstThing(*w.model, QStringLiteral("g:1"), false);
    ASSERT_TRUE(dayState(*w.model).firstThing());
    // A choice made today is dated tomorrow, which is why the note test runs in the evening and
    // compares with `today() + 1`.
    EXPECT_EQ(dayState(*w.model).firstThing()->day, w.today() + 1);
    EXPECT_FALSE(dayState(*w.model).firstThing()->suggested) << "a pick of the user's is absent, never false";

    day::setFirstThingNote(*w.model, QStringLiteral("  Start with the numbers\n"));
    // A different card for the same day replaces the id and the flag but keeps the note: the note
    // belongs to the day, not to the card.
    day::setFirstThing(*w.model, QStringLiteral("g:2"), true);
    EXPECT_EQ(dayState(*w.model).firstThing()->note, QStringLiteral("Start with the numbers"));
    EXPECT_EQ(dayState(*w.model).firstThing()->suggested, true);

    // Trimming leaves nothing of this text, and an empty note is stored as no note. This is also
    // how an existing note gets cleared.
    day::setFirstThingNote(*w.model, QStringLiteral(" \n\t "));
    EXPECT_FALSE(dayState(*w.model).firstThing()->note);

    // 200 characters with a family emoji (one character of 11 UTF-16 units)
    // at the 140th place: the cut keeps it whole.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    const QString long200 = QString(139, QLatin1Char('a')) + family + QString(60, QLatin1Char('b'));
    // Checks the fixture before relying on it: 139 + 1 + 60 gives 200 only if the whole emoji
    // counts as one character. Counting UTF-16 units would give more and put the cut elsewhere.
    ASSERT_EQ(characterCount(long200), 200);
    day::setFirstThingNote(*w.model, long200);
    // 139 letters and the emoji make exactly 140 characters, so each `b` falls away and the emoji
    // stays in one piece.
    EXPECT_EQ(dayState(*w.model).firstThing()->note, QString(139, QLatin1Char('a')) + family);

    // The note and the choice come back after a restart the same evening.
    const FirstThing stored = *dayState(*w.model).firstThing();
    w.start(at(kDay, 21));
    EXPECT_EQ(dayState(*w.model).firstThing(), stored);

    // A choice for a later day starts without a note.
    w.now(at(kDay.addDays(1), 17));
    coreState(*w.model).setLoops(
        {test::rankedReply(QStringLiteral("g:1")), test::rankedReply(QStringLiteral("g:2"))});
    // The card is the same `g:2` that carried the note a day earlier. Only the day differs, now 13
    // June, so it is the change of day that drops the note.
    day::setFirstThing(*w.model, QStringLiteral("g:2"), false);
    EXPECT_EQ(dayState(*w.model).firstThing()->day, w.today() + 1);
    EXPECT_FALSE(dayState(*w.model).firstThing()->note);
}

TEST(FirstThing, TheSuggestionIsThePromiseDueSoonestByTheEndOfTomorrow) {
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        FirstThingWorld w(zone, kDay, 17);
        const Timestamp tomorrowNoon = at(kDay.addDays(1), 12);
        // The ranks run against the right answer on purpose: the undated promise has the highest,
        // 0.95, and the one due too late has 0.9. Picking by rank instead of due date would fail
        // here.
        coreState(*w.model).setLoops({
            promiseDue("p:later", at(kDay.addDays(2), 9), 0.9),
            promiseDue("p:a", tomorrowNoon, 0.8),
            promiseDue("p:b", tomorrowNoon, 0.7),
            promiseDue("p:none", std::nullopt, 0.95),
        });
        // Equal due dates: the earlier card of the cards left for tomorrow.
        std::optional<QString> firstOfTwo;
        // The expected winner is read from the order of this list instead of being written down,
        // so the test fixes the tie rule without fixing how the list itself is sorted.
        for (const Loop& card : sending::cardsForTomorrow(*w.model))
            if (!firstOfTwo && (card.id == QStringLiteral("p:a") || card.id == QStringLiteral("p:b")))
                firstOfTwo = card.id;
        // Without this check an empty list would leave both sides of the next comparison empty,
        // and the test would pass while proving nothing.
        ASSERT_TRUE(firstOfTwo);
        EXPECT_EQ(idOf(day::suggestedFirstThing(*w.model)), firstOfTwo);

        // An overdue promise comes first; one due after tomorrow never does.
        coreState(*w.model).setLoops({promiseDue("p:later", at(kDay.addDays(2), 0, 30)),
                                      promiseDue("p:overdue", at(kDay.addDays(-3), 9))});
        EXPECT_EQ(idOf(day::suggestedFirstThing(*w.model)), QStringLiteral("p:overdue"));
        // With now on 11 June, tomorrow ends at the midnight that starts 13 June. This promise is
        // due at 00:30 on the 13th, half an hour too late, and no other card is left to suggest.
        coreState(*w.model).setLoops({promiseDue("p:later", at(kDay.addDays(2), 0, 30))});
        EXPECT_FALSE(day::suggestedFirstThing(*w.model));

        // A waiting choice blocks any suggestion; once its day comes a
        // suggestion is made again.
        coreState(*w.model).setLoops(
            {promiseDue("p:overdue", at(kDay.addDays(-3), 9)), test::rankedReply(QStringLiteral("g:1"))});
        dayState(*w.model).setFirstThing(
            FirstThing{w.today() + 1, QStringLiteral("g:1"), std::nullopt, std::nullopt});
        EXPECT_FALSE(day::suggestedFirstThing(*w.model));
        // The stored pick wins even over an overdue promise, which would otherwise be the
        // suggestion.
        EXPECT_EQ(idOf(day::tomorrowsFirstThing(*w.model)), QStringLiteral("g:1"));
        // The choice's day has now arrived, so it no longer counts as waiting, and the overdue
        // promise can be suggested for the day after.
        w.now(at(kDay.addDays(1), 17));
        EXPECT_EQ(idOf(day::suggestedFirstThing(*w.model)), QStringLiteral("p:overdue"));
    }
}

TEST(FirstThing, TomorrowsFirstThingWaitsForTheEndOfTheWorkDay) {
    FirstThingWorld w("America/New_York", kDay, 16, 29);
    // Nothing is stored in this test, so whatever is offered is the suggestion: a promise due
    // tomorrow at 10:00. The rows differ only in whether the work day counts as over.
    coreState(*w.model).setLoops({promiseDue("p:1", at(kDay.addDays(1), 10))});
    struct Case {
        const char* name;
        QTime time;
        // Three states: empty leaves the decision to the clock, true ends the day early even at
        // 11:00, and false keeps it open even at 17:00, past the usual end.
        std::optional<bool> override;
        bool offered;
    };
    const Case cases[] = {
        {"a minute before wind-down", QTime(16, 29), std::nullopt, false},
        {"a minute after", QTime(16, 31), std::nullopt, true},
        {"ended early", QTime(11, 0), true, true},
        {"kept going", QTime(17, 0), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock moves first because the override takes its date from it; set the other way
        // round, it could carry another moment's date.
        w.now(at(kDay, c.time.hour(), c.time.minute()));
        // Setting the override dates it today.
        dayState(*w.model).setShutdownOverride(c.override);
        ASSERT_EQ(list::shutdownOverrideForToday(*w.model), c.override);
        EXPECT_EQ(idOf(day::tomorrowsFirstThing(*w.model)),
                  c.offered ? std::optional<QString>(QStringLiteral("p:1")) : std::nullopt);
    }
}

TEST(FirstThing, TheEveningStatusLineNamesTomorrowsFirstThing) {
    FirstThingWorld w("Europe/Berlin", kDay, 19, 30); // three hours after wind-down
    Loop promise = promiseDue("p:1", at(kDay.addDays(1), 10));
    // Only the first name reaches the status line, so "Ann Lee" is expected as "Ann" and "Bo Chan"
    // as "Bo".
    promise.counterpart = QStringLiteral("Ann Lee");
    Loop reply = test::rankedReply(QStringLiteral("g:1"), 0.1);
    reply.counterpart = QStringLiteral("Bo Chan");
    coreState(*w.model).setLoops({promise, reply});
    // Nothing stored: the suggestion.
    EXPECT_EQ(day::statusLine(*w.model), QStringLiteral("2 left for tomorrow \u00B7 first up: Ann"));
    // The user's own pick for tomorrow wins.
    dayState(*w.model).setFirstThing(
        FirstThing{w.today() + 1, QStringLiteral("g:1"), std::nullopt, std::nullopt});
    // The count stays at 2: the pick is one of the cards already left for tomorrow, not an
    // addition to them. The reply's low rank does not matter once the user has chosen it.
    EXPECT_EQ(day::statusLine(*w.model), QStringLiteral("2 left for tomorrow \u00B7 first up: Bo"));
}

TEST(FirstThing, ThePickingListTakesSnoozedCardsBackByTomorrowAndLeavesAgentTurnsAndSamples) {
    FirstThingWorld w("Europe/Berlin", kDay, 17);
    Loop backTomorrow = test::rankedReply(QStringLiteral("g:back"), 0.1);
    // Cards left for tomorrow come back at 05:00 at the latest.
    backTomorrow.snoozedUntil = at(kDay.addDays(1), 5, 0);
    Loop backLater = test::rankedReply(QStringLiteral("g:later"), 0.1);
    // One minute past the limit of 05:00, so this card is still away when tomorrow's cards return
    // and must not be on the list.
    backLater.snoozedUntil = at(kDay.addDays(1), 5, 1);
    Loop agent = test::loop(QStringLiteral("cc:1"), Loop::Kind::approval, Loop::Source::claudeCode);
    Loop handoff = test::loop(QStringLiteral("cc:2"), Loop::Kind::handoff, Loop::Source::claudeCode);
    Loop sample = test::rankedReply(QStringLiteral("demo:1"));
    sample.isDemo = true;
    coreState(*w.model).setLoops(
        {test::rankedReply(QStringLiteral("g:1")), backTomorrow, backLater, agent, handoff, sample});
    std::vector<QString> ids = test::ids(day::tomorrowLoops(*w.model));
    // Exactly one, not at least one: the list joins the needs-you cards with the snoozed ones, and
    // a card must not appear twice.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), QStringLiteral("g:back")), 1);
    for (const char* gone : {"g:later", "cc:1", "demo:1"})
        EXPECT_EQ(std::count(ids.begin(), ids.end(), QString::fromLatin1(gone)), 0) << gone;
    EXPECT_EQ(ids.back(), QStringLiteral("g:back")) << "snoozed cards follow the needs-you list";
}

TEST(AllClearDays, RecordedOnceADayAtMostSixtyAndNeverInDemoMode) {
    FirstThingWorld w("America/New_York", kDay, 17);
    std::vector<qint64> sixty;
    // Fills the record to its limit with the sixty days from `today - 60` to yesterday, so the
    // next day recorded has to push one out.
    for (qint64 d = w.today() - 60; d < w.today(); ++d)
        sixty.push_back(d);
    dayState(*w.model).setBrenvixDays(sixty);

    w.now(at(kDay, 16, 29));
    day::recordAllClearDay(*w.model);
    EXPECT_EQ(dayState(*w.model).brenvixDays(), sixty) << "the day has not ended";

    w.now(at(kDay, 16, 30));
    // Makes sure the day really is all clear before recording, since the 16:29 case shows that the
    // call does nothing otherwise. The pair of times also puts the end of the day at 16:30 itself,
    // not after it.
    ASSERT_TRUE(day::isBrenvixNow(*w.model));
    day::recordAllClearDay(*w.model);
    // The oldest day, `today - 60`, goes and today is added at the end, so the record still holds
    // sixty days in rising order.
    std::vector<qint64> expected(sixty.begin() + 1, sixty.end());
    expected.push_back(w.today());
    EXPECT_EQ(dayState(*w.model).brenvixDays(), expected);
    // A second call on the same day changes nothing: today is neither added twice nor does it push
    // out another old day.
    day::recordAllClearDay(*w.model);
    EXPECT_EQ(dayState(*w.model).brenvixDays(), expected);
    w.start(at(kDay, 18));
    EXPECT_EQ(dayState(*w.model).brenvixDays(), expected) << "read back at start";

    // Demo mode: all clear without a source, but nothing is recorded.
    dayState(*w.model).setBrenvixDays({});
    // The clock is still at 18:00 and the next check finds the day all clear, so demo mode alone
    // explains why the record stays empty.
    sourcesState(*w.model).setGoogleAccounts({});
    coreState(*w.model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    EXPECT_TRUE(day::isBrenvixNow(*w.model));
    day::recordAllClearDay(*w.model);
    EXPECT_TRUE(dayState(*w.model).brenvixDays().empty());
}

TEST(AllClearDays, TheStreakCountsTheLastFiveWorkDays) {
    // 2025-06-08 is a Sunday, 2025-06-11 a Wednesday.
    const QDate sunday(2025, 6, 8);
    struct Case {
        const char* name;
        QDate today;
        // Weekdays are numbered from 1 for Sunday to 7 for Saturday, so 2 to 6 is Monday to
        // Friday. Values outside that range, such as 0 and 9, are ignored, and a list with no
        // valid value falls back to Monday to Friday.
        std::vector<qint64> workDays;
        // Offsets that are not among the last five work days must not count. From Sunday 8 June
        // those are offsets 2 to 6, so of 0, 1, 2, 3, 6 and 9 only 2, 3 and 6 count, giving 3.
        std::vector<int> clearOffsets; // days before today that ended all clear
        int streak;
    };
    const Case cases[] = {
        {"Sunday counts Monday to Friday past", sunday, {2, 3, 4, 5, 6}, {0, 1, 2, 3, 6, 9}, 3},
        {"Wednesday reaches back to Thursday", kDay, {2, 3, 4, 5, 6}, {0, 1, 2, 5, 6, 7}, 5},
        {"a gap does not stop the count", kDay, {2, 3, 4, 5, 6}, {0, 2, 6}, 3},
        {"the sixth work day back is out", kDay, {2, 3, 4, 5, 6}, {7}, 0},
        {"no valid work days: Monday to Friday", kDay, {0, 9}, {0, 1, 2, 5, 6, 7}, 5},
        {"weekends only", sunday, {1, 7}, {0, 1, 7, 8, 14, 15}, 5},
    };
    for (const char* zone : kZones)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(zone) + ": " + c.name);
            FirstThingWorld w(zone, c.today, 10);
            coreState(*w.model).mutatePrefs([&](Preferences& p) { p.workDays = c.workDays; });
            std::vector<qint64> days;
            // The offsets rise, so the days go in newest first, the reverse of how they are
            // recorded. The count has to come out right whatever the order.
            for (int offset : c.clearOffsets)
                days.push_back(w.today() - offset);
            dayState(*w.model).setBrenvixDays(days);
            EXPECT_EQ(day::brenvixStreak(*w.model), c.streak);
        }
}

TEST(AllClearDays, CameInTodayCountsTodaysArrivalsUpToNow) {
    FirstThingWorld w("Europe/Berlin", kDay, 12);
    const auto arrived = [](const char* id, Timestamp when) {
        Loop l = test::rankedReply(QString::fromLatin1(id));
        l.receivedAt = when;
        return l;
    };
    // A card closed since it came in still came in today, so it counts. Together with the 00:01
    // card it makes the expected 2.
    Loop done = arrived("g:done", at(kDay, 9));
    done.status = Loop::Status::done;
    Loop sample = arrived("demo:1", at(kDay, 9));
    sample.isDemo = true;
    Loop agent = test::loop(QStringLiteral("cc:1"), Loop::Kind::approval, Loop::Source::claudeCode);
    agent.receivedAt = at(kDay, 9);
    // The edges sit one minute outside: 23:59 yesterday is before the day and 12:01 is after now,
    // which is noon. Neither counts.
    coreState(*w.model).setLoops({arrived("g:yesterday", at(kDay.addDays(-1), 23, 59)),
                                  arrived("g:midnight", at(kDay, 0, 1)), arrived("g:later", at(kDay, 12, 1)),
                                  done, sample, agent});
    EXPECT_EQ(day::cameInToday(*w.model), 2);
    coreState(*w.model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    // In demo mode the sample counts as well, which takes the number from 2 to 3.
    EXPECT_EQ(day::cameInToday(*w.model), 3);
}

} // namespace
} // namespace first_thing_test
} // namespace brx

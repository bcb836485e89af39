// Closing the day: when the sheet is offered by itself (once a day, also
// across a restart), what a close would do, the close itself and its one
// Undo. Los Angeles and Berlin time on a fake clock.

#include "day/DayClosed.h"
#include "day/UndoLast.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "google/FollowUps.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/Toast.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/FirstThing.h"
#include "platform/UserDefaults.h"
#include "state/Preferences.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"
#include "tests/support/Undone.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;

// 2025-03-03 is a Monday; 2025-03-07 a Friday. Far from the clock changes
// in both zones (the US changes on the 9th, Europe on the 30th).
Timestamp closeAt(int d, int h, int mi = 0) {
    // Read in the time zone in force at the moment of the call, so a zone scope has to stand
    // before any of these times is built.
    return test::local(QDate(2025, 3, d), h, mi);
}

// The default for received is worked out anew at each call, so it too follows the zone then in
// force. Title and counterpart are the same on every card, so tests tell cards apart by id.
Loop dayCloseCard(const char* id, LoopKind kind = LoopKind::reply, LoopSource source = LoopSource::gmail,
                  Timestamp received = closeAt(3, 9)) {
    Loop l = test::loop(q(id), kind, source);
    l.title = q("Budget for the spring offsite");
    l.counterpart = q("Ana Lima");
    l.counterpartEmail = q("ana@lima.example");
    l.receivedAt = received;
    return l;
}

// Members are built in the order they are declared, not the order of the initializer list. The
// zone must stand before acting, because closeAt in its initializer reads local time, and model
// comes last because it refers into acting.
struct DayCloseWorld {
    // Now is `h:mi` on March `d` in `zone`.
    DayCloseWorld(int d, int h, int mi, const char* zone = "America/Los_Angeles")
        : zoneScope(zone), acting(closeAt(d, h, mi)) {}
    // Lines such as "Standup at 9:30 AM" are compared word for word, so the clock format must not
    // come from the machine running the test.
    test::ScopedLocale locale;
    test::ScopedTimeZone zoneScope;
    test::ActingModel acting;
    AppModel& model = *acting.model;
};

// The directory is declared first because the path of the defaults file comes from it. It is also
// destroyed last, after the UserDefaults that works on a file inside it.
struct DefaultsFile {
    QTemporaryDir home;
    UserDefaults defaults{home.filePath(QStringLiteral("defaults.json"))};
};

// A model on the defaults file, as a fresh start of the app sees it.
ModelHolder dayCloseModel(test::ModelWorld& world, DefaultsFile& file, Timestamp now) {
    // The environment keeps a plain pointer to the defaults, so the DefaultsFile has to outlive
    // the model. The tests declare the file before any model for that reason. Two models made on
    // one file share what is stored there and nothing held in memory.
    AppModelEnv env = world.env();
    env.defaults = &file.defaults;
    auto model = makeModel(env);
    coreState(*model).exactNow = now;
    // One open reply gives the close something to move, without which the sheet is not offered.
    coreState(*model).setLoops({dayCloseCard("g:1")});
    return model;
}

// Each case starts from an empty defaults file and a new model, so an offer stored by one case
// cannot hold back the next. Both what is shown and what is stored are checked, since the stored
// day is what later offers go by.
TEST(DayCloseOffer, OnceAfterWindDownOnAWorkDayWithSomethingToMove) {
    struct Case {
        const char* name;
        Timestamp now;
        std::vector<qint64> workDays;
        bool somethingOpen;
        bool offered;
    };
    for (const char* zone : {"America/Los_Angeles", "Europe/Berlin"}) {
        const test::ScopedTimeZone scope(zone);
        const std::vector<qint64> standard{2, 3, 4, 5, 6};
        // Wind-down is 16:30 and the offer stands for three hours, start included and end
        // excluded: 16:30 and 19:29 offer, 19:30 does not. Work days are numbered with Monday as 2
        // and Friday as 6, so 0 and 8 name no day and the Monday to Friday week takes their place.
        // March 5 is a Wednesday, the 7th a Friday and the 8th a Saturday.
        const Case cases[] = {
            {"a minute before wind-down", closeAt(5, 16, 29), standard, true, false},
            {"at wind-down", closeAt(5, 16, 30), standard, true, true},
            {"2 h 59 min after", closeAt(5, 19, 29), standard, true, true},
            {"3 h after", closeAt(5, 19, 30), standard, true, false},
            {"Friday 17:00", closeAt(7, 17, 0), standard, true, true},
            {"Saturday", closeAt(8, 17, 0), standard, true, false},
            {"work days out of range read as Monday to Friday", closeAt(5, 17, 0), {0, 8}, true, true},
            {"Saturday with out-of-range work days", closeAt(8, 17, 0), {0, 8}, true, false},
            {"nothing to move or nudge", closeAt(5, 17, 0), standard, false, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(zone) + ": " + c.name);
            test::ModelWorld world;
            DefaultsFile file;
            ModelHolder model = dayCloseModel(world, file, c.now);
            coreState(*model).mutatePrefs([&](Preferences& p) { p.workDays = c.workDays; });
            // The model comes with one card already, so the empty case has to take it out again.
            if (!c.somethingOpen) coreState(*model).setLoops({});
            day::offerDoneForToday(*model);
            EXPECT_EQ(dayState(*model).doneForTodayShown(), c.offered);
            // Reads 0 when no day was ever stored, so an offer that was not made must also leave
            // no trace in the file.
            const qint64 stored =
                file.defaults.integerValue(QString::fromUtf16(day::kDoneForTodayOfferedDayKey)).value_or(0);
            EXPECT_EQ(stored, c.offered ? Calendar::current().dayNumber(c.now) : 0);
        }
    }
}

// Walks one day through every way the sheet could come back, then on to the next day. The steps
// build on each other: all of them use the same defaults file, in which the first offer at 16:30
// stores the day.
TEST(DayCloseOffer, ComesBackNeitherLaterThatDayNorAfterARestartButTheNextDay) {
    const test::ScopedTimeZone scope("America/Los_Angeles");
    test::ModelWorld world;
    DefaultsFile file;
    ModelHolder model = dayCloseModel(world, file, closeAt(4, 16, 30));
    day::offerDoneForToday(*model);
    ASSERT_TRUE(dayState(*model).doneForTodayShown());

    // Putting off hides the sheet but leaves the stored day, and that day stops the offer a minute
    // later.
    day::putOffDoneForToday(*model); // "Not yet"
    coreState(*model).exactNow = closeAt(4, 16, 31);
    day::offerDoneForToday(*model);
    EXPECT_FALSE(dayState(*model).doneForTodayShown()) << "after Not yet";

    dayState(*model).setDoneForTodayShown(true); // opened by hand
    day::closeDay(*model);
    // Undo takes away the record of the close, so that record cannot be what blocks the next
    // offer. Only the day stored at 16:30 is left to do it.
    sending::undoLast(*model);
    coreState(*model).exactNow = closeAt(4, 16, 40);
    day::offerDoneForToday(*model);
    EXPECT_FALSE(dayState(*model).doneForTodayShown()) << "after undoing a close";

    // A new model on the same file knows nothing of the earlier sheet or close. Whatever holds the
    // offer back here has to come from the file.
    ModelHolder restarted = dayCloseModel(world, file, closeAt(4, 17, 0));
    day::offerDoneForToday(*restarted);
    EXPECT_FALSE(dayState(*restarted).doneForTodayShown()) << "after a restart";

    // The file still holds the number of March 4, which no longer matches the current day, so the
    // sheet is offered again.
    ModelHolder nextDay = dayCloseModel(world, file, closeAt(5, 16, 45));
    day::offerDoneForToday(*nextDay);
    EXPECT_TRUE(dayState(*nextDay).doneForTodayShown()) << "the next day";
}

// Here the defaults file holds no offered day, so the first refusal comes from the record of the
// close alone. 17:00 on a Tuesday with an open card would otherwise bring the sheet.
TEST(DayCloseOffer, ADayClosedTodayIsNotOfferedButYesterdaysCloseDoesNotBlock) {
    const test::ScopedTimeZone scope("Europe/Berlin");
    test::ModelWorld world;
    DefaultsFile file;
    ModelHolder model = dayCloseModel(world, file, closeAt(4, 17, 0));
    const Toast toast = Toast::plain(q("Done for today"), closeAt(4, 16, 50));
    // The times are, in order, when the day was closed, the morning the moved cards return and
    // when the app asks again.
    dayState(*model).setDayClosed(DayClosed{closeAt(4, 16, 50), closeAt(5, 5), closeAt(5, 8, 45), toast});
    day::offerDoneForToday(*model);
    EXPECT_FALSE(dayState(*model).doneForTodayShown());

    // The record of March 4 stays in place. It must be compared by day, not merely by being there,
    // or one close would stop every later offer.
    coreState(*model).exactNow = closeAt(5, 17, 0);
    day::offerDoneForToday(*model);
    EXPECT_TRUE(dayState(*model).doneForTodayShown());
}

// Moved cards and nudges follow different calendars. Moves come back the next calendar day at
// 5:00, even a Saturday, while nudges and the next question wait for a work morning at 8:45, which
// after a Friday is Monday the 10th.
TEST(DayClosePlan, FridayEveningMovesToSaturdayFiveAndNudgesOnMonday) {
    for (const char* zone : {"America/Los_Angeles", "Europe/Berlin"}) {
        SCOPED_TRACE(zone);
        DayCloseWorld w(7, 17, 0, zone);
        coreState(w.model).setLoops({
            dayCloseCard("reply"),
            dayCloseCard("fu-thursday", LoopKind::followUp, LoopSource::gmail, closeAt(6, 11)),
            dayCloseCard("fu-slack-last-week", LoopKind::followUp, LoopSource::slack, closeAt(2, 9)),
            dayCloseCard("fu-github", LoopKind::followUp, LoopSource::github, closeAt(6, 11)),
            dayCloseCard("fu-added", LoopKind::followUp, LoopSource::added, closeAt(6, 11)),
        });

        const day::DayClosePlan plan = day::dayClosePlan(w.model);

        // The follow-ups from GitHub and the one the user added land in neither list: they are not
        // moved, and no nudge is drafted for them.
        EXPECT_EQ(test::ids(plan.moves), std::vector<QString>{q("reply")});
        EXPECT_EQ(plan.morning, closeAt(8, 5));
        EXPECT_EQ(plan.asksAt, closeAt(10, 8, 45));
        ASSERT_EQ(plan.nudges.size(), 2u);
        // Earliest received first, as the follow-ups are listed.
        EXPECT_EQ(plan.nudges[0].loop.id, q("fu-slack-last-week"));
        // Two days after Sunday the 2nd is already past, so the count starts from now, Friday
        // 17:00. The next work morning after that is Monday.
        EXPECT_EQ(plan.nudges[0].at, closeAt(10, 8, 45));
        EXPECT_EQ(plan.nudges[1].loop.id, q("fu-thursday"));
        // Thursday 11:00 plus two days is Saturday 11:00, and the next work morning is again
        // Monday.
        EXPECT_EQ(plan.nudges[1].at, closeAt(10, 8, 45));
        EXPECT_EQ(plan.summary(), q("Moves 1 to tomorrow and drafts 2 nudges."));
    }
}

// The base is two days after the mail came in, or now if that is later. The nudge falls on the
// first work morning at 8:45 after the base.
TEST(DayClosePlan, ANudgeComesTheWorkMorningAfterTwoDays) {
    const test::ScopedTimeZone scope("America/Los_Angeles");
    struct Case {
        const char* name;
        Timestamp received, now;
        std::vector<qint64> workDays;
        Timestamp nudge;
    };
    // Received Tuesday 8:00 gives a base of Thursday 8:00, so Thursday 8:45 still counts. Received
    // two hours later, the base has passed that time and the nudge slips to Friday. Mail from last
    // week has its two days behind it, so the base is now, Tuesday 18:00, and the nudge comes
    // Wednesday. With Mondays as the only work day, the Thursday base waits until the 10th.
    const Case cases[] = {
        // Base Thursday 10:00: Thursday's 8:45 is before it.
        {"received Tuesday 10:00", closeAt(4, 10), closeAt(4, 18), {2, 3, 4, 5, 6}, closeAt(7, 8, 45)},
        {"received Tuesday 8:00", closeAt(4, 8), closeAt(4, 18), {2, 3, 4, 5, 6}, closeAt(6, 8, 45)},
        {"received last week",
         test::local(QDate(2025, 2, 25), 9, 0),
         closeAt(4, 18),
         {2, 3, 4, 5, 6},
         closeAt(5, 8, 45)},
        {"only Mondays", closeAt(4, 10), closeAt(4, 18), {2}, closeAt(10, 8, 45)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ActingModel acting(c.now);
        coreState(*acting.model).mutatePrefs([&](Preferences& p) { p.workDays = c.workDays; });
        coreState(*acting.model)
            .setLoops({dayCloseCard("fu", LoopKind::followUp, LoopSource::gmail, c.received)});
        const day::DayClosePlan plan = day::dayClosePlan(*acting.model);
        ASSERT_EQ(plan.nudges.size(), 1u);
        EXPECT_EQ(plan.nudges[0].at, c.nudge);
    }

    test::ActingModel acting(closeAt(4, 18));
    // Hour 25 does not exist, so no work morning can be found and both times fall back to a plain
    // day later. The nudge counts from its base, Thursday 10:00, and becomes Friday 10:00; the
    // next question counts from now, Tuesday 18:00, and becomes Wednesday 18:00.
    coreState(*acting.model).mutatePrefs([](Preferences& p) { p.morningHour = 25; });
    coreState(*acting.model)
        .setLoops({dayCloseCard("fu", LoopKind::followUp, LoopSource::gmail, closeAt(4, 10))});
    const day::DayClosePlan plan = day::dayClosePlan(*acting.model);
    ASSERT_EQ(plan.nudges.size(), 1u);
    EXPECT_EQ(plan.nudges[0].at, closeAt(7, 10)) << "no morning forms: a day after the base";
    EXPECT_EQ(plan.asksAt, closeAt(5, 18)) << "no morning forms: a day after now";
}

TEST(DayClosePlan, TomorrowStartsWithTheFirstThingElseTheEarliestMeeting) {
    DayCloseWorld w(4, 18, 0);
    coreState(w.model).setLoops({dayCloseCard("g:1"), dayCloseCard("g:2")});
    // Given out of order on purpose. The earliest of tomorrow's meetings wins, the first in the
    // list when two start together, and today's 19:00 meeting must not count although it comes
    // before all of them.
    coreState(w.model).setMeetings({
        test::halfHourMeeting(q("Design review"), closeAt(5, 11)),
        test::halfHourMeeting(q("Standup"), closeAt(5, 9, 30)),
        test::halfHourMeeting(q("Standup twin"), closeAt(5, 9, 30)),
        test::halfHourMeeting(q("Earlier but today"), closeAt(4, 19)),
    });
    EXPECT_EQ(day::dayClosePlan(w.model).tomorrow, q("Standup at 9:30\u202FAM"));

    // The first thing carries the day number of tomorrow, March 5. It goes before any meeting, and
    // the line is then the card's title without a time.
    dayState(w.model).setFirstThing(
        FirstThing{Calendar::current().dayNumber(closeAt(5, 9)), q("g:2"), std::nullopt, true});
    EXPECT_EQ(day::dayClosePlan(w.model).tomorrow, q("Budget for the spring offsite"));

    // With neither a first thing nor a meeting there is no line at all, not an empty text.
    dayState(w.model).setFirstThing(std::nullopt);
    coreState(w.model).setMeetings({});
    EXPECT_EQ(day::dayClosePlan(w.model).tomorrow, std::nullopt);
}

TEST(DayClosePlan, HeadlineAndSummary) {
    struct Case {
        int closed, moves, nudges;
        const char* headline;
        const char* summary;
    };
    const Case cases[] = {
        {0, 0, 0, "Nothing closed today", "Nothing to move or nudge."},
        {4, 3, 0, "Closed 4 today", "Moves 3 to tomorrow."},
        {1, 0, 1, "Closed 1 today", "Drafts 1 nudge."},
        {12, 0, 2, "Closed 12 today", "Drafts 2 nudges."},
        {2, 3, 1, "Closed 2 today", "Moves 3 to tomorrow and drafts 1 nudge."},
    };
    for (const Case& c : cases) {
        // Filled by hand without a model, because both texts depend only on the count of closed
        // cards and the sizes of the two lists. A part with a size of zero drops out of the
        // summary, and "and" appears only when both are there.
        day::DayClosePlan plan;
        plan.closed = c.closed;
        plan.moves.resize(size_t(c.moves));
        for (int i = 0; i < c.nudges; ++i)
            plan.nudges.push_back({Loop{}, Timestamp{}});
        EXPECT_EQ(plan.headline(), q(c.headline));
        EXPECT_EQ(plan.summary(), q(c.summary));
    }
}

// One close with a card for each branch: a plain reply, a promise due tomorrow, a follow-up with a
// blank draft, one with a written draft and a sample. The single Undo at the end must bring back
// the cards, the history, the first thing and the record of the close.
TEST(DayClose, MovesAndDraftsEverythingUnderOneUndo) {
    DayCloseWorld w(4, 17, 30);
    coreState(w.model).mutatePrefs([](Preferences& p) { p.firstName = q("Sam"); });
    Loop blank = dayCloseCard("fu-blank", LoopKind::followUp, LoopSource::gmail, closeAt(3, 9));
    // Spaces and line breaks alone count as no draft, so this text is replaced by a drafted nudge.
    blank.draft = q("  \n ");
    blank.setAsideForThem = closeAt(4, 9);
    Loop written = dayCloseCard("fu-written", LoopKind::followUp, LoopSource::slack, closeAt(3, 10));
    // Words the user already has in the draft must survive the close unchanged.
    written.draft = q("Any news on the budget?");
    Loop demo = dayCloseCard("fu-demo", LoopKind::followUp, LoopSource::gmail, closeAt(3, 11));
    demo.isDemo = true;
    Loop promise = dayCloseCard("p:1", LoopKind::promise);
    promise.promise = PromiseRef{};
    promise.promise->dueDate = closeAt(5, 12);
    coreState(w.model).setLoops({dayCloseCard("g:1"), promise, blank, written, demo});
    coreState(w.model).setFocusedLoopID(q("g:1"));
    // A first thing left over from Monday. The close overwrites it, so the toast has to carry the
    // old value for Undo to restore.
    const FirstThing earlier{Calendar::current().dayNumber(closeAt(3, 9)), q("old"), std::nullopt,
                             std::nullopt};
    dayState(w.model).setFirstThing(earlier);
    dayState(w.model).setDoneForTodayShown(true);
    // Both the cards and the plan are read before the close, since afterwards the cards are
    // snoozed and a new plan would come out different.
    const std::vector<Loop> before = test::cardsAsStored(w.model);
    const day::DayClosePlan plan = day::dayClosePlan(w.model);

    day::closeDay(w.model);

    for (const char* id : {"g:1", "p:1"})
        EXPECT_EQ(findLoop(w.model, q(id))->snoozedUntil, closeAt(5, 5)) << id;
    // Received Monday 9:00, so the base is Wednesday 9:00. That is past Wednesday's 8:45, which
    // makes it Thursday.
    EXPECT_EQ(findLoop(w.model, q("fu-blank"))->snoozedUntil, closeAt(6, 8, 45));
    EXPECT_FALSE(findLoop(w.model, q("fu-blank"))->setAsideForThem.has_value());
    EXPECT_EQ(*findLoop(w.model, q("fu-blank"))->draft,
              FollowUps::bumpDraft(q("Ana Lima"), q("ana@lima.example"), q("Sam")));
    EXPECT_EQ(findLoop(w.model, q("fu-written"))->draft, q("Any news on the budget?"));
    EXPECT_EQ(*findLoop(w.model, q("fu-demo"))->draft,
              FollowUps::bumpDraft(q("Ana Lima"), q("ana@lima.example"), q("Sam")));
    // The focused card has just been moved to tomorrow, so the focus must not stay on it.
    EXPECT_FALSE(coreState(w.model).focusedLoopID().has_value());
    EXPECT_FALSE(dayState(w.model).doneForTodayShown());

    const Toast& toast = *coreState(w.model).toast();
    EXPECT_EQ(toast.text, q("Done for today"));
    EXPECT_EQ(toast.at, closeAt(4, 17, 30));
    // The group entry for the moves, then one per nudge but the sample's.
    const std::vector<Activity>& log = listState(w.model).activity();
    // Four entries would mean the sample was logged: it gets its draft like the others but leaves
    // no history.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].title, q("Everything left for tomorrow"));
    EXPECT_EQ(log[0].until, closeAt(5, 5));
    EXPECT_EQ(log[1].until, closeAt(6, 8, 45));
    // The toast lists the id of each entry the close wrote, which ties the whole history of this
    // close to its one Undo.
    EXPECT_EQ(toast.logged, (TextList{log[0].id, log[1].id, log[2].id}));
    EXPECT_EQ(toast.firstThingBefore, Toast::FirstThingBefore(earlier));
    // The promise due tomorrow becomes the first thing, ahead of g:1, which stands before it in
    // the list.
    EXPECT_EQ(dayState(w.model).firstThing()->loopID, q("p:1"));
    // The record takes its times from the same rules as the plan shown beforehand, so what the
    // sheet announced is what the close does.
    EXPECT_EQ(dayState(w.model).dayClosed(),
              (DayClosed{closeAt(4, 17, 30), plan.morning, plan.asksAt, toast}));

    // Runs the Undo and compares the cards with the copy taken before the close.
    EXPECT_TRUE(test::undoPutsBack(w.model, before));
    EXPECT_TRUE(listState(w.model).activity().empty());
    EXPECT_EQ(dayState(w.model).firstThing(), earlier);
    EXPECT_FALSE(dayState(w.model).dayClosed().has_value());
}

// An empty list must not make the close a no-op. The record and the toast are still needed, with
// the next question on Wednesday at 8:45, but an entry saying that nothing moved would only
// clutter the history.
TEST(DayClose, NothingToMoveStillRecordsTheCloseButNoHistory) {
    DayCloseWorld w(4, 17, 30, "Europe/Berlin");
    day::closeDay(w.model);
    ASSERT_TRUE(dayState(w.model).dayClosed().has_value());
    EXPECT_EQ(dayState(w.model).dayClosed()->back, closeAt(5, 8, 45));
    EXPECT_EQ(coreState(w.model).toast()->text, q("Done for today"));
    EXPECT_TRUE(listState(w.model).activity().empty());
}

} // namespace
} // namespace brx

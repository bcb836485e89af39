/*
 * Checks how a pool of cards is split into to-dos, maybes and what was done today. The tests place
 * cards around one fixed moment in Berlin, run a pick function and compare the ids it returns,
 * which covers both who is listed and in which order. To-dos and maybes are worked out from the
 * pool, the time and the calendar alone. The done list also needs a model, so only its test builds
 * one.
 */
#include "todo/TodoSelection.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"

#include <gtest/gtest.h>
#include <vector>

namespace brx {
namespace {

using list::pickDoneToday;
using list::pickMaybes;
using list::pickTodos;
using test::ids;
using test::inZone;

// The order of these three matters: objects at namespace scope in one file are initialized from
// top to bottom, and both the calendar and kNow read the zone.
const QTimeZone kBerlin("Europe/Berlin");
const Calendar kCalendar{kBerlin};
// Wednesday 12 June 2024, 10:00 in Berlin.
const Timestamp kNow = inZone(kBerlin, 2024, 6, 12, 10, 0);

// Positive seconds lie in the past.
Timestamp ago(double seconds) { return Timestamp{kNow.seconds - seconds}; }

Loop card(const QString& id, Loop::Kind kind = Loop::Kind::reply, Loop::Source source = Loop::Source::gmail) {
    Loop l = test::loop(id, kind, source);
    // An hour old and without a score, a plain reply counts as a to-do. The cases below start from
    // that and change what they test.
    l.receivedAt = ago(3600);
    return l;
}

// Replaces the whole promise, so a field set in it earlier would be lost.
Loop withPromiseDue(Loop l, Timestamp due) {
    PromiseRef p;
    p.dueDate = due;
    l.promise = std::move(p);
    return l;
}

// Where a card is expected. There is no value for both lists, so a card picked twice fails one of
// the two checks.
enum class Listed { todo, maybe, neither };

TEST(TodoSelection, EachCardIsAToDoAMaybeOrNeither) {
    const Timestamp tomorrow8 = inZone(kBerlin, 2024, 6, 13, 8, 0);
    auto received = [](Loop l, double secondsAgo) {
        l.receivedAt = ago(secondsAgo);
        return l;
    };
    auto scored = [](Loop l, double score) {
        // A score overrides the age: at 1.0 a card of 900000 seconds, more than ten days, is still
        // a to-do. In the cases 0.45 makes a maybe, while 0.25 and a NaN leave the card out.
        l.todo = score;
        return l;
    };
    auto snoozed = [](Loop l, Timestamp until) {
        // A snooze that ends later today does not hide the card; one that ends tomorrow does.
        l.snoozedUntil = until;
        return l;
    };
    // Meeting prep is listed further ahead than other promises. Due tomorrow at 11:00, 25 hours
    // away, it is a to-do; at 14:00, 28 hours away, it is not yet. An ordinary promise due
    // tomorrow at 08:00 is left out, though it comes sooner.
    Loop prep = card(QStringLiteral("prep:standup"), Loop::Kind::promise, Loop::Source::calendar);
    Loop teamInbox = card(QStringLiteral("team"));
    teamInbox.gmail = GmailRef{};
    // Mail to a shared inbox stays out of both lists, however recent it is.
    teamInbox.gmail->teamInbox = QStringLiteral("support@example.com");
    Loop reminderNotCome = card(QStringLiteral("reminder"), Loop::Kind::reminder);
    reminderNotCome.reminder = ReminderRef{};
    Loop reminderCame = reminderNotCome;
    // A reminder counts once it has come. The copy differs from the one above in this field alone,
    // which turns neither into a to-do.
    reminderCame.reminder->cameAt = ago(60);

    const struct {
        const char* name;
        // The age limits belong to the later stage. 255600 seconds (71 hours) is still a to-do,
        // exactly 259200 (3 days) is a maybe, and exactly 604800 (7 days) is neither.
        Loop loop;
        Listed listed;
    } cases[] = {
        {"2 days 23 hours quiet", received(card(QStringLiteral("a")), 259200 - 3600), Listed::todo},
        {"exactly 3 days quiet", received(card(QStringLiteral("a")), 259200), Listed::maybe},
        {"exactly 7 days quiet", received(card(QStringLiteral("a")), 604800), Listed::neither},
        {"made a to-do, old", scored(received(card(QStringLiteral("a")), 900000), 1.0), Listed::todo},
        {"added by the user, old", received(card(QStringLiteral("a"), Loop::Kind::reply, Loop::Source::added), 900000),
         Listed::todo},
        {"snoozed until 17:00 today", snoozed(card(QStringLiteral("a")), inZone(kBerlin, 2024, 6, 12, 17, 0)),
         Listed::todo},
        {"snoozed until tomorrow 08:00", snoozed(card(QStringLiteral("a")), tomorrow8), Listed::neither},
        {"promise due tomorrow morning", withPromiseDue(card(QStringLiteral("p"), Loop::Kind::promise), tomorrow8),
         Listed::neither},
        {"promise due tonight", withPromiseDue(card(QStringLiteral("p"), Loop::Kind::promise),
                                               inZone(kBerlin, 2024, 6, 12, 22, 0)),
         Listed::todo},
        {"meeting prep due tomorrow 11:00", withPromiseDue(prep, inZone(kBerlin, 2024, 6, 13, 11, 0)), Listed::todo},
        {"meeting prep due tomorrow 14:00", withPromiseDue(prep, inZone(kBerlin, 2024, 6, 13, 14, 0)),
         Listed::neither},
        {"scored 0.45 an hour ago", scored(card(QStringLiteral("a")), 0.45), Listed::maybe},
        {"scored 0.25 an hour ago", scored(card(QStringLiteral("a")), 0.25), Listed::neither},
        {"scored 0.25, four days quiet", scored(received(card(QStringLiteral("a")), 4 * 86400), 0.25),
         Listed::neither},
        {"not a number as score", scored(card(QStringLiteral("a")), std::nan("")), Listed::neither},
        {"a question, scored 0.9", scored(card(QStringLiteral("q"), Loop::Kind::question), 0.9), Listed::neither},
        {"an approval", card(QStringLiteral("q"), Loop::Kind::approval), Listed::neither},
        {"a follow-up", card(QStringLiteral("f"), Loop::Kind::followUp), Listed::neither},
        {"team inbox mail", teamInbox, Listed::neither},
        {"health notice", card(QStringLiteral("health:gmail")), Listed::neither},
        {"other calendar card", card(QStringLiteral("c"), Loop::Kind::reply, Loop::Source::calendar),
         Listed::neither},
        {"agent ask", card(QStringLiteral("g"), Loop::Kind::question, Loop::Source::claudeCode), Listed::neither},
        {"agent hand-off", card(QStringLiteral("g"), Loop::Kind::handoff, Loop::Source::codex), Listed::todo},
        {"reminder not come", reminderNotCome, Listed::neither},
        {"reminder come", reminderCame, Listed::todo},
    };
    for (const auto& c : cases) {
        // Each card goes in alone, so a size of 1 means it was picked, and neither the limit on
        // maybes nor another card of the same task can push it out.
        const std::vector<Loop> pool{c.loop};
        const bool isTodo = pickTodos(pool, kNow, kCalendar).size() == 1;
        const bool isMaybe = pickMaybes(pool, kNow, kCalendar).size() == 1;
        EXPECT_EQ(isTodo, c.listed == Listed::todo) << c.name;
        EXPECT_EQ(isMaybe, c.listed == Listed::maybe) << c.name;
    }
}

TEST(TodoSelection, UrgentFirstAndOneRowPerTask) {
    Loop plain = card(QStringLiteral("plain"));
    Loop asked = card(QStringLiteral("asked"));
    asked.askedBy = inZone(kBerlin, 2024, 6, 12, 18, 0);
    Loop twice = card(QStringLiteral("twice"));
    twice.timesAsked = 2;
    Loop lead = card(QStringLiteral("lead"));
    Loop follower = card(QStringLiteral("follower"));
    // Names the lead as the same task, so this card gets no row while the lead is a to-do.
    follower.sameAs = QStringLiteral("lead");
    Loop self = card(QStringLiteral("self"));
    // A card that names itself must not be hidden as its own follower.
    self.sameAs = QStringLiteral("self");
    // The card with a date today goes first, then the one asked for twice, though it is fifth in
    // the pool. The other three have nothing urgent and keep the pool's order.
    EXPECT_EQ(ids(pickTodos({plain, asked, lead, follower, twice, self}, kNow, kCalendar)),
              (std::vector<QString>{QStringLiteral("asked"), QStringLiteral("twice"), QStringLiteral("plain"),
                                    QStringLiteral("lead"), QStringLiteral("self")}));
    // With the lead not a to-do, the other card of the task stands by itself.
    lead.todo = 0.2;
    // A score of 0.2 takes the lead off the list. If the follower were still hidden behind it, the
    // task would vanish altogether.
    EXPECT_EQ(ids(pickTodos({lead, follower}, kNow, kCalendar)), (std::vector<QString>{QStringLiteral("follower")}));
}

TEST(TodoSelection, MaybesTakeTheFiveBestFreshBeforeTheStale) {
    std::vector<Loop> pool;
    int n = 0;
    // Six scores for five places. The ids follow the position, so 0.49 is m1 and 0.3 is m5, the
    // one left out; the two equal scores, m2 and m3, keep the pool's order.
    for (double score : {0.31, 0.49, 0.4, 0.4, 0.35, 0.3}) {
        Loop l = card(QStringLiteral("m%1").arg(n++));
        l.todo = score;
        pool.push_back(l);
    }
    Loop stale = card(QStringLiteral("stale"));
    // Four days quiet makes this a maybe by age, without a score.
    stale.receivedAt = ago(4 * 86400);
    // Put in front to show that its position does not help: five fresh cards fill the list before
    // it gets a place.
    pool.insert(pool.begin(), stale);
    EXPECT_EQ(ids(pickMaybes(pool, kNow, kCalendar)),
              (std::vector<QString>{QStringLiteral("m1"), QStringLiteral("m2"), QStringLiteral("m3"),
                                    QStringLiteral("m4"), QStringLiteral("m0")}));
    // With fewer fresh ones the stale card follows them.
    pool.resize(3);
    // The pool now holds stale, m0 with 0.31 and m1 with 0.49, so the fresh two come first, by
    // score.
    EXPECT_EQ(ids(pickMaybes(pool, kNow, kCalendar)),
              (std::vector<QString>{QStringLiteral("m1"), QStringLiteral("m0"), QStringLiteral("stale")}));
}

TEST(TodoSelection, DoneTodayIsTodaysClosedToDosNewestFirst) {
    // The model is made from this world's environment, so the world is declared first and
    // destroyed last.
    test::ModelWorld world;
    OwnedModel modelOwned(world.env());
    AppModel& model = *modelOwned;
    auto closed = [](Loop l, Timestamp at) {
        l.status = Loop::Status::done;
        l.closedAt = at;
        l.resolution = QStringLiteral("Sent");
        return l;
    };
    const Loop morning = closed(card(QStringLiteral("morning")), inZone(kBerlin, 2024, 6, 12, 8, 0));
    const Loop nine = closed(card(QStringLiteral("nine")), inZone(kBerlin, 2024, 6, 12, 9, 0));
    // Closed only ten hours before now, but on the day before, so it does not count as today.
    const Loop yesterday = closed(card(QStringLiteral("yesterday")), inZone(kBerlin, 2024, 6, 11, 23, 59));
    // This card and the next three close at kNow, later than nine, so any of them let in by
    // mistake would head the list.
    const Loop followUp = closed(card(QStringLiteral("followUp"), Loop::Kind::followUp), kNow);
    Loop sample = closed(card(QStringLiteral("sample")), kNow);
    sample.isDemo = true;
    Loop sameTask = closed(card(QStringLiteral("sameTask")), kNow);
    // A closed card of a task that is already listed adds no second row.
    sameTask.sameAs = QStringLiteral("nine");
    Loop prepStarted = closed(card(QStringLiteral("prep:x"), Loop::Kind::promise, Loop::Source::calendar), kNow);
    // Prep that closes with this resolution does not count as done.
    prepStarted.resolution = QStringLiteral("The meeting started");
    const std::vector<Loop> loops{morning, yesterday, nine, followUp, sample, sameTask, prepStarted,
                                  card(QStringLiteral("open"))};
    // The flag chooses between real and demo cards and never mixes them: false leaves out the
    // sample, true returns nothing else.
    EXPECT_EQ(ids(pickDoneToday(model, loops, false, kNow, kCalendar)),
              (std::vector<QString>{QStringLiteral("nine"), QStringLiteral("morning")}));
    EXPECT_EQ(ids(pickDoneToday(model, loops, true, kNow, kCalendar)), (std::vector<QString>{QStringLiteral("sample")}));
}

} // namespace
} // namespace brx

// Today's free stretches and the cards planned into them, the day's end,
// moving what did not fit to tomorrow, and the words about a stretch; in
// Los Angeles and in Berlin.

#include "day/FreeTimePlan.h"

#include "day/DaySummary.h"
#include "day/DaySummaryText.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/PromiseLens.h"
#include "state/Preferences.h"
#include "tests/day/PlanDay.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"
#include "tests/support/Undone.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::free_time_plan_test {
namespace {

using test::PlanDay;
using test::q;

// Checks how today's cards are planned into free time, what is left over and how that is put off,
// and the sentences made from a list of cards. A stretch offers half its length, at most 3600 s,
// and cards are tried in list order with those due today or overdue first. A card that does not
// fit is passed over and may still go into a later stretch. Most tests run once in each of two
// zones on a PlanDay, which takes its free stretches from freeOnly or from the clock, and the
// wind-down is at 16:30.
QDateTime planLocal(Timestamp t) { return PlanDay::planLocal(t); }

// With the defaults this is a plain Gmail reply costing 120 s. The helpers below start from it and
// change the kind, the source or the parts that affect cost.
Loop card(const char* id, LoopKind kind = LoopKind::reply, LoopSource source = LoopSource::gmail) {
    Loop l = test::loop(q(id), kind, source);
    l.counterpart = q("Ann Lee");
    return l;
}
// A GitHub review: 600 s.
Loop review(const char* id) {
    return card(id, LoopKind::review, LoopSource::github);
}
// A reply whose effort is 2.0: 480 s.
Loop hardReply(const char* id) {
    Loop l = card(id);
    // The judgment has to be given a value before its effort can be set through the arrow.
    l.judgment = Judgment{};
    l.judgment->effort = 2.0;
    return l;
}
// The first doneSteps steps get a completion time and the rest get none, so handoff("h", 8, 0) has
// eight open steps and handoff("h", 0, 2) has none. The time itself, Timestamp{1}, just has to be
// present. Open steps are what make a handoff cost planning time.
Loop handoff(const char* id, int openSteps, int doneSteps) {
    Loop l = card(id, LoopKind::handoff, LoopSource::claudeCode);
    l.steps = HandoffStepList{};
    for (int i = 0; i < openSteps + doneSteps; ++i)
        l.steps->push_back(HandoffStep{
            q("step"), {}, i < doneSteps ? std::optional<Timestamp>(Timestamp{1}) : std::nullopt});
    return l;
}
// The moment decides whether the reminder can be planned: one tied to a meeting is left out, while
// one for when they write is planned like other cards.
Loop reminder(const char* id, ReminderRef::Moment moment) {
    Loop l = card(id, LoopKind::reminder);
    l.reminder = ReminderRef{moment, {}, {}, {}, {}};
    return l;
}

// The parameter is the zone name. One zone lies behind UTC and one ahead of it, so a mix-up of
// local and UTC days or hours is likely to fail in at least one of them.
class FreeTimePlan : public testing::TestWithParam<const char*> {};
INSTANTIATE_TEST_SUITE_P(Zones, FreeTimePlan, testing::Values("America/Los_Angeles", "Europe/Berlin"));

// The cards are passed straight to freeTimePlan here, so the model's own list plays no part. Each
// wanted string gives a stretch's end time and then the ids planned into it, in order.
TEST_P(FreeTimePlan, BudgetAndQueue) {
    // The zone must be set before the table, since its times are worked out before any PlanDay
    // exists.
    const test::ScopedTimeZone zone(GetParam());
    using S = std::vector<std::pair<Timestamp, Timestamp>>;
    const auto at = &PlanDay::at;
    // The promise is created without a due date; the loop further down adds it to the copy used by
    // the case.
    Loop dueToday = card("due", LoopKind::promise);
    dueToday.promise = PromiseRef{};
    const auto promise = [](const char* id) { return card(id, LoopKind::promise); };
    std::vector<Loop> tenPromises, thirteenPromises;
    // p0 to p9 go into the first list and p10 to p12 into the second. Putting the ten in front
    // then gives p0 to p12 in order, one more than the twelve promises of 300 s that fill an hour.
    for (int i = 0; i < 13; ++i) {
        const std::string id = "p" + std::to_string(i);
        (i < 10 ? tenPromises : thirteenPromises).push_back(promise(id.c_str()));
    }
    thirteenPromises.insert(thirteenPromises.begin(), tenPromises.begin(), tenPromises.end());
    struct Case {
        const char* name;
        S free;
        std::vector<Loop> cards;
        std::vector<std::string> want;
    };
    // For 90 minutes, half is 2700 s, which is nine promises of 300 s. In the "too big" case the
    // budget is 1350 s: p and rev take 900, rep would make 1380 and is passed over, and q at 30 s
    // still fits. In the due-today case 300 + 600 leaves no room for b. The handoff with eight
    // open steps exceeds 1350 s but fits the full hour that a three-hour stretch offers.
    const Case cases[] = {
        {"90 minutes: half of it, 2700 s",
         {{at(10, 0), at(11, 30)}},
         tenPromises,
         {"11:30: p0 p1 p2 p3 p4 p5 p6 p7 p8"}},
        {"two hours: the full hour",
         {{at(10, 0), at(12, 0)}},
         thirteenPromises,
         {"12:00: p0 p1 p2 p3 p4 p5 p6 p7 p8 p9 p10 p11"}},
        {"six hours: still an hour",
         {{at(10, 0), at(16, 0)}},
         thirteenPromises,
         {"16:00: p0 p1 p2 p3 p4 p5 p6 p7 p8 p9 p10 p11"}},
        {"50 minutes: review, reply and question all fit (1110 of 1500)",
         {{at(10, 0), at(10, 50)}},
         {review("rev"), hardReply("rep"), card("q", LoopKind::question)},
         {"10:50: rev rep q"}},
        {"a card too big is passed over, a smaller one later still taken",
         {{at(10, 0), at(10, 45)}},
         {promise("p"), review("rev"), hardReply("rep"), card("q", LoopKind::question)},
         {"10:45: p rev q"}},
        {"due today late in the list comes first",
         {{at(10, 0), at(10, 45)}},
         {review("a"), review("b"), dueToday},
         {"10:45: due a"}},
        {"passed over in the first stretch, taken by the second",
         {{at(10, 0), at(10, 45)}, {at(11, 0), at(11, 50)}},
         {review("a"), review("b"), hardReply("c")},
         {"10:45: a b", "11:50: c"}},
        {"a stretch that takes nothing has no entry",
         {{at(10, 0), at(10, 45)}, {at(11, 0), at(14, 0)}},
         {handoff("h", 8, 0)},
         {"14:00: h"}},
        {"a handoff with every step done costs nothing",
         {{at(10, 0), at(10, 45)}},
         {review("a"), review("b"), review("c"), handoff("h", 0, 2)},
         {"10:45: a b h"}},
        {"a coding agent's turn and a reminder for a meeting are not planned",
         {{at(10, 0), at(12, 0)}},
         {card("agent", LoopKind::question, LoopSource::claudeCode),
          reminder("meet", ReminderRef::Moment::meeting), reminder("write", ReminderRef::Moment::theyWrite),
          card("bare", LoopKind::reminder)},
         {"12:00: write bare"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanDay d(GetParam());
        // The table is const, so the cards are copied before the due date is added. 17:00 is later
        // than the wind-down but still today, which is what moves the card to the front.
        std::vector<Loop> cards = c.cards;
        for (Loop& l : cards)
            if (l.id == q("due")) l.promise->dueDate = at(17, 0);
        d.freeOnly(c.free);
        EXPECT_EQ(d.planWords(day::freeTimePlan(d.model, cards)), c.want);
    }
}

// The handoff is too big for the first stretch, so the answer must be the second one with its own
// start and end, not the nearest free time.
TEST_P(FreeTimePlan, NextPlannedStretchSkipsOneWithNothing) {
    PlanDay d(GetParam());
    d.freeOnly({{d.at(10, 0), d.at(10, 45)}, {d.at(11, 0), d.at(14, 0)}});
    coreState(d.model).setLoops({handoff("h", 8, 0)});
    const std::optional<day::PlannedStretch> next = day::nextPlannedStretch(d.model);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->start, d.at(11, 0));
    EXPECT_EQ(next->end, d.at(14, 0));
    EXPECT_EQ(test::ids(next->cards), std::vector<QString>{q("h")});
}

// No meetings are set, so a stretch can run from now to the wind-down and what varies is whether
// there is one at all. 40 minutes before 16:30 is too short, although stretches of 45 minutes are
// used elsewhere. Before 9:00 the stretch starts at 9:00.
TEST_P(FreeTimePlan, StretchesOfADayWithNothingOn) {
    struct Case {
        const char* name;
        int h, mi;
        std::optional<bool> closedToday;
        bool google, calendarRead, demo;
        std::vector<std::pair<int, int>> want; // start, end as hhmm
    };
    // An unread calendar gives no stretches, as free time cannot be known yet. Demo mode lifts
    // that, and so does having no Google account, since there is then no calendar to wait for.
    // Keeping the day open at 17:00 does not create free time after the wind-down.
    const Case cases[] = {
        {"at 10:00", 10, 0, {}, true, true, false, {{1000, 1630}}},
        {"at 8:00 from the morning", 8, 0, {}, true, true, false, {{900, 1630}}},
        {"at 15:50: 40 minutes is too short", 15, 50, {}, true, true, false, {}},
        {"the user closed the day", 10, 0, true, true, true, false, {}},
        {"kept going past the wind-down", 17, 0, false, true, true, false, {}},
        {"kept going before it", 10, 0, false, true, true, false, {{1000, 1630}}},
        {"the calendar not read yet", 10, 0, {}, true, false, false, {}},
        {"the calendar not read, in demo mode", 10, 0, {}, true, false, true, {{1000, 1630}}},
        {"no Google account", 10, 0, {}, false, false, false, {{1000, 1630}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanDay d(GetParam());
        test::setNow(d.model, d.at(c.h, c.mi));
        dayState(d.model).setShutdownOverride(c.closedToday);
        // The override is stored with the day it was made for, so both are set to this same day.
        // Noon keeps the day number clear of midnight.
        dayState(d.model).setShutdownOverrideDay(Calendar::current().dayNumber(d.at(12, 0)));
        if (!c.google) sourcesState(d.model).setGoogleAccounts({});
        dayState(d.model).setCalendarRead(c.calendarRead);
        coreState(d.model).mutatePrefs([&](Preferences& p) { p.demoMode = c.demo; });
        std::vector<std::pair<int, int>> got;
        // Turns a local time into one number, so 16:30 becomes 1630 and a failed case prints
        // readably.
        const auto hhmm = [](Timestamp t) {
            const QTime time = planLocal(t).time();
            return time.hour() * 100 + time.minute();
        };
        for (const DayTimeline::Free& f : day::freeStretches(d.model))
            got.emplace_back(hhmm(f.start), hhmm(f.end));
        EXPECT_EQ(got, c.want);
    }
}

// Nearly over starts exactly two hours before the 16:30 wind-down: 14:29 is not yet, 14:30 is.
// Closing the day makes it true even at 10:00.
TEST_P(FreeTimePlan, DayNearlyOver) {
    PlanDay d(GetParam());
    const struct {
        int h, mi;
        std::optional<bool> closed;
        bool want;
    } cases[] = {{14, 29, {}, false},
                 {14, 30, {}, true},
                 {17, 0, {}, true},
                 {10, 0, true, true},
                 {10, 0, false, false}};
    for (const auto& c : cases) {
        test::setNow(d.model, d.at(c.h, c.mi));
        // One day serves all the cases, so the override is written on each pass, also when it is
        // empty, to clear what the case before left.
        dayState(d.model).setShutdownOverride(c.closed);
        dayState(d.model).setShutdownOverrideDay(Calendar::current().dayNumber(d.at(12, 0)));
        EXPECT_EQ(day::dayNearlyOver(d.model), c.want) << c.h << ":" << c.mi;
    }
}

// Follows the leftovers through the whole move: what is unplanned, which of it may wait, the move
// itself, the toast and the undo.
TEST_P(FreeTimePlan, WhatFitsAndWhatIsLeftOver) {
    PlanDay d(GetParam());
    // One 45-minute stretch (1350 s) takes two overdue replies (480 s each);
    // the third overdue one and the reviews (600 s) do not fit.
    d.freeOnly({{d.at(10, 0), d.at(10, 45)}});
    const auto overdue = [&](const char* id) {
        Loop l = hardReply(id);
        // Asked at 9:00 yesterday, the reply is overdue today. That puts it first in the planning
        // and also keeps it from being moved.
        l.askedBy = d.at(9, 0) - 86400;
        return l;
    };
    coreState(d.model).setLoops(
        {overdue("o1"), overdue("o2"), overdue("o3"), review("b"), review("c"), review("editing")});
    // The card being edited still counts as unplanned, but the move must leave it alone while the
    // user is working on it.
    coreState(d.model).setEditingLoopID(q("editing"));
    EXPECT_EQ(test::ids(day::unplannedToday(d.model)),
              (std::vector<QString>{q("o3"), q("b"), q("c"), q("editing")}));
    // Not the card due now, nor the one being edited.
    EXPECT_EQ(test::ids(day::leftoversForTomorrow(d.model)), (std::vector<QString>{q("b"), q("c")}));
    EXPECT_FALSE(day::everythingFitsToday(d.model));

    // The move puts them off until tomorrow morning under one toast that
    // undoes it all.
    const std::vector<Loop> before = test::cardsAsStored(d.model);
    day::moveLeftoversToTomorrow(d.model);
    ASSERT_TRUE(coreState(d.model).toast());
    EXPECT_EQ(coreState(d.model).toast()->text, q("2 things moved to tomorrow's plan"));
    // The day is advanced on the calendar and then given 5:00, rather than by adding 86400 s, so
    // the result is 5:00 local time in either zone.
    const Timestamp tomorrowFive = test::local(test::kWednesday.addDays(1), 5, 0);
    EXPECT_EQ(findLoop(d.model, q("b"))->snoozedUntil, tomorrowFive);
    EXPECT_EQ(findLoop(d.model, q("c"))->snoozedUntil, tomorrowFive);
    EXPECT_FALSE(findLoop(d.model, q("editing"))->snoozedUntil);
    EXPECT_TRUE(test::undoPutsBack(d.model, before));
}

// A yes needs every card on the list to be planned, so one card that can never be planned makes it
// no, however much time is free.
TEST_P(FreeTimePlan, EverythingFits) {
    PlanDay d(GetParam());
    d.freeOnly({{d.at(10, 0), d.at(12, 0)}});
    coreState(d.model).setLoops({review("a")});
    EXPECT_TRUE(day::everythingFitsToday(d.model));
    // A coding agent's turn on the list is never planned.
    coreState(d.model).setLoops({review("a"), card("agent", LoopKind::question, LoopSource::codex)});
    EXPECT_FALSE(day::everythingFitsToday(d.model));
    // An empty list fits, after the wind-down too.
    coreState(d.model).setLoops({});
    // At 18:00 no free time is left, but with no cards there is nothing that fails to fit.
    test::setNow(d.model, d.at(18, 0));
    EXPECT_TRUE(day::everythingFitsToday(d.model));
    // Not while the first inbox read runs.
    sourcesState(d.model).setReadingFirstInbox(true);
    // The list is still empty here, yet during the first read that does not mean there is nothing
    // to do.
    EXPECT_FALSE(day::everythingFitsToday(d.model));
}

// The three texts are made from one list of cards and must agree on the names and minutes, while
// each has its own wording. The locale is fixed because the lists of names and the plurals depend
// on the language.
TEST(FreeStretchTexts, NamesMinutesAndCounts) {
    test::ScopedLocale english;
    const auto named = [](const char* id, const char* who, LoopKind kind = LoopKind::reply) {
        Loop l = card(id, kind);
        l.counterpart = q(who);
        return l;
    };
    // The fifth card repeats Ann Lee, so five replies give four different names: Ann, Bo and 2
    // more. Five times 120 s is the 10 minutes in the text.
    const Loop ann = named("1", "Ann Lee"), bo = named("2", "Bo Berg"), cy = named("3", "Cy Day"),
               dee = named("4", "Dee Fox"), again = named("5", "Ann Lee");
    const Loop agent = [] {
        Loop l = handoff("h", 1, 0);
        l.counterpart = q("Claude Code");
        return l;
    }();
    // The counterpart of a recap here is a meeting's title, which must not be listed as if it were
    // a person.
    const Loop recap = named("r", "Weekly sync", LoopKind::recap);
    // With no name to show, the texts fall back to counting the cards, as in "2 min for 1 thing".
    const Loop nameless = named("n", "");
    struct Case {
        const char* name;
        std::vector<Loop> cards;
        const char* line;
        const char* clear;
        const char* sentence;
    };
    // Four names are cut to two and a count, while three are all listed, so no text ends in "and 1
    // more". The sentence names the kind when the cards share it, as in "5 replies", and says "2
    // things" for a handoff with a recap.
    const Case cases[] = {
        {"four names: two and the rest counted",
         {ann, bo, cy, dee, again},
         "10 min for Ann, Bo, and 2 more",
         "Clear Ann, Bo, and 2 more here \u00B7 10 min",
         "5 replies for Ann, Bo, and 2 more, about 10 min."},
        {"three names, all listed",
         {ann, bo, cy},
         "6 min for Ann, Bo, and Cy",
         "Clear Ann, Bo, and Cy here \u00B7 6 min",
         "3 replies for Ann, Bo, and Cy, about 6 min."},
        {"a handoff's counterpart as it is; a recap names no one",
         {agent, recap},
         "5 min for Claude Code",
         "Clear Claude Code here \u00B7 5 min",
         "2 things for Claude Code, about 5 min."},
        {"no display name",
         {nameless},
         "2 min for 1 thing",
         "Clear 1 thing here \u00B7 2 min",
         "1 reply, about 2 min."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(freeStretchLine(c.cards), q(c.line));
        EXPECT_EQ(clearHereLine(c.cards), q(c.clear));
        EXPECT_EQ(stretchSentence(c.cards), q(c.sentence));
    }
}

} // namespace
} // namespace brx::free_time_plan_test

// Leaving the rest for tomorrow: when the cards come back, which cards go,
// the toast, tomorrow's first thing and the undo. Berlin time, for its
// clock changes.

#include "sending/RestForTomorrow.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/Toast.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/FirstThing.h"
#include "state/Preferences.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"
#include "tests/support/Undone.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;

const QTimeZone kBerlin("Europe/Berlin");

// All moments are in 2024, and the minutes may be left out for a full hour.
Timestamp berlin(int mo, int d, int h, int mi = 0) { return test::inZone(kBerlin, 2024, mo, d, h, mi); }

// The cards come back at the first moment after now that shows the morning time, or 05:00 if the
// morning time is later than that.
TEST(TomorrowMorning, TheMorningTimeButNoLaterThanFive) {
    // The expected moments name Berlin themselves, but the code under test works in the local
    // zone, so that has to be Berlin too.
    const test::ScopedTimeZone zone("Europe/Berlin");
    struct Case {
        const char* name;
        int morningHour, morningMinute;
        Timestamp now;
        std::optional<Timestamp> back;
    };
    // A plan at 09:00 is capped to 05:00. At 18:00 that means the next day, but at 02:30 the same
    // day's 05:00 is still ahead. At exactly 04:15 the answer is a day later, so the result must
    // lie after now, not at it. In the clock-change rows 01:00 UTC is 03:00 in Berlin and 00:30
    // UTC is 02:30 summer time.
    const Case cases[] = {
        {"evening, plan at nine", 9, 0, berlin(6, 12, 18), berlin(6, 13, 5)},
        {"small hours, plan at nine", 9, 0, berlin(6, 12, 2, 30), berlin(6, 12, 5)},
        {"plan at 04:15", 4, 15, berlin(6, 12, 18), berlin(6, 13, 4, 15)},
        {"exactly at the time", 4, 15, berlin(6, 12, 4, 15), berlin(6, 13, 4, 15)},
        // 02:30 does not exist on 31 March: the clocks jump to 03:00.
        {"skipped by the clocks", 2, 30, berlin(3, 30, 20), test::utc(2024, 3, 31, 1, 0)},
        // 02:30 happens twice on 27 October: the first, in summer time.
        {"repeated by the clocks", 2, 30, berlin(10, 26, 20), test::utc(2024, 10, 27, 0, 30)},
        {"a morning that is no time", -1, 0, berlin(6, 12, 18), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ActingModel acting(c.now);
        // An hour of -1 is stored like any other, and tomorrowMorning has to answer it with no
        // time at all.
        coreState(*acting.model).mutatePrefs([&](Preferences& p) {
            p.morningHour = c.morningHour;
            p.morningMinute = c.morningMinute;
        });
        EXPECT_EQ(sending::tomorrowMorning(*acting.model), c.back);
    }
}

// The order of the members matters: the zone is set first, so the model is already built in Berlin
// time, and it is put back last. The clock stands at 18:00 on 12 June, which makes 05:00 on 13
// June the return time.
struct TomorrowWorld {
    test::ScopedTimeZone zone{"Europe/Berlin"};
    test::ActingModel acting{berlin(6, 12, 18)};
    AppModel& model = *acting.model;

    static Loop card(const char* id, LoopKind kind = LoopKind::reply, LoopSource source = LoopSource::gmail,
                     std::optional<Timestamp> snoozedUntil = std::nullopt) {
        Loop l = test::loop(q(id), kind, source);
        l.counterpart = q("Ana Lima");
        l.snoozedUntil = snoozedUntil;
        return l;
    }
    // The due time sits in the promise reference, which has to exist before it can be written.
    static Loop promiseDue(const char* id, Timestamp due) {
        Loop l = card(id, LoopKind::promise);
        l.promise = PromiseRef{};
        l.promise->dueDate = due;
        return l;
    }
};

TEST(LeaveForTomorrow, PutsOffTodaysCardsUnderOneToastAndUndoesThemAll) {
    TomorrowWorld w;
    // This card is already put off, but only until 20:00 tonight, which is before the return time,
    // so it is moved along with the others. Being set aside for someone ends with that, while the
    // mark for having written meanwhile stays.
    Loop aside = TomorrowWorld::card("later");
    aside.snoozedUntil = berlin(6, 12, 20);
    aside.setAsideForThem = berlin(6, 12, 9);
    aside.wroteWhileAside = berlin(6, 12, 10);
    // Three of these eight go: g:1, handoff and later. The agent's question and the card being
    // edited stay as they are, and next-week keeps its later date. The follow-up and the Linear
    // card keep their 20:00 tonight; for the Linear card just the count of 3 in the toast shows
    // it.
    coreState(w.model).setLoops({
        TomorrowWorld::card("g:1"),
        TomorrowWorld::card("agent", LoopKind::question, LoopSource::claudeCode),
        TomorrowWorld::card("handoff", LoopKind::handoff, LoopSource::claudeCode),
        TomorrowWorld::card("editing"),
        aside,
        TomorrowWorld::card("next-week", LoopKind::reply, LoopSource::gmail, berlin(6, 19, 9)),
        TomorrowWorld::card("fu-later", LoopKind::followUp, LoopSource::gmail, berlin(6, 12, 20)),
        TomorrowWorld::card("linear-later", LoopKind::reply, LoopSource::linear, berlin(6, 12, 20)),
    });
    coreState(w.model).setEditingLoopID(q("editing"));
    coreState(w.model).setFocusedLoopID(q("g:1"));
    // Taken before the call, as the state that the undo at the end has to reproduce.
    const std::vector<Loop> before = test::cardsAsStored(w.model);

    sending::leaveForTomorrow(w.model);

    const Timestamp back = berlin(6, 13, 5);
    for (const char* id : {"g:1", "handoff", "later"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(findLoop(w.model, q(id))->snoozedUntil, back);
        EXPECT_FALSE(findLoop(w.model, q(id))->setAsideForThem.has_value());
    }
    EXPECT_TRUE(findLoop(w.model, q("later"))->wroteWhileAside.has_value());
    for (const char* id : {"agent", "editing"})
        EXPECT_FALSE(findLoop(w.model, q(id))->snoozedUntil.has_value()) << id;
    EXPECT_EQ(findLoop(w.model, q("next-week"))->snoozedUntil, berlin(6, 19, 9));
    EXPECT_EQ(findLoop(w.model, q("fu-later"))->snoozedUntil, berlin(6, 12, 20));
    // The focused card g:1 was put off, so the focus must not stay on it.
    EXPECT_FALSE(coreState(w.model).focusedLoopID().has_value());
    const Toast& toast = *coreState(w.model).toast();
    EXPECT_EQ(toast.text, q("3 things back with tomorrow's plan"));
    // No promise is among the cards, so no first thing was suggested and the toast has none to
    // restore.
    EXPECT_FALSE(toast.firstThingBefore.has_value());
    ASSERT_EQ(listState(w.model).activity().size(), 1u);
    const Activity& entry = listState(w.model).activity().front();
    EXPECT_EQ(entry.title, q("Everything left for tomorrow"));
    EXPECT_EQ(entry.until, back);
    // The toast remembers the id of the log entry, which ties the entry to this action; after the
    // undo the log is empty again.
    EXPECT_EQ(toast.logged, TextList{entry.id});

    EXPECT_TRUE(test::undoPutsBack(w.model, before));
    EXPECT_TRUE(listState(w.model).activity().empty());
}

TEST(LeaveForTomorrow, OneThingOrNothing) {
    TomorrowWorld w;
    coreState(w.model).setLoops({TomorrowWorld::card("g:1")});
    sending::leaveForTomorrow(w.model);
    EXPECT_EQ(coreState(w.model).toast()->text, q("1 thing back with tomorrow's plan"));

    // The old toast is cleared first, so that a toast after the second call could only come from
    // that call.
    coreState(w.model).setToast(std::nullopt);
    sending::leaveForTomorrow(w.model); // the card is put off already
    EXPECT_FALSE(coreState(w.model).toast().has_value());
}

TEST(LeaveForTomorrow, SuggestsThePromiseDueSoonestAsTomorrowsFirstThing) {
    TomorrowWorld w;
    // This choice is for 12 June, today, so it does not count as one for tomorrow and may be
    // replaced.
    const FirstThing earlier{Calendar::current().dayNumber(berlin(6, 12, 9)), q("old"), q("a note"), std::nullopt};
    dayState(w.model).setFirstThing(earlier);
    // The promise due on 14 June comes first in the list but loses to those due on the 13th. Those
    // two are due at the same moment, and the earlier one in the list wins.
    coreState(w.model).setLoops({
        TomorrowWorld::promiseDue("p:later", berlin(6, 14, 17)),
        TomorrowWorld::promiseDue("p:tomorrow", berlin(6, 13, 17)),
        TomorrowWorld::promiseDue("p:tomorrow-too", berlin(6, 13, 17)),
        TomorrowWorld::card("g:1"),
    });

    sending::leaveForTomorrow(w.model);

    // A suggestion carries the day number of the return time, no note, and true in its last field,
    // which the other first things here leave unset.
    const FirstThing expected{Calendar::current().dayNumber(berlin(6, 13, 5)), q("p:tomorrow"), std::nullopt, true};
    EXPECT_EQ(dayState(w.model).firstThing(), expected);
    // The replaced value travels in the toast, and undoLast puts it back, note included.
    EXPECT_EQ(coreState(w.model).toast()->firstThingBefore, Toast::FirstThingBefore(earlier));

    sending::undoLast(w.model);
    EXPECT_EQ(dayState(w.model).firstThing(), earlier);
}

TEST(LeaveForTomorrow, AChoiceAlreadyMadeForTomorrowStays) {
    TomorrowWorld w;
    // The same shape as a suggestion but already for 13 June, so the promise p:1 must not push it
    // out, even though it is due that day.
    const FirstThing chosen{Calendar::current().dayNumber(berlin(6, 13, 5)), q("g:1"), q("start here"), std::nullopt};
    dayState(w.model).setFirstThing(chosen);
    coreState(w.model).setLoops(
        {TomorrowWorld::promiseDue("p:1", berlin(6, 13, 17)), TomorrowWorld::card("g:1")});

    sending::leaveForTomorrow(w.model);

    EXPECT_EQ(dayState(w.model).firstThing(), chosen);
    // Nothing was replaced, so the toast must hold no earlier value for an undo to write back.
    EXPECT_FALSE(coreState(w.model).toast()->firstThingBefore.has_value());
}

} // namespace
} // namespace brx

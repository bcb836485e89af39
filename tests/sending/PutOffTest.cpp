// Putting a card off: the change, the toast's words, the history entry and
// the undo. Berlin time in US English (whose short times put a narrow
// no-break space before AM and PM).

#include "sending/PutOff.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"
#include "tests/support/Undone.h"

#include <gtest/gtest.h>
#include <vector>

namespace brx {
namespace {

using test::q;

const QTimeZone kPutOffZone("Europe/Berlin");

// Days are in June 2024, so putOffAt(12, 16, 30) is 12 June at 16:30 in Berlin.
Timestamp putOffAt(int d, int h, int mi = 0) { return test::inZone(kPutOffZone, 2024, 6, d, h, mi); }

TEST(PutOff, HidesTheCardUntilThenWithAnUndoableToast) {
    // Both guards have to last for the whole test, as the expected texts depend on the zone and on
    // the locale's time format.
    const test::ScopedTimeZone zone("Europe/Berlin");
    const test::ScopedLocale locale;
    struct Case {
        const char* name;
        const char* id;
        Timestamp until;
        const char* text;
    };
    // Now is 12 June, 10:00. So 16:30 the same day needs no day word, 13 June reads "tomorrow",
    // and 8:00, two hours gone, is accepted and worded like any time today. The health card has
    // the same counterpart as the others, so its id is what keeps the name out.
    const Case cases[] = {
        {"later today", "g:1", putOffAt(12, 16, 30), "Later: Arlo, back at 4:30\u202fPM"},
        {"tomorrow morning", "g:1", putOffAt(13, 9), "Later: Arlo, back tomorrow at 9:00\u202fAM"},
        {"a health card names nobody", "health:gmail", putOffAt(13, 9), "Later: back tomorrow at 9:00\u202fAM"},
        {"a time already past", "g:1", putOffAt(12, 8), "Later: Arlo, back at 8:00\u202fAM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ActingModel acting(putOffAt(12, 10));
        AppModel& model = *acting.model;
        Loop card = test::loop(q(c.id));
        card.counterpart = q("Arlo Diaz");
        // Both fields are filled so that the checks for their clearing mean something; on a card
        // without them those checks would pass whatever the call did.
        card.setAsideForThem = putOffAt(11, 9);
        card.wroteWhileAside = putOffAt(11, 18);
        // With a neighbour on each side, undo also has to get the card's place in the list right.
        coreState(model).setLoops({test::loop(q("before")), card, test::loop(q("after"))});
        // Focus starts on the card, or the later check that it has moved off would prove nothing.
        coreState(model).setFocusedLoopID(card.id);
        const std::vector<Loop> before = test::cardsAsStored(model);

        sending::snoozeLoop(model, card.id, c.until);

        const Loop& after = *findLoop(model, card.id);
        EXPECT_EQ(after.snoozedUntil, c.until);
        EXPECT_FALSE(after.setAsideForThem.has_value());
        EXPECT_FALSE(after.wroteWhileAside.has_value());
        // Putting off is not closing: the card keeps its open status and is held back by
        // snoozedUntil alone.
        EXPECT_EQ(after.status, LoopStatus::open);
        EXPECT_NE(coreState(model).focusedLoopID(), card.id);
        const Toast& toast = *coreState(model).toast();
        EXPECT_EQ(toast.text, q(c.text));
        ASSERT_TRUE(toast.undo.has_value());
        // The toast keeps the whole card as it was before the change, with both side fields still
        // set and no new snooze time.
        EXPECT_EQ(*toast.undo, card);
        ASSERT_EQ(listState(model).activity().size(), 1u);
        const Activity& entry = listState(model).activity().front();
        EXPECT_EQ(entry.kind, Activity::Kind::snoozed);
        EXPECT_EQ(entry.until, c.until);
        EXPECT_EQ(toast.logged, TextList{entry.id});

        EXPECT_TRUE(test::undoPutsBack(model, before));
        EXPECT_TRUE(listState(model).activity().empty());
    }
}

// The time given is a valid one, an hour after t0, so the unknown id is the only reason for
// nothing to happen.
TEST(PutOff, AnUnknownCardIsNotClaimedPutOff) {
    test::ActingModel acting;
    coreState(*acting.model).setLoops({test::loop(q("g:1"))});
    const std::vector<Loop> before = coreState(*acting.model).loops();
    sending::snoozeLoop(*acting.model, q("gone"), test::t0 + 3600);
    EXPECT_EQ(coreState(*acting.model).loops(), before);
    EXPECT_FALSE(coreState(*acting.model).toast().has_value());
    EXPECT_TRUE(listState(*acting.model).activity().empty());
}

} // namespace
} // namespace brx

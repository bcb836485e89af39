// Putting a card off: the change, the toast's words, the history entry and
// the undo. Berlin time in US English (whose short times put a narrow
// no-break space before AM and PM).

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "sending/PutOff.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"
#include "tests/support/Undone.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;

const QTimeZone kPutOffZone("Europe/Berlin");

Timestamp putOffAt(int d, int h, int mi = 0) { return test::inZone(kPutOffZone, 2024, 6, d, h, mi); }

TEST(PutOff, HidesTheCardUntilThenWithAnUndoableToast) {
    const test::ScopedTimeZone zone("Europe/Berlin");
    const test::ScopedLocale locale;
    struct Case {
        const char* name;
        const char* id;
        Timestamp until;
        const char* text;
    };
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
        card.setAsideForThem = putOffAt(11, 9);
        card.wroteWhileAside = putOffAt(11, 18);
        model.core().setLoops({test::loop(q("before")), card, test::loop(q("after"))});
        model.core().setFocusedLoopID(card.id);
        const std::vector<Loop> before = test::cardsAsStored(model);

        sending::snoozeLoop(model, card.id, c.until);

        const Loop& after = *model.findLoop(card.id);
        EXPECT_EQ(after.snoozedUntil, c.until);
        EXPECT_FALSE(after.setAsideForThem.has_value());
        EXPECT_FALSE(after.wroteWhileAside.has_value());
        EXPECT_EQ(after.status, LoopStatus::open);
        EXPECT_NE(model.core().focusedLoopID(), card.id);
        const Toast& toast = *model.core().toast();
        EXPECT_EQ(toast.text, q(c.text));
        ASSERT_TRUE(toast.undo.has_value());
        EXPECT_EQ(*toast.undo, card);
        ASSERT_EQ(model.list().activity().size(), 1u);
        const Activity& entry = model.list().activity().front();
        EXPECT_EQ(entry.kind, Activity::Kind::snoozed);
        EXPECT_EQ(entry.until, c.until);
        EXPECT_EQ(toast.logged, TextList{entry.id});

        EXPECT_TRUE(test::undoPutsBack(model, before));
        EXPECT_TRUE(model.list().activity().empty());
    }
}

TEST(PutOff, AnUnknownCardIsNotClaimedPutOff) {
    test::ActingModel acting;
    acting.model->core().setLoops({test::loop(q("g:1"))});
    const std::vector<Loop> before = acting.model->core().loops();
    sending::snoozeLoop(*acting.model, q("gone"), test::t0 + 3600);
    EXPECT_EQ(acting.model->core().loops(), before);
    EXPECT_FALSE(acting.model->core().toast().has_value());
    EXPECT_TRUE(acting.model->list().activity().empty());
}

} // namespace
} // namespace brx

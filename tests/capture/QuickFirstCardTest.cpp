// The first card shows what its loop has and leaves out what it lacks: a
// logo, a reason line, a draft and its stance.

#include "capture/QuickFirstCard.h"
#include "model/records/Stance.h"
#include "tests/capture/PaletteDay.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx::capture::quick_first_card_test {
namespace {

using test::q;

TEST(QuickFirstCard, ShowsOnlyWhatTheLoopHas) {
    test::PaletteWorld w;
    Loop bare = test::loop(q("added:1"), Loop::Kind::reply, Loop::Source::added);
    bare.counterpart = q("Dana Whitfield");
    bare.title = q("Budget");
    const QuickFirstCardModel plain(w.model, bare);
    EXPECT_EQ(plain.counterpart(), q("Dana Whitfield"));
    EXPECT_TRUE(plain.logo().isEmpty());
    EXPECT_FALSE(plain.hasDraft());
    EXPECT_TRUE(plain.stance().isEmpty());

    Loop drafted = test::loop(q("gmail:1"));
    drafted.draft = q("Thursday works.");
    Stance stance;
    stance.text = q("Says yes to Thursday");
    stance.commits = true;
    stance.draft = q("Thursday works.");
    drafted.stance = stance;
    const QuickFirstCardModel card(w.model, drafted);
    EXPECT_FALSE(card.logo().isEmpty());
    EXPECT_EQ(card.draftLabel(), q("The reply Brenvix wrote: Thursday works."));
    EXPECT_EQ(card.stance(), q("Says yes to Thursday"));
    EXPECT_TRUE(card.stanceCommits());
}

} // namespace
} // namespace brx::capture::quick_first_card_test

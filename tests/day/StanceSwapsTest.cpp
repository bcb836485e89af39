#include "day/StanceSwaps.h"
#include "model/AppModel.h"
#include "model/CoreState.h"

#include "tests/support/LoopFixtures.h"
#include "tests/support/ServedModel.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;

struct SwapWorld : test::ServedModel {
    explicit SwapWorld(Loop card) { model->core().setLoops({std::move(card)}); }
    const Loop& card() const { return *model->findLoop("c"); }
    std::optional<QString> notice() const {
        return model->core().toast() ? std::optional<QString>(model->core().toast()->text) : std::nullopt;
    }
};

Loop cardWith(const QString& draft, std::optional<Stance> stance) {
    Loop l = test::requiredOnlyLoop();
    l.id = "c";
    l.draft = draft;
    l.stance = std::move(stance);
    return l;
}

TEST(StanceSwapsTest, HoldInsteadReplacesACommittingDraftByAHoldReply) {
    SwapWorld w(cardWith("Hi Ana,\nYes, Friday works.\nMo", std::nullopt)); // the detector says it commits
    day::holdInstead(*w.model, "c");
    const Loop& held = w.card();
    ASSERT_TRUE(held.draft.has_value());
    EXPECT_TRUE(held.draft->startsWith("Hi Ana,\n\nLet me check and come back to you by "));
    EXPECT_TRUE(held.draft->endsWith(".\n\nMo"));
    EXPECT_EQ(held.originalDraft, "Hi Ana,\nYes, Friday works.\nMo");
    EXPECT_TRUE(held.draftEditedAt.has_value());
    ASSERT_TRUE(held.stance.has_value());
    EXPECT_TRUE(held.stance->text.startsWith("Holds it, back by "));
    EXPECT_FALSE(held.stance->commits);
    EXPECT_EQ(held.stance->draft, *held.draft);
    EXPECT_EQ(w.notice(), "Holding instead");

    // The hold neither commits nor has a yes: neither swap does anything now.
    const Loop before = w.card();
    day::holdInstead(*w.model, "c");
    day::sayYesInstead(*w.model, "c");
    EXPECT_EQ(w.card(), before);
}

TEST(StanceSwapsTest, SayYesInsteadTakesTheAgreeingReply) {
    const Stance holds{"Holds it for now", false, "Let me check.", QStringLiteral("Yes, the 3rd works.")};
    {
        SwapWorld w(cardWith("Let me check.", holds));
        day::sayYesInstead(*w.model, "c");
        EXPECT_EQ(w.card().draft, "Yes, the 3rd works.");
        EXPECT_EQ(w.card().stance, (Stance{"Says yes to the 3rd", true, "Yes, the 3rd works.", std::nullopt}));
        EXPECT_EQ(w.notice(), "Saying yes instead");
    }
    {
        Stance signs = holds;
        signs.yes = QStringLiteral("Happy to sign.");
        SwapWorld w(cardWith("Let me check.", signs));
        day::sayYesInstead(*w.model, "c");
        EXPECT_EQ(w.card().stance, (Stance{"Says yes", true, "Happy to sign.", std::nullopt}));
    }
    {
        // An edited draft no longer carries the stored yes; a closed card
        // offers no swap.
        SwapWorld w(cardWith("Let me check first.", holds));
        day::sayYesInstead(*w.model, "c");
        EXPECT_EQ(w.card().draft, "Let me check first.");
        Loop done = cardWith("Yes, Friday works.", std::nullopt);
        done.status = LoopStatus::done;
        SwapWorld closed(done);
        day::holdInstead(*closed.model, "c");
        EXPECT_EQ(closed.card().draft, "Yes, Friday works.");
        EXPECT_FALSE(closed.notice().has_value());
    }
}

} // namespace
} // namespace brx

/*
 * Runs day::holdInstead and day::sayYesInstead on a model and reads the card back. Each test puts
 * one card with id "c" into a SwapWorld, sets the clock where the day matters, swaps, and then
 * looks at the draft, the stance, the kept original, the edit time or the toast. A hold keeps the
 * greeting and the name and puts in a day to come back by, while a yes is the text stored in the
 * card's stance. The tests on the kept original and on undo run the same checks over both swaps
 * through swapCases().
 */
#include "day/StanceSwaps.h"
#include "day/UndoLast.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/Stance.h"

#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/ServedModel.h"
#include "tests/support/Text.h"

#include <QDateTime>
#include <QTimeZone>
#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include <optional>

namespace brx::stance_swaps_test {
namespace {

using test::q;

// A model holding a single card. card() does not check that the card is found, so the card passed
// in must have the id "c". It returns a reference, which is why the tests that compare before and
// after take a copy first.
struct SwapWorld : test::ServedModel {
    explicit SwapWorld(Loop card) { coreState(*model).setLoops({std::move(card)}); }
    const Loop& card() const { return *findLoop(*model, "c"); }
    // Gives the toast's text, or nullopt when there is none, so one comparison covers both whether
    // a toast is up and what it says.
    std::optional<QString> notice() const {
        return coreState(*model).toast() ? std::optional<QString>(coreState(*model).toast()->text)
                                         : std::nullopt;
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
    // The start and the end are checked apart because the day between them depends on the clock,
    // which this test does not set. The line with the yes is gone, and the single line breaks
    // around it have become blank lines.
    EXPECT_TRUE(held.draft->startsWith("Hi Ana,\n\nLet me check and come back to you by "));
    EXPECT_TRUE(held.draft->endsWith(".\n\nMo"));
    EXPECT_EQ(held.originalDraft, "Hi Ana,\nYes, Friday works.\nMo");
    EXPECT_TRUE(held.draftEditedAt.has_value());
    ASSERT_TRUE(held.stance.has_value());
    EXPECT_TRUE(held.stance->text.startsWith("Holds it, back by "));
    EXPECT_FALSE(held.stance->commits);
    // The stance must name the new draft word for word. A stance whose draft differs from the
    // card's is treated as belonging to older words.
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
        // The agreeing text becomes both the card's draft and the stance's draft, and the yes is
        // used up: with nullopt there, a second "say yes" has nothing to take.
        EXPECT_EQ(w.card().stance, (Stance{"Says yes to the 3rd", true, "Yes, the 3rd works.", std::nullopt}));
        EXPECT_EQ(w.notice(), "Saying yes instead");
    }
    {
        Stance signs = holds;
        signs.yes = QStringLiteral("Happy to sign.");
        SwapWorld w(cardWith("Let me check.", signs));
        day::sayYesInstead(*w.model, "c");
        // "Happy to sign." names no day, so the line stops at "Says yes", where "Yes, the 3rd
        // works." gave "Says yes to the 3rd".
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

// Noon on that day of June 2024 in New York (the 10th is a Monday).
Timestamp juneNoon(int day) {
    // The zone is named here, so the moment does not depend on the machine's own zone. Noon also
    // keeps it well away from midnight, where a small shift would change the weekday.
    return Timestamp::fromUnixSeconds(
        double(QDateTime(QDate(2024, 6, day), QTime(12, 0), QTimeZone("America/New_York")).toSecsSinceEpoch()));
}

// Blank lines already part the greeting and the name, so the whole hold reply can be compared
// exactly.
const QString kThursdayYes = QStringLiteral("Hi Ana,\n\nYes, Thursday works for me.\n\nMo");

TEST(StanceSwapsTest, TheHoldComesBackTwoWorkingDaysOn) {
    test::ScopedLocale locale; // a Saturday and Sunday weekend
    // The weekday is read in local time, so the zone has to match the one juneNoon() uses.
    test::ScopedTimeZone zone("America/New_York");
    // The rows fit a simple rule: go two calendar days on, and move to Monday if that lands on the
    // weekend. From Thursday the 13th that is Saturday, and from Friday the 14th it is Sunday, so
    // both give Monday. Saturday the 15th reaches Monday directly, and Sunday the 16th gives
    // Tuesday.
    const struct {
        int day;
        const char* backBy;
    } rows[] = {
        {10, "Wednesday"}, // Monday
        {11, "Thursday"},  {12, "Friday"}, {13, "Monday"}, {14, "Monday"}, {15, "Monday"},
        {16, "Tuesday"}, // Sunday
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.day);
        SwapWorld w(cardWith(kThursdayYes, std::nullopt));
        // The clock must be set before the swap, which takes both the day named in the reply and
        // the edit time from it.
        test::setNow(*w.model, juneNoon(row.day));
        day::holdInstead(*w.model, "c");
        const QString day = QString::fromUtf8(row.backBy);
        EXPECT_EQ(w.card().draft, "Hi Ana,\n\nLet me check and come back to you by " + day + ".\n\nMo");
        ASSERT_TRUE(w.card().stance.has_value());
        EXPECT_EQ(*w.card().stance, (Stance{"Holds it, back by " + day, false, *w.card().draft, std::nullopt}));
        EXPECT_EQ(w.card().draftEditedAt, juneNoon(row.day));
    }
}

// Each swap on a card it applies to.
struct SwapCase {
    const char* what;
    Loop card;
    // Kept as a function so that tests can run either swap through the same steps.
    std::function<void(AppModel&)> swap;
};
std::vector<SwapCase> swapCases() {
    const Stance holds{"Holds it for now", false, "Let me check.", QStringLiteral("Yes, Friday works.")};
    return {
        {"hold instead", cardWith(kThursdayYes, std::nullopt), [](AppModel& m) { day::holdInstead(m, "c"); }},
        {"say yes instead", cardWith("Let me check.", holds), [](AppModel& m) { day::sayYesInstead(m, "c"); }},
    };
}

TEST(StanceSwapsTest, TheDraftersTextIsKeptOnlyAtTheFirstChange) {
    for (const SwapCase& c : swapCases()) {
        SCOPED_TRACE(c.what);
        {
            SwapWorld w(c.card);
            c.swap(*w.model);
            // The card had no edit time and no original, so the swap is its first change and saves
            // the old draft.
            EXPECT_EQ(w.card().originalDraft, c.card.draft) << "never edited: the drafter's text is kept";
        }
        {
            Loop edited = c.card;
            // With an edit time and an original already there, the swap must leave the original
            // alone. Otherwise an edited text would take the place of the drafter's.
            edited.draftEditedAt = juneNoon(3);
            edited.originalDraft = QStringLiteral("What the drafter first wrote");
            SwapWorld w(edited);
            c.swap(*w.model);
            EXPECT_NE(w.card().draft, c.card.draft) << "swapped";
            EXPECT_EQ(w.card().originalDraft, "What the drafter first wrote");
        }
    }
}

TEST(StanceSwapsTest, UndoPutsTheCardBackAsItWas) {
    for (const SwapCase& c : swapCases()) {
        SCOPED_TRACE(c.what);
        SwapWorld w(c.card);
        // A copy, since the swap changes the card that card() refers to.
        const Loop before = w.card();
        c.swap(*w.model);
        ASSERT_TRUE(coreState(*w.model).toast().has_value());
        EXPECT_TRUE(coreState(*w.model).toast()->canUndo());
        // Makes sure the swap did change the card, as the checks after the undo would otherwise
        // pass with nothing undone.
        EXPECT_NE(w.card(), before);
        sending::undoLast(*w.model);
        EXPECT_EQ(w.card().draft, before.draft);
        EXPECT_EQ(w.card().originalDraft, before.originalDraft);
        EXPECT_EQ(w.card().draftEditedAt, before.draftEditedAt);
        EXPECT_EQ(w.card().stance, before.stance);
        EXPECT_FALSE(w.notice().has_value());
    }
}

TEST(StanceSwapsTest, CardsThatDoNotQualifyAreLeftAlone) {
    const Stance holdsNoYes{"Holds it for now", false, "Let me check.", std::nullopt};
    // Belongs to "Yes, Friday works.", a draft that neither card below holds, so its commits flag
    // must not lead to a hold.
    const Stance oldCommit{"Says yes to Friday", true, "Yes, Friday works.", std::nullopt};
    Loop sending = cardWith(kThursdayYes, std::nullopt);
    sending.status = LoopStatus::sending;
    Loop done = cardWith(kThursdayYes, std::nullopt);
    done.status = LoopStatus::done;
    const struct {
        const char* what;
        Loop card;
    } cases[] = {
        {"a stance that does not commit nor has a yes", cardWith("Let me check.", holdsNoYes)},
        {"a card being sent", sending},
        {"a closed card", done},
        {"a draft of blanks", cardWith(" \n\t\n ", oldCommit)},
        {"a stored stance for an older draft", cardWith("Let me look at Friday first.", oldCommit)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SwapWorld w(c.card);
        day::holdInstead(*w.model, "c");
        day::sayYesInstead(*w.model, "c");
        // Compares the whole card after both swaps, so a changed edit time or original would show
        // up as well as a changed draft.
        EXPECT_EQ(w.card(), c.card);
        EXPECT_FALSE(w.notice().has_value());
    }
    // A stale stored stance that held back does not stop a hold of words that
    // now commit.
    SwapWorld typed(cardWith(kThursdayYes, holdsNoYes));
    day::holdInstead(*typed.model, "c");
    EXPECT_EQ(typed.notice(), "Holding instead");
}

} // namespace
} // namespace brx::stance_swaps_test

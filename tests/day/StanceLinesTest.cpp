/*
 * Checks the line that tells what a reply draft commits to, and the button on it that swaps the
 * draft for a holding or an agreeing one. The first two tests call the plain functions that build
 * the row and its spoken labels. The later ones put a card with id "c" into a model, open a
 * DraftStanceView on that id and swap through the view, so a press goes from the view to the card
 * and its result is read back from the view. One of them also loads the QML line to look at its
 * cross-fade.
 */
#include "day/StanceLines.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/records/AgentDraft.h"
#include "model/records/Stance.h"

#include "tests/support/LoopFixtures.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/ServedModel.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace {

// The id has to be "c", because the views below are opened on that id. A stance of nullopt leaves
// the draft's own words to decide what the line says.
Loop cardWith(const QString& draft, std::optional<Stance> stance) {
    Loop l = test::requiredOnlyLoop();
    l.id = "c";
    l.draft = draft;
    l.stance = std::move(stance);
    return l;
}

// The third field is the draft the stance was written for. The stance counts while the card still
// holds those words, here "Let me check.", and is passed over once the draft reads differently.
const Stance holds{"Holds it for now", false, "Let me check.", QStringLiteral("Yes, the 3rd works.")};
const Stance commitsWithYes{"Says yes to Friday", true, "Yes, Friday works.", QStringLiteral("Yes, Friday works!")};

TEST(StanceLines, TheRowShowsOnlyForAnOpenDraftWithAStanceAndOffersTheFittingSwap) {
    Loop agent = cardWith("Yes, Friday works.", std::nullopt);
    agent.agentDraft = AgentDraft{};
    Loop sending = cardWith("Yes, Friday works.", std::nullopt);
    sending.status = LoopStatus::sending;
    Loop done = cardWith("Yes, Friday works.", std::nullopt);
    done.status = LoopStatus::done;
    struct Case {
        const char* name;
        Loop loop;
        bool shown;
        StanceSwap swap;
    };
    // In the two "edited" rows the stored stance belongs to "Let me check.", so the current words
    // decide: "Thanks, noted." gives no row, while "Yes, Friday works." between greeting and name
    // gives one that offers to hold. In the last row the stance carries a yes too, but a draft
    // that already commits is offered the hold.
    for (const Case& c : {Case{"agent draft", agent, false, StanceSwap::none},
                          Case{"sending", sending, false, StanceSwap::none},
                          Case{"done", done, false, StanceSwap::none},
                          Case{"empty draft", cardWith("  ", std::nullopt), false, StanceSwap::none},
                          Case{"edited, says nothing", cardWith("Thanks, noted.", holds), false, StanceSwap::none},
                          Case{"edited to a yes", cardWith("Hi,\nYes, Friday works.\nMo", holds), true, StanceSwap::holdInstead},
                          Case{"holds with a yes", cardWith("Let me check.", holds), true, StanceSwap::sayYesInstead},
                          Case{"commits and has a yes", cardWith("Yes, Friday works.", commitsWithYes), true,
                               StanceSwap::holdInstead}}) {
        const DraftStanceRow row = draftStanceRow(c.loop);
        EXPECT_EQ(row.shown, c.shown) << c.name;
        EXPECT_EQ(row.swap, c.swap) << c.name;
    }
    const DraftStanceRow hold = draftStanceRow(cardWith("Yes, Friday works.", commitsWithYes));
    EXPECT_EQ(hold.swapTitle, "Hold instead");
    EXPECT_EQ(hold.swapHelp, "Swap the draft for one that checks first and comes back by a set day");
    const DraftStanceRow yes = draftStanceRow(cardWith("Let me check.", holds));
    EXPECT_EQ(yes.swapTitle, "Say yes instead");
    EXPECT_EQ(yes.swapHelp, "Swap the draft for the reply that agrees, written beside it");
    // The draft still equals the one in the stance, so the stored text comes through as it is.
    EXPECT_EQ(yes.stance.text, "Holds it for now");
}

TEST(StanceLines, SpokenLabelsSayWhatTheReplyCommitsTo) {
    EXPECT_EQ(stanceSpokenLabel("Says yes to Fri", true), "Your reply commits you: Says yes to Fri");
    EXPECT_EQ(stanceSpokenLabel("Holds it", false), "Your reply: Holds it");
    EXPECT_EQ(reasonSpokenLabel("You promised it"), "Why it's here: You promised it");
}

TEST(StanceLines, TheViewFollowsItsCardThroughBothSwaps) {
    test::ServedModel w;
    coreState(*w.model).setLoops({cardWith("Let me check.", holds)});
    DraftStanceView view(*w.model, "c");
    ASSERT_TRUE(view.shown());
    EXPECT_EQ(view.swapTitle(), "Say yes instead");
    // Attached after the view is built, so the count below comes from the swap. The check asks for
    // at least one signal and leaves open how many a swap sends.
    QSignalSpy changed(&view, &DraftStanceView::changed);

    view.swap(); // says yes: the committing stance, with "Hold instead"
    EXPECT_GE(changed.count(), 1);
    EXPECT_TRUE(view.commits());
    // The stored yes, "Yes, the 3rd works.", is now the draft, and the line takes its day from
    // those words.
    EXPECT_EQ(view.text(), "Says yes to the 3rd");
    EXPECT_EQ(view.swapTitle(), "Hold instead");

    view.swap(); // holds: soft, no swap left
    EXPECT_TRUE(view.shown());
    EXPECT_FALSE(view.commits());
    EXPECT_TRUE(view.text().startsWith("Holds it, back by "));
    // The new hold has no agreeing text stored with it, so there is nothing left to say yes with,
    // though the row itself stays.
    EXPECT_FALSE(view.hasSwap());

    coreState(*w.model).setLoops({});
    EXPECT_FALSE(view.shown());
    // The row fades out with the words it showed.
    EXPECT_TRUE(view.text().startsWith("Holds it, back by "));
    // No check follows: it is enough that a swap without a card returns normally.
    view.swap(); // no card: nothing happens
}

// A swap cross-fades the line's old words into the new ones; the first
// words show at once (the row's own fade brings them in).
TEST(StanceLines, ASwapCrossFadesTheOldWordsIntoTheNew) {
    test::ServedModel w;
    coreState(*w.model).setLoops({cardWith("Let me check.", holds)});
    DraftStanceView view(*w.model, "c");
    test::QmlWindow shown(R"(import QtQuick
import Brenvix
Window {
    id: root
    width: 420; height: 40
    visible: true
    required property QtObject stance
    DraftStance { stance: root.stance }
})",
                          {{QStringLiteral("stance"), QVariant::fromValue(static_cast<QObject*>(&view))}});
    // Stops the test if the QML did not load, since what follows looks inside the window.
    ASSERT_TRUE(shown.window) << shown.error;
    QQuickItem* line = shown.named("StanceWords");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->property("shownWords").toString(), "Holds it for now");
    // At 1 the fade is at its end, so the first words stand there in full.
    EXPECT_DOUBLE_EQ(line->property("change").toDouble(), 1);

    view.swap();
    EXPECT_EQ(line->property("before").toString(), "Holds it for now");
    EXPECT_EQ(line->property("shownWords").toString(), "Says yes to the 3rd");
    // Read straight after the swap with no wait between, so the fade must still be short of 1,
    // while the old and new words have already changed places.
    EXPECT_LT(line->property("change").toDouble(), 1);
    EXPECT_TRUE(shown.warnings.isEmpty()) << shown.warnings.join('\n').toStdString();
}

// Each button asks for its own swap, which checks the card afresh: a press
// the card no longer qualifies for changes nothing and shows no toast.
TEST(StanceLines, EachButtonAsksForItsOwnSwapWhichChecksTheCardAgain) {
    Loop closed = cardWith("Yes, Friday works.", commitsWithYes);
    closed.status = LoopStatus::done;
    struct Case {
        const char* name;
        Loop loop;
        bool hold; // the button pressed: "Hold instead", else "Say yes instead"
        const char* toast; // nullptr: nothing happens
        bool commitsAfter;
    } cases[] = {
        {"hold on a committing draft", cardWith("Yes, Friday works.", commitsWithYes), true, "Holding instead", false},
        {"say yes on a holding draft", cardWith("Let me check.", holds), false, "Saying yes instead", true},
        {"hold on a draft that no longer commits", cardWith("Let me check.", holds), true, nullptr, false},
        {"hold on a closed card", closed, true, nullptr, true},
        {"say yes on a closed card", closed, false, nullptr, true},
    };
    // Each case gets its own model, so a toast from one row cannot pass for the result of the
    // next.
    for (const Case& c : cases) {
        test::ServedModel w;
        coreState(*w.model).setLoops({c.loop});
        DraftStanceView view(*w.model, "c");
        if (c.hold)
            view.holdInstead();
        else
            view.sayYesInstead();
        const auto& toast = coreState(*w.model).toast();
        // A row without a toast expects the draft unchanged and leaves here, because the checks
        // below read the toast. Its commitsAfter is not looked at.
        if (!c.toast) {
            EXPECT_FALSE(toast.has_value()) << c.name;
            EXPECT_EQ(coreState(*w.model).loops().front().draft, c.loop.draft) << c.name;
            continue;
        }
        ASSERT_TRUE(toast.has_value()) << c.name;
        EXPECT_EQ(toast->text, c.toast) << c.name;
        EXPECT_EQ(view.commits(), c.commitsAfter) << c.name;
        EXPECT_EQ(view.offersHold(), c.commitsAfter) << c.name << ": after yes the line offers to hold";
    }
}

} // namespace
} // namespace brx

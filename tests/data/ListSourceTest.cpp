// The source chosen for the one-list window's list: when it narrows a list,
// choosing and clearing it (with the focus and the usage event), the counts
// per source and which sources get a chip or a "Set up" chip.

#include "data/ListSource.h"

#include "foundation/APIError.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/records/TrackedUsage.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using S = Loop::Source;

// Starts a model with the glass look and the one-list setting on, the state in which a chosen
// source narrows the list, and with usage sharing on for the event checks. Tests either set the
// source directly on the list state, to look at filtering and chips alone, or go through
// data::chooseListSource, which also handles toggling, the focus and the usage event. The
// reference model is bound to modelOwned, so it must stay declared after it.
struct ChosenSource : ::testing::Test {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;

    ChosenSource() {
        coreState(model).mutatePrefs([](Preferences& p) {
            p.glassSea = true;
            p.oneList = true;
            p.shareUsage = true;
        });
    }
    // The id and the source are given separately and nothing here checks that they agree, so a
    // caller must keep the prefix and the source in step.
    void add(const char* id, S source) {
        addLoop(model, test::loop(QString::fromLatin1(id), Loop::Kind::reply, source));
    }
    std::vector<QString> ids(const std::vector<Loop>& loops) const { return test::ids(loops); }
    // Copies out the picks in the order they were tracked and skips other events, so a test can
    // compare the whole list without depending on what else the model reports.
    std::vector<TrackedUsage> picks() const {
        std::vector<TrackedUsage> out;
        for (const TrackedUsage& e : usageTracked(model))
            if (e.name == QStringLiteral("list_source_picked"))
                out.push_back(e);
        return out;
    }
};

// Slack stays chosen throughout while the settings vary, so a list that comes back whole shows the
// choice being ignored, not cleared.
TEST_F(ChosenSource, NarrowsOnlyInTheGlassLookWithTheOneListSettingOn) {
    const std::vector<Loop> loops{test::loop(QStringLiteral("gmail:1")),
                                  test::loop(QStringLiteral("slack:1"), Loop::Kind::reply, S::slack),
                                  test::loop(QStringLiteral("added:1"), Loop::Kind::reply, S::added)};
    listState(model).setListSource(ListSource::slack);
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each changes the
        // preferences it is handed.
        void (*set)(Preferences&);
        bool narrowed;
    };
    const Case cases[] = {
        {"glass, one list", [](Preferences&) {}, true},
        {"glass sea off", [](Preferences& p) { p.glassSea = false; }, false},
        {"simple window", [](Preferences& p) { p.simpleWindow = true; }, false},
        {"classic look", [](Preferences& p) { p.classicLook = true; }, false},
        {"one list off", [](Preferences& p) { p.oneList = false; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts all four settings back to the narrowing state before the case makes its change.
        // Without this, the glass look turned off in the second case would carry over and hide
        // whether the later settings have an effect of their own.
        coreState(model).mutatePrefs([&](Preferences& p) {
            p.glassSea = true;
            p.oneList = true;
            p.simpleWindow = false;
            p.classicLook = false;
            c.set(p);
        });
        const std::vector<QString> kept = ids(data::loopsInChosenSource(model, loops));
        EXPECT_EQ(kept, c.narrowed ? std::vector<QString>{QStringLiteral("slack:1")} : ids(loops));
        // The first loop is from Gmail, which Slack does not take, so it is in the chosen source
        // exactly when nothing is being narrowed.
        EXPECT_EQ(data::inChosenSource(model, loops[0]), !c.narrowed);
    }
    // Nothing chosen: the list as it is, the added card too.
    coreState(model).mutatePrefs([](Preferences& p) {
        p.simpleWindow = false;
        p.classicLook = false;
    });
    listState(model).setListSource(std::nullopt);
    EXPECT_EQ(ids(data::loopsInChosenSource(model, loops)), ids(loops));
}

// Choosing Slack while Slack is chosen clears it, and that clearing is tracked with slack as its
// source, just like the choosing. Linear is instead cleared by passing no source, which leaves no
// event. Four calls therefore give three events: slack, slack, linear.
TEST_F(ChosenSource, ChoosingAgainClearsAndBothAreReported) {
    data::chooseListSource(model, ListSource::slack);
    EXPECT_EQ(listState(model).listSource(), ListSource::slack);
    data::chooseListSource(model, ListSource::slack);
    EXPECT_EQ(listState(model).listSource(), std::nullopt);
    data::chooseListSource(model, ListSource::linear);
    data::chooseListSource(model, std::nullopt);
    EXPECT_EQ(listState(model).listSource(), std::nullopt);

    const UsageProperties slack{{QStringLiteral("source"), QStringLiteral("slack")}};
    const UsageProperties linear{{QStringLiteral("source"), QStringLiteral("linear")}};
    // All records nothing.
    EXPECT_EQ(picks(), (std::vector<TrackedUsage>{{QStringLiteral("list_source_picked"), slack},
                                                  {QStringLiteral("list_source_picked"), slack},
                                                  {QStringLiteral("list_source_picked"), linear}}));
}

// The focus is dropped when the focused item is on the list and the new source excludes it, as
// with gmail:1 under Slack. It survives under email, which takes that item, and so does the focus
// on an id that is not in the list at all.
TEST_F(ChosenSource, TheFocusGoesOnlyFromAShownItemTheSourceDoesNotTake) {
    add("gmail:1", S::gmail);
    add("slack:1", S::slack);
    struct Case {
        const char* focused;
        ListSource chosen;
        bool kept;
    };
    const Case cases[] = {
        {"gmail:1", ListSource::slack, false},
        {"slack:1", ListSource::slack, true},
        {"gmail:1", ListSource::email, true},
        // Not on the shown list: left alone.
        {"gmail:gone", ListSource::slack, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focused);
        // Needed because choosing the same source twice clears it. The first two cases both choose
        // Slack, so without the reset the second would end with no source chosen and prove nothing
        // about Slack.
        listState(model).setListSource(std::nullopt);
        coreState(model).setFocusedLoopID(QString::fromLatin1(c.focused));
        data::chooseListSource(model, c.chosen);
        EXPECT_EQ(coreState(model).focusedLoopID().has_value(), c.kept);
    }
}

// Follows one model from empty to items, then a chosen source, then a connected account. In a
// Lists value the first list holds the ordinary chips and the second the "Set up" chips. The steps
// build on one another, so their order matters.
TEST_F(ChosenSource, CountsAndChips) {
    using L = ListSource;
    using Lists = data::SourceChipLists;
    // Nothing connected, nothing needing the user: email and agents to set up.
    EXPECT_EQ(data::sourceChipLists(model), (Lists{{}, {L::email, L::agents}}));

    add("gmail:1", S::gmail);
    add("gmail:notes-2", S::gmail);
    add("slack:notes-3", S::slack);
    add("added:4", S::added);
    // The source passed to add does not settle the count by itself: two items were added with the
    // Gmail source, yet email counts 1, while meetings counts 2 although no item was added under a
    // source of that name.
    const struct {
        L source;
        int count;
    } counts[] = {{L::email, 1}, {L::meetings, 2}, {L::agents, 0}, {L::slack, 1}, {L::linear, 0}, {L::github, 0}};
    for (const auto& c : counts)
        EXPECT_EQ(data::needsYouCount(model, c.source), c.count) << enumText(c.source).toStdString();
    // Email and Slack have items; meetings never gets a chip.
    EXPECT_EQ(data::sourceChipLists(model), (Lists{{L::email, L::slack}, {L::agents}}));

    // A chosen source keeps its chip without items; the agents page once
    // opened takes its "Set up" chip away.
    listState(model).setListSource(L::github);
    // GitHub has a count of 0, so its chip here comes from being chosen. Marking agents as seen
    // empties the second list.
    coreState(model).mutatePrefs([](Preferences& p) { p.productsSeen = {QStringLiteral("agents")}; });
    EXPECT_EQ(data::sourceChipLists(model), (Lists{{L::email, L::slack, L::github}, {}}));

    // A Google account connected: email needs no setting up.
    EXPECT_TRUE(data::needsSetUp(model, L::email));
    // Until this line email still needs setting up, although it already has an ordinary chip for
    // its item. Having items moves it out of the "Set up" list; connecting an account is what
    // changes needsSetUp itself.
    sourcesState(model).setGoogleAccounts({test::googleAccount(QStringLiteral("me@example.com"))});
    EXPECT_FALSE(data::needsSetUp(model, L::email));
    // These three report no need of setting up even though the test has connected nothing for
    // them.
    for (L never : {L::slack, L::linear, L::github})
        EXPECT_FALSE(data::needsSetUp(model, never));
}

} // namespace
} // namespace brx

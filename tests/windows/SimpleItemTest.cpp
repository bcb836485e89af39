// What the simple look's item pane shows: the held item over the focused
// one, the panel unless the previous item view was chosen, and the compact
// card's sections for each kind of item.
#include "windows/SimpleItem.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/AgentDraft.h"
#include "model/records/ThreadBrief.h"
#include "state/Preferences.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;
using test::str;
using windows::ReplySection;
using windows::SimpleCardSections;

// The two loops carry different ids, so the id that comes back tells which argument won. With
// neither given, the result is an empty optional rather than a blank item.
TEST(SimpleItem, ThePaneShowsTheHeldItemOverTheFocusedOneAndThePanelUnlessThePreviousViewWasChosen) {
    const Loop held = test::gmailReply(q("gmail:held"));
    const Loop focused = test::gmailReply(q("gmail:focused"));
    EXPECT_EQ(windows::simplePaneItem(held, focused)->id, q("gmail:held"));
    EXPECT_EQ(windows::simplePaneItem(std::nullopt, focused)->id, q("gmail:focused"));
    EXPECT_FALSE(windows::simplePaneItem(std::nullopt, std::nullopt));

    // Runs the three states of the choice: unset and false both give the panel, and only an
    // explicit true turns it off. The first pair is spelled out because the loop takes its element
    // type from it, and the bare braces after it convert to that type.
    for (const auto& [choice, panel] : {std::pair{std::optional<bool>(), true}, {false, true}, {true, false}}) {
        Preferences prefs;
        prefs.previousItemViewChoice = choice;
        EXPECT_EQ(windows::usesPanelLayout(prefs), panel) << choice.value_or(-1);
    }
}

TEST(SimpleItem, TheCardShowsOnlyTheSectionsThatApplyToTheItem) {
    // The expectations default to false and none, so a row with only a name and a setup expects
    // none of these sections. Rows that expect more fill them by position: questions, composer,
    // reply, steps, brief.
    struct Case {
        const char* name;
        std::function<void(Loop&, test::ActingModel&)> setUp;
        bool questions = false;
        bool composer = false;
        ReplySection reply = ReplySection::none;
        bool steps = false;
        bool brief = false;
    };
    // Files the brief under "gmail:1", the id every loop in the table gets, so whether it shows
    // depends on the message id, facts and files a row passes in.
    const auto brief = [](test::ActingModel& w, const QString& messageId, std::optional<TextList> facts,
                          ThreadFileList files) {
        ThreadBriefs briefs;
        ThreadBrief b;
        b.messageId = messageId;
        b.facts = std::move(facts);
        b.files = std::move(files);
        briefs.briefs[q("gmail:1")] = b;
        sourcesState(*w.model).setThreadBriefs(briefs);
    };
    // Rows below capture this file and the brief helper by reference, so both have to outlive the
    // run over the table.
    ThreadFile file;
    file.id = q("f1");
    file.name = q("plan.pdf");
    const std::vector<Case> cases = {
        {"a draft", [](Loop& l, auto&) { l.draft = q("Thanks Ann"); }, false, false, ReplySection::reply},
        {"a blank draft", [](Loop& l, auto&) { l.draft = q(" \n "); }},
        {"a blank draft with an agent draft",
         [](Loop& l, auto&) {
             l.draft = q(" ");
             // A default-made agent draft is enough to bring up the reply section, even though the
             // loop's own draft is only a space. The row before shows that blank text alone does
             // not.
             l.agentDraft = AgentDraft{};
         },
         false, false, ReplySection::reply},
        {"a draft being written over one there",
         [](Loop& l, test::ActingModel& w) {
             l.draft = q("Thanks Ann");
             // The draft text is still there, but an id in the drafting set takes precedence, so
             // the section reads drafting instead of reply.
             listState(*w.model).setDraftingLoopIDs({l.id});
         },
         false, false, ReplySection::drafting},
        {"a question without an agent", [](Loop& l, auto&) { l.kind = Loop::Kind::question; }, true},
        {"a waiting item held for its prompt",
         [](Loop& l, test::ActingModel& w) {
             l.kind = Loop::Kind::waiting;
             // The composer needs both the waiting kind and the id in the held set. The next row
             // drops the held id and loses the composer.
             agentsState(*w.model).setHeldForPrompt({l.id});
         },
         false, true},
        {"a waiting item not held", [](Loop& l, auto&) { l.kind = Loop::Kind::waiting; }},
        {"a reply with steps", [](Loop& l, auto&) { l.steps = HandoffStepList{}; }},
        {"a promise with no steps yet",
         [](Loop& l, auto&) {
             l.kind = Loop::Kind::promise;
             // An empty list differs from no list: a promise with an empty one shows the steps
             // section, and one with none does not. The same empty list on a reply, two rows up,
             // shows nothing.
             l.steps = HandoffStepList{};
         },
         false, false, ReplySection::none, true},
        {"a promise without a step list", [](Loop& l, auto&) { l.kind = Loop::Kind::promise; }},
        {"a brief with facts",
         [&](Loop& l, test::ActingModel& w) { brief(w, l.gmail->messageId, TextList{q("Due Friday")}, {}); },
         false, false, ReplySection::none, false, true},
        {"a brief with files only",
         [&](Loop& l, test::ActingModel& w) { brief(w, l.gmail->messageId, std::nullopt, {file}); }, false,
         false, ReplySection::none, false, true},
        {"a brief with empty facts and no files",
         [&](Loop& l, test::ActingModel& w) { brief(w, l.gmail->messageId, TextList{}, {}); }},
        {"a brief of an older message",
         [&](Loop&, test::ActingModel& w) { brief(w, q("m-old"), TextList{q("Due Friday")}, {}); }},
    };
    for (const Case& c : cases) {
        // Each row gets its own model, so briefs, drafting ids or held ids set by one row cannot
        // reach the next.
        test::ActingModel w;
        Loop loop = test::gmailReply(q("gmail:1"));
        // Setup runs before the loops are stored, so the copy in the model and the loop passed to
        // the card agree on kind, draft and steps.
        c.setUp(loop, w);
        coreState(*w.model).setLoops({loop});
        const SimpleCardSections s = windows::simpleCardSections(*w.model, loop);
        EXPECT_EQ(s.questions, c.questions) << c.name;
        EXPECT_EQ(s.promptComposer, c.composer) << c.name;
        EXPECT_EQ(s.reply, c.reply) << c.name;
        EXPECT_EQ(s.steps, c.steps) << c.name;
        EXPECT_EQ(s.brief, c.brief) << c.name;
    }
}

// The joining word goes with the name: "Catch up with Ann Smith" for the counterpart "Ann Smith"
// becomes "Catch up", with no "with" left hanging.
TEST(SimpleItem, TheTitleLeavesOutTheCounterpartWhereItReadsAsWell) {
    test::ActingModel w;
    Loop loop = test::loop(q("added:1"), Loop::Kind::promise, Loop::Source::added);
    loop.title = q("Catch up with Ann Smith");
    loop.counterpart = q("Ann Smith");
    EXPECT_EQ(str(windows::simpleCardSections(*w.model, loop).title), "Catch up");
}

TEST(SimpleItem, TheAgentsVoiceSwitchCoversCursorOnlyOnceItIsSetUp) {
    test::ActingModel w;
    // Reads the preferences afresh on each call, so every check sees the list as the latest change
    // left it.
    const auto quiet = [&] { return coreState(*w.model).prefs().quietAgents; };
    // Cursor is quiet but not set up, so its entry does not count and the switch still reads on.
    coreState(*w.model).mutatePrefs([](Preferences& p) { p.quietAgents = {q("cursor")}; });
    EXPECT_TRUE(windows::agentsSpeakUp(*w.model));
    EXPECT_FALSE(windows::cursorSetUp(*w.model));

    windows::setAgentsSpeakUp(*w.model, false);
    // Cursor was quiet already and keeps its place at the front. The other two are added behind
    // it, and nothing is listed twice.
    EXPECT_EQ(quiet(), (TextList{q("cursor"), q("claudeCode"), q("codex")}));
    EXPECT_FALSE(windows::agentsSpeakUp(*w.model));
    // One agent missing from the quiet ones is enough to read on.
    coreState(*w.model).mutatePrefs([](Preferences& p) { p.quietAgents = {q("codex")}; });
    EXPECT_TRUE(windows::agentsSpeakUp(*w.model));
    windows::setAgentsSpeakUp(*w.model, true);
    // Switching on clears the codex entry left by the step before, which also gives the next part
    // an empty list to start from.
    EXPECT_TRUE(quiet().empty());

    // Heard from, Cursor joins the switch.
    coreState(*w.model).mutatePrefs([](Preferences& p) { p.agentsHeardFrom = {q("cursor")}; });
    EXPECT_TRUE(windows::cursorSetUp(*w.model));
    windows::setAgentsSpeakUp(*w.model, false);
    // Starting from an empty list, switching off now adds cursor as well, after the other two.
    // Before it was set up, cursor was in the list only because the test had put it there.
    EXPECT_EQ(quiet(), (TextList{q("claudeCode"), q("codex"), q("cursor")}));
}

} // namespace
} // namespace brx

/*
 * Checks which work sections a card shows for a loop, in what order, and with what text. The first
 * tests call the plan and diff parsers directly with a text and a line limit. Those on the fixture
 * build a loop, set the model's state and ask detailContent for the entries, so the state has to
 * be in place before the question is asked. The last two go through LoopCardView, and the final
 * one draws real QML cards from agent text full of image links and watches a local server for
 * requests.
 */
#include "card/WorkSlots.h"
#include "card/CardDetail.h"
#include "card/CardView.h"
#include "card/DiffDetail.h"
#include "card/PlanDetail.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/SyncState.h"
#include "model/records/CardWork.h"
#include "model/records/SendReport.h"
#include "state/Preferences.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"
#include "ui/LocalOnlyNetwork.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <memory>

#include <QUrl>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using list::DetailSlot;
using list::WorkContent;
using test::q;
using test::str;

// Reduces the rows to pairs of text and heading flag, which compare with == and print in a failure
// without any operators on PlanRow.
std::vector<std::pair<QString, bool>> planRows(const list::PlanDetail& plan) {
    std::vector<std::pair<QString, bool>> out;
    for (const list::PlanRow& row : plan.rows)
        out.emplace_back(row.text, row.heading);
    return out;
}

TEST(PlanDetailTest, ShowsTheFirstNonEmptyLinesAndCountsTheRest) {
    // Splits into six lines that count: One, Two, Three, the line of two spaces, Four and Five.
    // With a limit of 3 the other three are hidden, so "3 more lines"; with 5 only Five is, so "1
    // more line"; with 6 there is no count.
    const QString five = QStringLiteral("One\nTwo\n\nThree\n  \nFour\nFive\n");
    const struct {
        const char* name;
        QString text;
        int lines;
        std::vector<std::pair<QString, bool>> rows;
        std::optional<QString> more;
    } cases[] = {
        // Blank lines neither show nor count; a line of spaces is a line.
        {"three of six", five, 3, {{"One", false}, {"Two", false}, {"Three", false}}, "3 more lines"},
        {"five of six", five, 5,
         {{"One", false}, {"Two", false}, {"Three", false}, {"&nbsp;&nbsp;", false}, {"Four", false}},
         "1 more line"},
        {"all", five, 6,
         {{"One", false}, {"Two", false}, {"Three", false}, {"&nbsp;&nbsp;", false}, {"Four", false}, {"Five", false}},
         std::nullopt},
        {"none asked", QStringLiteral("One\nTwo"), 0, {}, "2 more lines"},
        {"empty", QString(), 14, {}, std::nullopt},
        // Headings lose every "#" and space at both ends, and only there.
        {"headings", QStringLiteral("## Plan ##\n#Steps\nKeep # this\n#\n"), 4,
         {{"Plan", true}, {"Steps", true}, {"Keep # this", false}, {"", true}}, std::nullopt},
        // Inline Markdown is read; markup shows as text and loads nothing.
        {"markdown", QStringLiteral("Run **all** `make test`\n<img src=\"http://127.0.0.1:9/x\"> ![x](http://127.0.0.1:9/y)"),
         2,
         {{"Run <b>all</b> <tt>make test</tt>", false},
          {"&lt;img src=&quot;http://127.0.0.1:9/x&quot;&gt; !<a href=\"http://127.0.0.1:9/y\">x</a>", false}},
         std::nullopt},
    };
    for (const auto& c : cases) {
        // The rows come back as rich text, so the expected values hold escaped markup, and leading
        // spaces as &nbsp;. A limit of 0 gives no rows but still counts the lines.
        const list::PlanDetail plan = list::planDetail(c.text, c.lines);
        EXPECT_EQ(planRows(plan), c.rows) << c.name;
        EXPECT_EQ(plan.more, c.more) << c.name;
    }
}

TEST(DiffDetailTest, ShowsTheHeaderTheEntriesAndEveryHiddenLine) {
    // Holds a header, two entries ("+ " and "→ "), a plain line and a closing count of 12. The
    // hidden total is the entries beyond the limit plus that count: with a limit of 0 it is 2 + 12
    // = 14, with 12 it is 0 + 12.
    const QString five = q("Edit app.cpp\n+ added line\n→ changed line\nplain line\n12 more lines");
    // The last line counts only when it reads as a number followed by "more lines"; otherwise it
    // adds nothing. In the overflow case the number does not fit, so just the hidden "+ y" is
    // left: "1 more line". In the saturating case adding that one entry to the largest 64-bit
    // count would overflow, so the sum stays at the maximum.
    const struct {
        const char* name;
        QString text;
        int lines;
        QString header;
        std::vector<std::pair<QString, bool>> rows;
        std::optional<QString> more;
    } cases[] = {
        // One entry beyond the limit and the 12 the agent wrote; the plain
        // line is neither shown nor counted.
        {"one of two", five, 1, "Edit app.cpp", {{"+ added line", true}}, "13 more lines"},
        {"both", five, 12, "Edit app.cpp", {{"+ added line", true}, {q("→ changed line"), false}}, "12 more lines"},
        {"none asked", five, 0, "Edit app.cpp", {}, "14 more lines"},
        // A one-line text: the header is also the last line.
        {"count alone", QStringLiteral("3 more lines"), 4, "3 more lines", {}, "3 more lines"},
        {"one more", QStringLiteral("Write a.txt\n+ x\n+ y"), 1, "Write a.txt", {{"+ x", true}}, "1 more line"},
        {"not a number", QStringLiteral("Edit\n+ x\nmany more lines"), 4, "Edit", {{"+ x", true}}, std::nullopt},
        {"spaces before the count", QStringLiteral("Edit\n   7 more lines"), 4, "Edit", {}, "7 more lines"},
        // A plus sign is read; a negative count would hide hidden entries.
        {"plus sign", QStringLiteral("Edit\n+ x\n+5 more lines"), 4, "Edit", {{"+ x", true}}, "5 more lines"},
        {"sign alone", QStringLiteral("Edit\n+ x\n  + more lines"), 4, "Edit", {{"+ x", true}}, std::nullopt},
        {"no negative count", QStringLiteral("Edit\n+ x\n+ y\n-1 more lines"), 1, "Edit", {{"+ x", true}},
         "1 more line"},
        // Digits beyond what a count holds add nothing and break nothing.
        {"overflow", QStringLiteral("Edit\n+ x\n+ y\n99999999999999999999 more lines"), 1, "Edit", {{"+ x", true}},
         "1 more line"},
        // The largest count there is, with an entry beyond the limit, stays
        // the largest count.
        {"saturates", QStringLiteral("Edit\n+ x\n+ y\n9223372036854775807 more lines"), 1, "Edit", {{"+ x", true}},
         "9223372036854775807 more lines"},
        // Blank lines count for the header and the last line, never as entries.
        {"blank first line", QStringLiteral("\n+ x\n"), 4, "", {{"+ x", true}}, std::nullopt},
        {"empty", QString(), 4, "", {}, std::nullopt},
        // Entries begin with the mark and a space.
        {"marks need a space", QStringLiteral("Edit\n+x\n\u2192y\n+ z"), 4, "Edit", {{"+ z", true}}, std::nullopt},
    };
    for (const auto& c : cases) {
        const list::DiffDetail diff = list::diffDetail(c.text, c.lines);
        EXPECT_EQ(diff.header, c.header) << c.name;
        // The flag is true for "+ " entries and false for "→ " ones, so a mix-up of the two marks
        // fails here even when the text is right.
        std::vector<std::pair<QString, bool>> rows;
        for (const list::DiffRow& row : diff.rows)
            rows.emplace_back(row.text, row.added);
        EXPECT_EQ(rows, c.rows) << c.name;
        EXPECT_EQ(diff.more, c.more) << c.name;
    }
    // The spoken form joins the header, the shown entries and the count with commas. It follows
    // the same limit as the rows: the arrow entry is left out and is part of the 13.
    EXPECT_EQ(list::diffDetail(five, 1).spoken, "Edit app.cpp, + added line, 13 more lines");
}

// Gives each test its own model and clock, with helpers that build loops and look up their
// sections. A loop can be passed to detailContent directly; it need not be in the model's list.
class WorkSlotsTest : public ::testing::Test {
  protected:
    // The body runs after the member initialisers, so model already refers to the owned model
    // here. The model's time is set to the test clock, the same clock the tests take their
    // timestamps from.
    WorkSlotsTest() : modelOwned(world.env()) { test::setNow(model, world.clock.now()); }

    // The id is fixed, so a test that puts several of these into one model has to give them
    // different ids. A missing detail (nullopt) and an empty one are different inputs: the first
    // gives no section, the second an empty one.
    Loop agentCard(Loop::Kind kind, std::optional<QString> tool, std::optional<QString> detail) {
        Loop l = test::loop(QStringLiteral("agent:1"), kind, Loop::Source::claudeCode);
        AgentRef agent;
        agent.tool = std::move(tool);
        agent.detail = std::move(detail);
        l.agent = agent;
        return l;
    }
    // The empty PromiseRef is there so that tests can write through l.promise at once.
    Loop promise() {
        Loop l = test::loop(QStringLiteral("promise:1"), Loop::Kind::promise);
        l.promise = PromiseRef{};
        return l;
    }
    // Keeps only the entries that carry work content, in their order on the card. It uses a local
    // list, so pointers returned by work() stay valid across a call to it.
    std::vector<DetailSlot> workSlotsOf(const Loop& loop, bool focused = false) {
        std::vector<DetailSlot> out;
        for (const list::DetailEntry& e : list::detailContent(loop, model, CardLayout::card, focused))
            if (e.work)
                out.push_back(e.slot);
        return out;
    }
    // Returns a pointer into content held by the entries member, so the next call to work() ends
    // the use of an earlier result. Null means either that the slot is absent or that its entry
    // has no work content.
    const WorkContent* work(const Loop& loop, DetailSlot slot, bool focused = false) {
        entries = list::detailContent(loop, model, CardLayout::card, focused);
        for (const list::DetailEntry& e : entries)
            if (e.slot == slot)
                return e.work.get();
        return nullptr;
    }

    // Declaration order matters: modelOwned is built from world.env(), and model is bound to what
    // modelOwned holds. Destruction runs the other way, so the world outlives the model.
    test::ModelWorld world;
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    // Holds the result of the last work() call; a local list there would leave the returned
    // pointer dangling.
    std::vector<list::DetailEntry> entries;
};

TEST_F(WorkSlotsTest, AgentDetailViewByKindToolAndFocus) {
    using View = WorkContent::View;
    // The tool decides the view only for approvals and questions: "Edit" on a waiting card and
    // "ExitPlanMode" on a reply both stay plain. Focus raises the limit from 4 to 14 for a plan
    // and from 4 to 12 for a diff. A view of nullopt means that no section is expected.
    const struct {
        Loop::Kind kind;
        std::optional<QString> tool;
        bool focused;
        std::optional<View> view;
        int lines;
    } cases[] = {
        {Loop::Kind::approval, QStringLiteral("ExitPlanMode"), true, View::planDetail, 14},
        {Loop::Kind::approval, QStringLiteral("ExitPlanMode"), false, View::planDetail, 4},
        {Loop::Kind::approval, QStringLiteral("MultiEdit"), true, View::diffDetail, 12},
        {Loop::Kind::approval, QStringLiteral("MultiEdit"), false, View::diffDetail, 4},
        {Loop::Kind::approval, QStringLiteral("Edit"), true, View::diffDetail, 12},
        {Loop::Kind::approval, QStringLiteral("Write"), true, View::diffDetail, 12},
        {Loop::Kind::approval, QStringLiteral("Bash"), true, View::plainDetail, 4},
        {Loop::Kind::approval, std::nullopt, true, View::plainDetail, 4},
        {Loop::Kind::question, QStringLiteral("request_review"), true, View::planDetail, 14},
        {Loop::Kind::question, QStringLiteral("request_review"), false, View::planDetail, 4},
        {Loop::Kind::question, QStringLiteral("AskUserQuestion"), true, std::nullopt, 0},
        {Loop::Kind::waiting, QStringLiteral("Edit"), true, View::plainDetail, 6},
        {Loop::Kind::reply, QStringLiteral("ExitPlanMode"), true, View::plainDetail, 4},
    };
    for (const auto& c : cases) {
        const Loop loop = agentCard(c.kind, c.tool, QStringLiteral("Header\n+ a"));
        const WorkContent* w = work(loop, DetailSlot::agentDetail, c.focused);
        const std::string name = str(enumText(c.kind) + QLatin1Char('/') + c.tool.value_or(QStringLiteral("none")) +
                                     (c.focused ? QStringLiteral(" focused") : QString()));
        // Compares presence first, so that a missing section stops the test before the pointer is
        // used. The continue below it is for the question that expects none.
        ASSERT_EQ(w != nullptr, c.view.has_value()) << name;
        if (!w)
            continue;
        EXPECT_EQ(w->view, *c.view) << name;
        EXPECT_EQ(w->lines, c.lines) << name;
        // A waiting card shows the end of its text, so the cut falls at the start; the other kinds
        // are cut at the end.
        EXPECT_EQ(w->cutAtStart, c.kind == Loop::Kind::waiting) << name;
    }
    // No detail, no slot.
    EXPECT_EQ(work(agentCard(Loop::Kind::approval, QStringLiteral("Edit"), std::nullopt), DetailSlot::agentDetail),
              nullptr);
}

TEST_F(WorkSlotsTest, AWaitingAgentShowsItsLastLinesAnyOtherItsWhole) {
    // Eight lines and a final newline. The newline does not count as a ninth line, so the last six
    // are 3 to 8, and the "…" is put directly before the 3. A text of exactly six lines stays as
    // it is, without the mark.
    const QString detail = QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n");
    const struct {
        Loop::Kind kind;
        QString detail;
        QString shown;
    } cases[] = {
        {Loop::Kind::waiting, detail, q("…3\n4\n5\n6\n7\n8")},
        {Loop::Kind::waiting, QStringLiteral("1\n2\n3\n4\n5\n6"), QStringLiteral("1\n2\n3\n4\n5\n6")},
        {Loop::Kind::waiting, QStringLiteral("one line"), QStringLiteral("one line")},
        {Loop::Kind::waiting, QString(), QString()},
        // The view cuts the others after four lines.
        {Loop::Kind::approval, detail, detail},
    };
    for (const auto& c : cases) {
        const WorkContent* w = work(agentCard(c.kind, std::nullopt, c.detail), DetailSlot::agentDetail);
        // Holds for the empty detail too: it has a value, so the section exists with empty text.
        ASSERT_TRUE(w) << str(c.detail);
        EXPECT_EQ(w->plainText, c.shown) << str(c.detail);
    }
}

TEST_F(WorkSlotsTest, PlanToApproveNeedsAnAgentThatCanTakeIt) {
    // A plan that can be approved, followed by three copies that each break one condition: work
    // has already started, the plan has no steps text, or the loop is not a promise.
    Loop planned = promise();
    planned.agentPlan = AgentPlan{QStringLiteral("1. Reproduce <b>it</b>\n2. Fix"), world.clock.now()};
    Loop started = planned;
    started.workStartedAt = world.clock.now();
    Loop cleared = planned;
    cleared.agentPlan->steps.reset();
    Loop reply = planned;
    reply.kind = Loop::Kind::reply;

    // No coding agent can start here.
    EXPECT_TRUE(workSlotsOf(planned).empty());
    // Has to come after the check above, which relies on no agent being available yet. The test
    // sets the link handler and the preferences together, so it does not tell which of them would
    // be enough alone.
    agentsState(model).claudeLinkHandler = true;
    // Claude Code heard from, with a folder to work in.
    coreState(model).mutatePrefs([](Preferences& p) {
        p.agentsHeardFrom = {QStringLiteral("claudeCode")};
        p.agentFolders = {QStringLiteral("/home/dana/app")};
    });
    const WorkContent* w = work(planned, DetailSlot::plan);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->view, WorkContent::View::planAsk);
    EXPECT_EQ(w->planLabel, "Plan for Claude Code");
    // The plan goes out as rich text: the agent's own tags are escaped, and the newline becomes
    // <br>.
    EXPECT_EQ(w->plan, "1. Reproduce &lt;b&gt;it&lt;/b&gt;<br>2. Fix");
    // Runs once an agent can start. Any earlier, these loops would come out empty for lack of an
    // agent, and the check would prove nothing about the loops themselves.
    for (const Loop& l : {started, cleared, reply})
        EXPECT_TRUE(workSlotsOf(l).empty()) << str(l.id);
}

TEST_F(WorkSlotsTest, StepsLabelNamesTheWorkingAgentForAPromiseOnly) {
    // Takes the loop by value, so the loops passed in stay without steps and can be used again. A
    // count of 0 gives an empty list, which is not the same as no list: on a promise the empty one
    // still gets its section.
    auto withSteps = [](Loop l, int count) {
        HandoffStepList steps;
        for (int i = 0; i < count; ++i) {
            HandoffStep step;
            step.title = QStringLiteral("Step %1").arg(i + 1);
            step.detail = QStringLiteral("How %1").arg(i + 1);
            steps.push_back(step);
        }
        l.steps = steps;
        return l;
    };
    // Each loop adds a stronger source on top of the weaker ones, so the label shows which one
    // wins: the run, then the session, then the work agent. The session loop carries both "codex"
    // and cursor, and must say Cursor.
    Loop codex = promise();
    codex.promise->workAgent = QStringLiteral("codex");
    Loop session = promise();
    session.promise->workAgent = QStringLiteral("codex");
    session.promise->agentSession = AgentSessionRef{Loop::Source::cursor, QStringLiteral("s"), QStringLiteral("/opt/example")};
    Loop run = session;
    run.agentRun = AgentRun{QStringLiteral("claudeCode"), QStringLiteral("s"), QStringLiteral("/opt/example"), {}};
    // An unknown run agent falls back to Claude Code and not to the session below it, which would
    // give Cursor.
    Loop unknownRun = session;
    unknownRun.agentRun = AgentRun{QStringLiteral("somebot"), QStringLiteral("s"), QStringLiteral("/opt/example"), {}};
    // The wording is singular for exactly one step; two steps and an empty list both take "these".
    // The hand-off keeps its section but has no label.
    const struct {
        const char* name;
        Loop loop;
        std::optional<QString> label;
    } cases[] = {
        {"one step", withSteps(codex, 1), QStringLiteral("Codex needs you for this")},
        {"two steps", withSteps(codex, 2), QStringLiteral("Codex needs you for these")},
        {"empty list", withSteps(codex, 0), QStringLiteral("Codex needs you for these")},
        {"no agent known", withSteps(promise(), 1), QStringLiteral("Claude Code needs you for this")},
        {"session before work agent", withSteps(session, 1), QStringLiteral("Cursor needs you for this")},
        {"run before session", withSteps(run, 1), QStringLiteral("Claude Code needs you for this")},
        {"unknown run agent", withSteps(unknownRun, 1), QStringLiteral("Claude Code needs you for this")},
        {"hand-off", withSteps(test::loop(QStringLiteral("h:1"), Loop::Kind::handoff, Loop::Source::claudeCode), 2),
         std::nullopt},
    };
    for (const auto& c : cases) {
        const WorkContent* w = work(c.loop, DetailSlot::steps);
        ASSERT_TRUE(w) << c.name;
        EXPECT_EQ(w->stepsLabel, c.label) << c.name;
    }
    // Steps of any other kind, or a promise without steps, show nothing.
    EXPECT_EQ(work(withSteps(test::loop(QStringLiteral("r:1")), 1), DetailSlot::steps), nullptr);
    // Works because withSteps changed only copies; codex itself never got a step list.
    EXPECT_EQ(work(codex, DetailSlot::steps), nullptr);

    // Only the next step is open and shows its detail.
    Loop two = withSteps(codex, 3);
    (*two.steps)[0].doneAt = world.clock.now();
    const WorkContent* w = work(two, DetailSlot::steps);
    // The size is checked along with the pointer, because the lines below index three steps.
    ASSERT_TRUE(w && w->steps.size() == 3);
    EXPECT_TRUE(w->steps[0].done && !w->steps[0].next && !w->steps[0].detail);
    EXPECT_TRUE(!w->steps[1].done && w->steps[1].next && w->steps[1].detail == QStringLiteral("How 2"));
    EXPECT_TRUE(!w->steps[2].done && !w->steps[2].next && !w->steps[2].detail);
}

// Compares the whole list of work slots, so a section that should not be there fails as surely as
// a missing one.
TEST_F(WorkSlotsTest, SlotsAfterTheDraftFollowTheModel) {
    Loop recap = test::loop(QStringLiteral("recap:1"), Loop::Kind::recap, Loop::Source::granola);
    Loop fix = promise();
    FixReporter reporter;
    reporter.name = QStringLiteral("Ana");
    fix.promise->reporters = FixReporterList{reporter};
    Loop elsewhere = promise();
    elsewhere.promise->othersToTell = TextList{QStringLiteral("tag")};
    // Both lists exist but are empty, which must count as nobody to tell: the section depends on
    // what the lists hold, not on their being set.
    Loop noneToTell = promise();
    noneToTell.promise->othersToTell = TextList{};
    noneToTell.promise->reporters = FixReporterList{};
    Loop reply = test::loop(QStringLiteral("reply:1"));

    EXPECT_EQ(workSlotsOf(recap), std::vector{DetailSlot::meetingRecap});
    EXPECT_EQ(workSlotsOf(fix), std::vector{DetailSlot::fixParts});
    EXPECT_EQ(workSlotsOf(elsewhere), std::vector{DetailSlot::fixParts});
    EXPECT_TRUE(workSlotsOf(noneToTell).empty());

    // The hold preview and the picker show on their own card only.
    dayState(model).setHoldPreview(HoldPreview{QStringLiteral("other"), HoldPreview::State::finding()});
    dayState(model).setHandingOff(QStringLiteral("other"));
    EXPECT_TRUE(workSlotsOf(reply).empty());
    dayState(model).setHoldPreview(
        HoldPreview{reply.id, HoldPreview::State::failed(QStringLiteral("No calendar"))});
    dayState(model).setHandingOff(reply.id);
    // With both states now naming this card, the two sections appear together, the preview before
    // the picker.
    EXPECT_EQ(workSlotsOf(reply), (std::vector{DetailSlot::holdPreview, DetailSlot::handOff}));
    const WorkContent* w = work(reply, DetailSlot::holdPreview);
    ASSERT_TRUE(w && w->hold);
    // The reason given to failed() is the text the card shows.
    EXPECT_EQ(w->hold->text, "No calendar");
}

TEST_F(WorkSlotsTest, WorkSlotsTakeTheirPlacesAmongTheOthers) {
    agentsState(model).claudeLinkHandler = true;
    // Claude Code heard from, with a folder to work in.
    coreState(model).mutatePrefs([](Preferences& p) {
        p.agentsHeardFrom = {QStringLiteral("claudeCode")};
        p.agentFolders = {QStringLiteral("/home/dana/app")};
    });
    Loop l = promise();
    l.agentPlan = AgentPlan{QStringLiteral("Fix it"), world.clock.now()};
    // Fills one promise with enough to bring out plan, agent detail, draft, steps and picker at
    // once, so that their order can be compared on a single card.
    l.agent = AgentRef{};
    l.agent->detail = QStringLiteral("Working");
    l.steps = HandoffStepList{HandoffStep{}};
    l.draft = QStringLiteral("Draft");
    dayState(model).setHandingOff(l.id);
    std::vector<DetailSlot> order;
    for (const list::DetailEntry& e : list::detailContent(l, model, CardLayout::card))
        order.push_back(e.slot);
    // Gives the position of a slot, or the size of the list when the slot is missing.
    const auto at = [&](DetailSlot s) { return std::ranges::find(order, s) - order.begin(); };
    // Shows that the last slot is present. The comparisons below form a chain of smaller positions
    // ending at it, so a missing slot, whose position is the list's size, breaks the chain.
    ASSERT_LT(at(DetailSlot::handOff), qsizetype(order.size()));
    EXPECT_LT(at(DetailSlot::plan), at(DetailSlot::agentDetail));
    EXPECT_LT(at(DetailSlot::agentDetail), at(DetailSlot::draft));
    EXPECT_LT(at(DetailSlot::draft), at(DetailSlot::steps));
    EXPECT_LT(at(DetailSlot::steps), at(DetailSlot::handOff));
}

TEST_F(WorkSlotsTest, TheCardFollowsItsFocusAndTheModel) {
    Loop edit = agentCard(Loop::Kind::approval, QStringLiteral("Edit"), QStringLiteral("Edit a\n+ 1\n+ 2\n+ 3\n+ 4\n+ 5"));
    // The view gets only an id, so the loop is put into the model before the view is made.
    coreState(model).setLoops({edit});
    LoopCardView view(model, edit.id);
    // Reads the view's slots anew on each call, so changes of focus or model show up in the next
    // check. An unknown kind gives an empty map, which is how the test sees that the preview has
    // gone.
    auto slot = [&](const char* kind) -> QVariantMap {
        for (const QVariant& s : view.detailSlots())
            if (s.toMap().value(QStringLiteral("kind")) == QLatin1String(kind))
                return s.toMap().value(QStringLiteral("work")).toMap();
        return {};
    };
    auto rowCount = [&] { return slot("agentDetail").value(QStringLiteral("rows")).toList().size(); };
    // The text has five entries. Unfocused, the limit of 4 leaves one for the count; focused, the
    // limit is 12, so all five show and the count reaches QML as an empty string.
    EXPECT_EQ(rowCount(), 4);
    EXPECT_EQ(slot("agentDetail").value(QStringLiteral("more")), "1 more line");
    view.setFocused(true);
    EXPECT_EQ(rowCount(), 5);
    EXPECT_EQ(slot("agentDetail").value(QStringLiteral("more")), "");

    dayState(model).setHoldPreview(HoldPreview{edit.id, HoldPreview::State::adding()});
    EXPECT_EQ(slot("holdPreview").value(QStringLiteral("state")), "adding");
    // Clearing the preview has to remove the section, not leave one with an empty state.
    dayState(model).setHoldPreview(std::nullopt);
    EXPECT_TRUE(slot("holdPreview").isEmpty());
    dayState(model).setHandingOff(edit.id);
    EXPECT_EQ(slot("handOff").value(QStringLiteral("view")), "handOff");
}

TEST_F(WorkSlotsTest, HostileAgentTextLoadsNothing) {
    test::FakeHttpServer server;
    const QString image = QStringLiteral("<img src=\"%1\">").arg(server.url(QStringLiteral("/x")).toString());
    const QString markdownImage = QStringLiteral("![x](%1)").arg(server.url(QStringLiteral("/y")).toString());
    // Puts an image link in the places the views read differently: the header, a "+ " entry, a
    // plain line and a heading. The closing count is too large to hold, so that path is drawn as
    // well.
    const QString detail = image + QLatin1Char('\n') + QStringLiteral("+ ") + image + QLatin1Char('\n') + markdownImage +
                           QStringLiteral("\n# ") + markdownImage + QStringLiteral("\n99999999999999999999 more lines");
    std::vector<Loop> loops;
    int n = 0;
    // These pairs lead to the plan, diff and plain views; the promise below adds the plan to
    // approve and the steps.
    for (const auto& [kind, tool] : std::vector<std::pair<Loop::Kind, QString>>{
             {Loop::Kind::approval, QStringLiteral("ExitPlanMode")},
             {Loop::Kind::approval, QStringLiteral("Edit")},
             {Loop::Kind::waiting, QString()},
             {Loop::Kind::question, QStringLiteral("request_review")}}) {
        Loop l = agentCard(kind, tool, detail);
        // Replaces the id shared by agentCard loops, since each view finds its loop by id.
        l.id = QStringLiteral("agent:%1").arg(++n);
        loops.push_back(l);
    }
    Loop planned = promise();
    planned.agentPlan = AgentPlan{detail, world.clock.now()};
    HandoffStep step;
    step.title = image;
    step.detail = markdownImage;
    planned.steps = HandoffStepList{step};
    loops.push_back(planned);
    // Without an agent that can start, the promise would have no plan section, and the hostile
    // plan would never be drawn.
    agentsState(model).claudeLinkHandler = true;
    // Claude Code heard from, with a folder to work in.
    coreState(model).mutatePrefs([](Preferences& p) {
        p.agentsHeardFrom = {QStringLiteral("claudeCode")};
        p.agentFolders = {QStringLiteral("/home/dana/app")};
    });
    coreState(model).setLoops(loops);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Applied before the first card is created, so no card is loaded by an engine without the
    // restriction.
    shell::restrictToLocalFiles(engine);
    QList<QQmlError> warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& w) { warnings += w; });
    for (const Loop& loop : loops) {
        // The engine is the parent and frees the view. The card is destroyed at the end of each
        // round, so it does not outlive the view it shows.
        auto* view = new LoopCardView(model, loop.id, &engine);
        QQmlComponent component(&engine);
        // The focused card has the higher line limits, so more of the hostile text is drawn.
        component.setData("import QtQuick\nimport Brenvix\nLoopCard { width: 420; height: 600; isFocused: true }",
                          QUrl(QStringLiteral("qrc:/test/Card.qml")));
        const std::unique_ptr<QObject> card(
            component.createWithInitialProperties({{QStringLiteral("card"), QVariant::fromValue(view)}}));
        ASSERT_TRUE(card) << str(component.errorString());
        // Image loads run through the event loop, so a request might not have been sent when the
        // card is created. Up to 20 rounds of 10 ms, about 200 ms per card, give it time to
        // arrive.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Looks at the server after the last card, so a request from any of them fails the test.
    EXPECT_TRUE(server.requests().empty());
    // Reports each QML warning as its own failure, so a card that draws but complains does not
    // pass.
    for (const QQmlError& w : warnings)
        ADD_FAILURE() << str(w.toString());
}

} // namespace
} // namespace brx

/*
 * Checks the line that sums up the follow-ups no longer waited on, from its wording to what its
 * menu and cross do. Finished loops with a resolution and a closing time go into the core state,
 * and LetGoLineModel turns them into a summary and entries. Dismissing stores the current time in
 * the preferences, and loops closed before it stay hidden; waiting again reopens a single loop.
 * Both actions stamp the model's own clock, so the tests set it before they act. The last test
 * drives the same actions through the QML view.
 */
#include "panel/LetGoLine.h"

#include "tests/panel/QuietLineWindow.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <QQuickItem>
#include <QSignalSpy>

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;

constexpr Timestamp kLetGoNow{760000000};
// These two texts are more than labels: the summary picks its wording by them. A list with both
// kinds gets the neutral "Stopped waiting on 3".
const char* const kLetGoAutomated = "Sent by an automation";
const char* const kLetGoQuiet = "Let go after three quiet weeks";

// By default the loop closed ten minutes before kLetGoNow, so a dismissal at kLetGoNow covers it.
// A test that needs a later one passes its own closing time.
Loop letGoneFollowUp(const char* id, const char* resolution, Timestamp closedAt = kLetGoNow - 600) {
    Loop l = test::loop(q(id), Loop::Kind::followUp);
    l.counterpart = QStringLiteral("Ana Lima");
    l.title = QStringLiteral("Invoice for May");
    l.status = Loop::Status::done;
    l.resolution = q(resolution);
    l.closedAt = closedAt;
    return l;
}

TEST(LetGoLineSummary, WordingByHowManyWentQuiet) {
    struct Case {
        std::vector<const char*> resolutions;
        const char* text;
    };
    const std::vector<Case> cases{
        {{kLetGoAutomated}, "Stopped waiting on 1 automated email · Review"},
        {{kLetGoAutomated, kLetGoAutomated}, "Stopped waiting on 2 automated emails · Review"},
        {{kLetGoQuiet, kLetGoQuiet, kLetGoQuiet}, "Let 3 go after three quiet weeks · Review"},
        {{kLetGoQuiet}, "Let 1 go after three quiet weeks · Review"},
        // Mixed: the reason is not named.
        {{kLetGoQuiet, kLetGoQuiet, kLetGoAutomated}, "Stopped waiting on 3 · Review"},
    };
    for (const Case& c : cases) {
        std::vector<Loop> loops;
        for (const char* r : c.resolutions)
            loops.push_back(letGoneFollowUp("f", r));
        // All loops of a case share the id "f", which does no harm: the summary counts loops, not
        // distinct ids.
        EXPECT_EQ(list::letGoSummary(loops), QString::fromUtf8(c.text)) << c.text;
    }
}

TEST(LetGoLineSummary, EntriesNameThePersonAndDoubleTheAmpersand) {
    Loop l = letGoneFollowUp("f", kLetGoAutomated);
    l.counterpart = QStringLiteral("R&D Team");
    const std::vector<list::LetGoEntry> entries = list::letGoEntries({l});
    ASSERT_EQ(entries.size(), 1u);
    // The title is menu text, where a single ampersand would mark a shortcut letter and vanish, so
    // it is doubled. The help is plain text and keeps "R&D" as it is.
    EXPECT_EQ(entries[0].title, QStringLiteral("R&&D Team: ") + l.displayTitle());
    EXPECT_EQ(entries[0].help, QStringLiteral("Wait on R&D Team again; Brenvix won't let this one go"));
    EXPECT_EQ(entries[0].id, q("f"));
}

// The line is built while the model is still empty and before SetUp sets the clock, so the tests
// also rely on it following later changes. It must stay the last member, as it refers to the
// model.
struct LetGoWorld : ::testing::Test {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    LetGoLineModel line{model};
    void SetUp() override { test::setNow(model, kLetGoNow); }
};

TEST_F(LetGoWorld, GotItHidesTheLineUntilAnotherIsLetGo) {
    coreState(model).setLoops({letGoneFollowUp("a", kLetGoAutomated), letGoneFollowUp("b", kLetGoQuiet)});
    ASSERT_TRUE(line.shown());
    EXPECT_EQ(line.entries().size(), 2);

    // Watching starts after the loops are set, so only the dismissal is counted. At least one
    // signal is asked for; more would be fine.
    QSignalSpy changed(&line, &LetGoLineModel::changed);
    line.dismiss();
    EXPECT_FALSE(line.shown());
    EXPECT_EQ(coreState(model).prefs().letGoSeenAt, kLetGoNow);
    EXPECT_GE(changed.count(), 1);
    // Its cross, still fading out, hides nothing more.
    test::setNow(model, kLetGoNow + 30);
    // With nothing left to show, a second dismissal must not move the stored time. Were it moved
    // to 30 seconds later, a loop let go at second 10 would be hidden without having been seen.
    line.dismiss();
    EXPECT_EQ(coreState(model).prefs().letGoSeenAt, kLetGoNow);

    // One let go a minute later brings the line back with only that one.
    test::setNow(model, kLetGoNow + 60);
    // The two dismissed loops stay in the list beside the new one. Only "c", closed 60 seconds
    // after the stored time, may come back.
    std::vector<Loop> loops = coreState(model).loops();
    loops.push_back(letGoneFollowUp("c", kLetGoQuiet, kLetGoNow + 60));
    coreState(model).setLoops(loops);
    ASSERT_TRUE(line.shown());
    EXPECT_EQ(line.summary(), QStringLiteral("Let 1 go after three quiet weeks · Review"));
    ASSERT_EQ(line.entries().size(), 1);
    EXPECT_EQ(line.entries()[0].toMap().value(QStringLiteral("id")).toString(), q("c"));
}

TEST_F(LetGoWorld, WaitingAgainOnTheLastRemovesTheLine) {
    coreState(model).setLoops({letGoneFollowUp("a", kLetGoAutomated), letGoneFollowUp("b", kLetGoAutomated)});
    test::setNow(model, kLetGoNow + 30);
    line.waitAgain(q("a"));
    EXPECT_EQ(line.summary(), QStringLiteral("Stopped waiting on 1 automated email · Review"));
    line.waitAgain(q("b"));
    EXPECT_FALSE(line.shown());

    // The loop keeps its place in the list when it is reopened, so index 1 is still "b".
    const Loop& b = coreState(model).loops()[1];
    EXPECT_EQ(b.status, Loop::Status::open);
    EXPECT_FALSE(b.resolution);
    EXPECT_FALSE(b.closedAt);
    // This mark is what the entry's help promises: the loop is waited on even though it was let go
    // once.
    EXPECT_EQ(b.waitAnyway, std::optional<bool>(true));
    EXPECT_EQ(b.reopenedAt, kLetGoNow + 30);
    // An id no loop has changes nothing, nor one that has left the line
    // (its menu fading out with it).
    line.waitAgain(q("gone"));
    EXPECT_FALSE(line.shown());
    test::setNow(model, kLetGoNow + 90);
    line.waitAgain(q("b"));
    // By now "b" is open and off the line, so the call at second 90 is ignored and the time from
    // second 30 stands.
    EXPECT_EQ(coreState(model).loops()[1].reopenedAt, kLetGoNow + 30);
}

TEST_F(LetGoWorld, TheLinesMenuWaitsAgainAndItsCrossHidesIt) {
    coreState(model).setLoops({letGoneFollowUp("a", kLetGoAutomated), letGoneFollowUp("b", kLetGoQuiet)});
    test::QuietLineWindow w("LetGoLine", &line);
    ASSERT_TRUE(w.view) << w.window->error;
    // The menu row is found by its full text, the person and the title, which is how the entry for
    // the first loop reads.
    QQuickItem* row = w.openMenuAt(QStringLiteral("Ana Lima: ") + coreState(model).loops()[0].displayTitle());
    ASSERT_TRUE(row);
    // The row's signal is raised by name, so the test needs no mouse position inside the menu.
    QMetaObject::invokeMethod(row, "triggered");
    EXPECT_EQ(coreState(model).loops()[0].status, Loop::Status::open);
    EXPECT_EQ(line.entries().size(), 1);

    // One entry is left after the menu pick, so the line and its cross are still there to be
    // found.
    QQuickItem* cross = test::shownItem(w.view, "QQuickAbstractButton", "help", QStringLiteral("Got it: hide this note"));
    ASSERT_TRUE(cross);
    QMetaObject::invokeMethod(cross, "clicked");
    EXPECT_FALSE(line.shown());
    EXPECT_EQ(coreState(model).prefs().letGoSeenAt, kLetGoNow);
}

} // namespace
} // namespace brx

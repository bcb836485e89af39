// The fixes handed to coding agents on their own since the plan started:
// the window, one id per card, the agents named, ready against working, the
// sentence, and bringing the open cards up.

#include "day/StartedFixes.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FixRecords.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <QDateTime>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::started_fixes_test {
namespace {

// 08:00 UTC on Thursday 4 March 2027.
const Timestamp kNow = Timestamp::fromUnixSeconds(1804147200);
// In seconds, the unit that is added to and taken from a Timestamp here.
constexpr double kHour = 3600;

// Builds a fix card whose cloud run began two hours ago and has no result yet. With nullopt for
// the agent no cloud run is added, which stands for a fix started some other way. The
// test::fixCard() card must come with its promise, as the run is stored in it.
Loop fix(const char* id, std::optional<const char*> agent = "Cursor") {
    Loop l = test::fixCard(QString::fromUtf8(id), QStringLiteral("Fix ") + QString::fromUtf8(id));
    if (agent) {
        CloudRun run;
        run.agentName = QString::fromUtf8(*agent);
        run.startedAt = kNow - 2 * kHour;
        l.promise->cloudRun = run;
    }
    return l;
}

// Builds the log entry for a started fix. The time is part of the id, so two starts of one card
// get different ids. The agent is the part of the text before the dot, but the name in the card's
// cloud run goes first: the default text says Cursor even for a card run by Codex.
Activity started(const Loop& card, Timestamp at, std::optional<const char*> text = "Cursor \u00B7 started") {
    Activity a;
    a.id = card.id + QStringLiteral("@") + QString::number(at.seconds);
    a.at = at;
    a.kind = Activity::Kind::fixStarted;
    if (text) a.text = QString::fromUtf8(*text);
    a.card = card;
    return a;
}

// The zone and locale are declared before the model, so they are in place when it is built and are
// put back after it is gone. Demo mode is turned off because startedFixes() gives nothing while it
// is on.
struct StartedFixesTest : ::testing::Test {
    test::ScopedTimeZone zone{"UTC"};
    test::ScopedLocale locale;
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;

    StartedFixesTest() {
        test::setNow(model, kNow);
        coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    }
    // Replaces the cards, the log and the plan start together, so a test can call it again without
    // leftovers. Leaving out planStarted clears the plan start, and the window then covers the
    // last day.
    void stand(const std::vector<Loop>& loops, const std::vector<Activity>& log,
               std::optional<Timestamp> planStarted = std::nullopt) {
        coreState(model).setLoops(loops);
        listState(model).setActivity(log);
        dayState(model).setPlanStartedAt(planStarted);
    }
};

TEST_F(StartedFixesTest, TheWindowOneIdPerCardAndReadyAgainstWorking) {
    // Ten hours before 08:00 is 22:00 the evening before, so this plan counts as overnight.
    const Timestamp plan = kNow - 10 * kHour;
    Loop working = fix("working");
    Loop ready = fix("ready", "Codex");
    ready.promise->cloudRun->readyAt = kNow - kHour;
    // Has no readyAt, but a pull request page makes it ready to review as well.
    Loop page = fix("page", "Codex");
    page.promise->cloudRun->pullRequestPage = Url(QStringLiteral("https://x.test/pr/new"));
    Loop stopped = fix("stopped");
    stopped.promise->cloudRun->stoppedAt = kNow - kHour;
    Loop merged = fix("merged");
    merged.promise->mergedAt = kNow - kHour;
    Loop done = fix("done", "Claude Code");
    done.status = Loop::Status::done;
    Loop local = fix("local", std::nullopt);
    Loop early = fix("early");
    Loop late = fix("late");
    // The log is not in time order: "ready" began six hours ago and "working" five, yet "working"
    // is entered first. The result must put the earliest start first, and the three that began
    // three hours ago keep the order they have in the log.
    stand({working, ready, page, stopped, merged, done, local, early, late},
          {
              started(working, kNow - 5 * kHour),
              started(ready, kNow - 6 * kHour),
              started(working, kNow - 4 * kHour, "Devin \u00B7 again"), // the card is listed once
              started(page, kNow - 3 * kHour),
              started(stopped, kNow - 3 * kHour),
              started(merged, kNow - 3 * kHour),
              started(done, kNow - 2 * kHour),
              started(local, kNow - kHour, "Windsurf \u00B7 on this Mac"),
              started(early, plan),  // exactly at the start: out
              started(late, kNow + 1), // after now: out
          },
          plan);
    const std::optional<day::StartedFixes> fixes = day::startedFixes(model);
    ASSERT_TRUE(fixes.has_value());
    EXPECT_EQ(fixes->ids, (std::vector<QString>{QStringLiteral("ready"), QStringLiteral("working"),
                                                QStringLiteral("page"), QStringLiteral("stopped"),
                                                QStringLiteral("merged"), QStringLiteral("done"),
                                                QStringLiteral("local")}));
    // Agents come in the order of their fixes, each named once. Devin is missing because the cloud
    // run of "working" says Cursor. Windsurf is taken from the entry's text, as "local" has no
    // cloud run.
    EXPECT_EQ(fixes->agents, (std::vector<QString>{QStringLiteral("Codex"), QStringLiteral("Cursor"),
                                                   QStringLiteral("Claude Code"), QStringLiteral("Windsurf")}));
    // These are "ready" and "page". Only "working" counts as working, so the stopped, merged, done
    // and local fixes are among the seven ids but in neither count. The two counts therefore need
    // not add up to the number of fixes.
    EXPECT_EQ(fixes->ready, 2);
    EXPECT_EQ(fixes->working, 1);
    EXPECT_EQ(fixes->since, plan);
    EXPECT_TRUE(fixes->overnight);

    // An entry exactly at now is taken.
    stand({working}, {started(working, kNow)}, plan);
    // Together with "early" and "late" above, this fixes the window's edges: the plan's start is
    // left out and now is let in.
    ASSERT_TRUE(day::startedFixes(model).has_value());
    // Demo mode and an empty window give none.
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    EXPECT_FALSE(day::startedFixes(model).has_value());
    EXPECT_TRUE(day::startedFixCardIDs(model).empty());
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    // An empty log gives no value at all, not a result with zero counts.
    stand({working}, {}, plan);
    EXPECT_FALSE(day::startedFixes(model).has_value());
}

TEST_F(StartedFixesTest, TheSentenceTellsWhenHowManyByWhomAndHowTheyStand) {
    auto fixes = [](int ids, std::vector<QString> agents, qint64 ready, qint64 working, bool overnight) {
        day::StartedFixes f;
        // The sentence needs just the number of ids, so any distinct text will do.
        for (int i = 0; i < ids; ++i)
            f.ids.push_back(QString::number(i));
        f.agents = std::move(agents);
        f.ready = ready;
        f.working = working;
        f.overnight = overnight;
        // Three days before Thursday the 4th is Monday the 1st. The sentence names this day when
        // overnight is false.
        f.since = kNow - 3 * 86400; // a Monday
        return f;
    };
    struct Case {
        day::StartedFixes fixes;
        const char* text;
    } cases[] = {
        {fixes(3, {QStringLiteral("Cursor"), QStringLiteral("Codex")}, 1, 2, true),
         "Started overnight: 3 fixes (Cursor and Codex), 1 ready to review, 2 still working"},
        {fixes(1, {QStringLiteral("Cursor")}, 0, 1, false), "Started since Monday: 1 fix (Cursor), 1 still working"},
        {fixes(2, {QStringLiteral("Cursor")}, 0, 0, true), "Started overnight: 2 fixes (Cursor)"},
        {fixes(2, {}, 0, 0, true), "Started overnight: 2 fixes"},
        {fixes(3, {QStringLiteral("Cursor"), QStringLiteral("Codex"), QStringLiteral("Claude Code")}, 2, 0, true),
         "Started overnight: 3 fixes (Cursor, Codex, and Claude Code), 2 ready to review"},
    };
    // The rows also show what is left out: a count of zero drops its part of the sentence, and an
    // empty list of agents drops the brackets. One fix is written in the singular, and three
    // agents get a comma before "and".
    for (const Case& c : cases)
        EXPECT_EQ(day::startedFixesText(c.fixes), QString::fromUtf8(c.text));
}

TEST_F(StartedFixesTest, APlanStartedDaysAgoIsNotOvernightAndNoPlanIsTheLastDay) {
    Loop working = fix("working");
    const Timestamp monday = kNow - 3 * 86400;
    // The fix itself began an hour ago, so it is the plan's age, not the fix's, that decides
    // against overnight.
    stand({working}, {started(working, kNow - kHour)}, monday);
    ASSERT_TRUE(day::startedFixes(model).has_value());
    EXPECT_FALSE(day::startedFixes(model)->overnight);
    EXPECT_TRUE(day::startedFixesText(*day::startedFixes(model)).startsWith(QStringLiteral("Started since Monday:")));
    // Without a plan the window opens 24 hours before now, so a start 23 hours ago is in and the
    // one 25 hours ago further down is out. This window counts as overnight.
    stand({working}, {started(working, kNow - 23 * kHour)});
    ASSERT_TRUE(day::startedFixes(model).has_value());
    EXPECT_TRUE(day::startedFixes(model)->overnight);
    EXPECT_EQ(day::startedFixesWindowStart(model), kNow - 86400);
    stand({working}, {started(working, kNow - 25 * kHour)});
    EXPECT_FALSE(day::startedFixes(model).has_value());
}

TEST_F(StartedFixesTest, TheOpenCardsComeUpOneDirectlyOrSeveralAsADeck) {
    Loop a = fix("a");
    Loop b = fix("b");
    Loop closed = fix("closed");
    closed.status = Loop::Status::done;
    Loop snoozed = fix("snoozed");
    // Snoozed until five hours from now, so the card is still asleep when the cards are brought
    // up.
    snoozed.snoozedUntil = kNow + 5 * kHour;
    const std::vector<Activity> log{started(b, kNow - 5 * kHour), started(closed, kNow - 4 * kHour),
                                    started(snoozed, kNow - 3 * kHour), started(a, kNow - 2 * kHour)};

    stand({a, b, closed, snoozed}, log);
    // Closed and snoozed cards are left out here, though startedFixes() does list a closed one.
    // The order is that of the starts, b before a, not that of the cards in the model.
    EXPECT_EQ(day::startedFixCardIDs(model), (std::vector<QString>{QStringLiteral("b"), QStringLiteral("a")}));
    day::showStartedFixCards(model);
    ASSERT_TRUE(listState(model).deck().has_value());
    EXPECT_EQ(listState(model).deck()->queue, (TextList{QStringLiteral("b"), QStringLiteral("a")}));
    // With a deck, the first card of its queue is the one in focus.
    EXPECT_EQ(coreState(model).focusedLoopID(), std::optional(QStringLiteral("b")));

    // Clears what the first call left behind, so the checks below see the work of the next call
    // alone.
    listState(model).setDeck(std::nullopt);
    coreState(model).setFocusedLoopID(std::nullopt);
    // Three cards are in the model but a is the one left open, so it is focused directly and no
    // deck is made.
    stand({a, closed, snoozed}, {started(a, kNow - 2 * kHour), started(closed, kNow - kHour)});
    day::showStartedFixCards(model);
    EXPECT_FALSE(listState(model).deck().has_value());
    EXPECT_EQ(coreState(model).focusedLoopID(), std::optional(QStringLiteral("a")));

    coreState(model).setFocusedLoopID(std::nullopt);
    // With no open card the call must change nothing: no empty deck and no focus on the closed
    // card.
    stand({closed}, {started(closed, kNow - kHour)});
    day::showStartedFixCards(model);
    EXPECT_FALSE(listState(model).deck().has_value());
    EXPECT_FALSE(coreState(model).focusedLoopID().has_value());
}

} // namespace
} // namespace brx::started_fixes_test

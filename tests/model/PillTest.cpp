// The menu-bar pill: its four rules, when it is recomputed, holding it around
// a batch, and the customer-fix changes that go through the same path.

#include "model/Pill.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/records/Moment.h"
#include "model/records/ShortLabels.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "trackers/FixChanges.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::kWednesday;
using test::local;
using test::loop;

// Two ways to read the pill are used on purpose: pill() computes it afresh from the present state,
// while coreState(model).pill() is the kept value, which is right only if the change before it
// triggered a refresh.
class PillRules : public ::testing::Test {
  protected:
    // Ten in the morning lies before the wind-down, so tests start in working hours unless they
    // move the clock.
    void SetUp() override { test::setNow(model, local(kWednesday, 10, 0)); }
    Pill pill() { return computePill(model, needsYou(model)); }

    test::ModelWorld world;
    // Built from the world's environment, so it has to be declared after world; being destroyed in
    // reverse order, the model also goes first.
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
};

TEST_F(PillRules, MeetingWithinTenMinutesOrJustStartedTakesThePill) {
    struct Case {
        // Seconds from now to the start; a negative value is a meeting already under way.
        double startsIn;
        std::optional<QString> text; // none: the meeting is not shown
    };
    // Both ends of the window are tried: 600 seconds shows and 601 doesn't, -59 still reads "now"
    // and -60 is over. Parts are rounded up, so 0.4 becomes 1 sec and 61 seconds become 2 min.
    const std::vector<Case> cases = {
        {600, "Design review in 10 min"}, {601, std::nullopt},           {45, "Design review in 45 sec"},
        {0.4, "Design review in 1 sec"},  {61, "Design review in 2 min"}, {0, "Design review now"},
        {-59, "Design review now"},       {-60, std::nullopt},
    };
    // One plain card lies behind the meetings, so a row without a shown meeting falls back to the
    // count "1".
    coreState(model).setLoops({loop("a")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startsIn);
        coreState(model).setMeetings(
            {test::halfHourMeeting("Design review", coreState(model).exactNow + c.startsIn)});
        const Pill p = pill();
        if (c.text) {
            EXPECT_EQ(p, (Pill{"video", *c.text, false}));
            EXPECT_EQ(coreState(model).pill(), p); // the meetings' change refreshed it
        } else {
            EXPECT_EQ(p, (Pill{"brenvix.mark", "1", false}));
        }
    }
    // The meeting stored first wins, not the nearer one; a long title is
    // shortened at whole words.
    coreState(model).setMeetings(
        {test::halfHourMeeting("A planning meeting with a very long title", coreState(model).exactNow + 500),
         test::halfHourMeeting("Near", coreState(model).exactNow + 30)});
    // 500 seconds are 8.3 minutes, rounded up to 9. Had the nearer meeting won, the text would
    // speak of 30 seconds.
    EXPECT_EQ(pill().text, QString("A planning meeting with a") + QChar(0x2026) + " in 9 min");
}

TEST_F(PillRules, AgentsWaitingComeBeforeTheCountEvenAfterTheWindDown) {
    // An approval and a question both count as agents waiting, which makes the two in the text.
    std::vector<Loop> loops = {loop("ask", LoopKind::approval, Loop::Source::claudeCode),
                               loop("q", LoopKind::question)};
    // Ten plain cards are added so that the agents' text has a count to displace.
    for (int i = 0; i < 10; ++i)
        loops.push_back(loop(QStringLiteral("r%1").arg(i)));
    coreState(model).setLoops(loops);
    EXPECT_EQ(pill(), (Pill{"terminal", "2 agents need you", false}));
    // At 18:00 the day has wound down, when plain cards alone would show the moon and "left".
    test::setNow(model, local(kWednesday, 18, 0));
    EXPECT_EQ(pill(), (Pill{"terminal", "2 agents need you", false}));
    // A meeting two minutes away outranks the waiting agents; it is taken away again so that their
    // text returns.
    coreState(model).setMeetings({test::halfHourMeeting("Sync", coreState(model).exactNow + 120)});
    EXPECT_EQ(pill().symbol, "video");
    coreState(model).setMeetings({});
    // Only the approval is left now, which switches the text to the singular.
    changeLoop(model, "q", [](Loop& l) { l.status = Loop::Status::done; });
    EXPECT_EQ(coreState(model).pill(), (Pill{"terminal", "Agent needs you", false}));
}

TEST_F(PillRules, WindDownDecidesBetweenCountLeftAndAllClear) {
    struct Case {
        const char* what;
        int hour;
        // None follows the clock, false keeps the day open past the wind-down, and true closes it
        // early.
        std::optional<bool> overridden;
        int cards;
        Pill expected;
    };
    // An empty list gives no text during work and "All clear" afterwards. The override beats the
    // hour both ways: four cards read "4" at 17:00 with false and "4 left" at 10:00 with true.
    const std::vector<Case> cases = {
        {"working, nothing", 10, std::nullopt, 0, {"brenvix.mark", "", false}},
        {"working, four", 10, std::nullopt, 4, {"brenvix.mark", "4", false}},
        {"after, nothing", 17, std::nullopt, 0, {"brenvix.mark", "All clear", false}},
        {"after, four", 17, std::nullopt, 4, {"moon", "4 left", false}},
        {"after, kept open today", 17, false, 4, {"brenvix.mark", "4", false}},
        {"working, closed early today", 10, true, 4, {"moon", "4 left", false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows share one model, so hour, override and cards are set again for each, including
        // the empty ones.
        test::setNow(model, local(kWednesday, c.hour, 0));
        dayState(model).setShutdownOverride(c.overridden);
        std::vector<Loop> loops;
        for (int i = 0; i < c.cards; ++i)
            loops.push_back(loop(QStringLiteral("r%1").arg(i)));
        coreState(model).setLoops(loops);
        EXPECT_EQ(coreState(model).pill(), c.expected);
    }
}

TEST_F(PillRules, NewMarkNeedsALookAndARealCardAddedSince) {
    // The look was ten minutes ago; the offsets passed to added are seconds from it, so -60 is a
    // card from before the look and 60 one from after it.
    const Timestamp looked = coreState(model).exactNow - 600;
    const auto added = [&](const QString& id, double at, bool demo) {
        Loop l = loop(id);
        l.addedAt = looked + at;
        l.isDemo = demo;
        return l;
    };
    // No look is stored yet, so neither card can set the mark.
    coreState(model).setLoops({added("before", -60, false), added("sample", 60, true)});
    EXPECT_FALSE(coreState(model).pill().hasNew);
    dayState(model).setLastLookedAt(looked);
    EXPECT_FALSE(coreState(model).pill().hasNew); // only a sample came since

    addLoop(model, added("new", 60, false));
    EXPECT_TRUE(coreState(model).pill().hasNew);
    dayState(model).setLastLookedAt(std::nullopt); // never looked: nothing counts as new
    EXPECT_FALSE(coreState(model).pill().hasNew);
    dayState(model).setLastLookedAt(coreState(model).exactNow); // looked now: the mark goes
    EXPECT_FALSE(coreState(model).pill().hasNew);
    // The sample is part of the number although it never sets the mark: before, sample and new
    // make three.
    EXPECT_EQ(coreState(model).pill().text, "3");
}

TEST_F(PillRules, EverySingleChangeRecomputesFromTheFreshList) {
    coreState(model).setLoops({loop("a"), loop("b"), loop("c")});
    ASSERT_EQ(coreState(model).pill().text, "3");
    // Each observer of the pill sees it already matching the list.
    std::vector<QString> seen;
    // Pairs the pill's text with the length of the list at the moment of the signal. A signal sent
    // before the list was fresh would leave a pair that differs, such as "3/2".
    QObject::connect(&coreState(model), &CoreState::pillChanged, [&] {
        seen.push_back(coreState(model).pill().text + "/" + QString::number(needsYou(model).size()));
    });
    // Three cards become two with a snoozed, one with b done, and two again when the snooze of a
    // is lifted.
    changeLoop(model, "a", [&](Loop& l) { l.snoozedUntil = coreState(model).exactNow + 3600; });
    changeLoop(model, "b", [](Loop& l) { l.status = Loop::Status::done; });
    changeLoop(model, "a", [](Loop& l) { l.snoozedUntil.reset(); });
    EXPECT_EQ(seen, (std::vector<QString>{"2/2", "1/1", "2/2"}));

    // The snooze of a card ending as the shown time moves on.
    changeLoop(model, "c", [&](Loop& l) { l.snoozedUntil = coreState(model).exactNow + 30; });
    EXPECT_EQ(coreState(model).pill().text, "1");
    // No loop is changed here. Moving the time to exactly the end of the snooze is enough to bring
    // c back beside a.
    list::advanceClock(model, coreState(model).exactNow + 30);
    EXPECT_EQ(coreState(model).pill().text, "2");
}

TEST_F(PillRules, HeldRefreshRecomputesOnceWhenReleasedByTheOutermostHolder) {
    std::vector<Loop> loops;
    for (int i = 0; i < 100; ++i)
        loops.push_back(loop(QStringLiteral("r%1").arg(i)));
    coreState(model).setLoops(loops);
    ASSERT_EQ(coreState(model).pill().text, "100");
    // Attached after the hundred cards are in, so their own refresh isn't counted.
    QSignalSpy pills(&coreState(model), &CoreState::pillChanged);

    // Each holder saves the value it found and later puts that back, instead of plainly releasing.
    // Here outer is false and inner is true, so the inner holder's restore leaves the refresh
    // held.
    const bool outer = coreState(model).pillRefreshHeld;
    setPillRefreshHeld(model, true);
    const bool inner = coreState(model).pillRefreshHeld;
    setPillRefreshHeld(model, true);
    for (int i = 0; i < 100; ++i)
        changeLoop(model, QStringLiteral("r%1").arg(i), [](Loop& l) { l.status = Loop::Status::done; });
    setPillRefreshHeld(model, inner);                       // an outer caller still holds it
    EXPECT_FALSE(coreState(model).keptNeedsYou.hasValue()); // nothing computed the list meanwhile
    EXPECT_EQ(coreState(model).pill().text, "100");
    // Puts back false, which ends the hold and makes up for all hundred changes with one recompute
    // and one signal, from "100" to an empty text.
    setPillRefreshHeld(model, outer);
    EXPECT_EQ(pills.count(), 1);
    EXPECT_EQ(coreState(model).pill().text, "");
}

TEST_F(PillRules, FixChangesGoThroughTheSingleChange) {
    Loop fix = loop("fix", LoopKind::promise);
    fix.promise = PromiseRef{};
    fix.promise->fixes = CustomerReport::bug;
    FixReporter ann;
    ann.name = "Ann";
    fix.promise->reporters = FixReporterList{ann};
    // Differs from fix only in its id and merge time, so a refused draft must be due to the merge.
    // The loop "plain" has no promise reference at all.
    Loop merged = fix;
    merged.id = "merged";
    merged.promise->mergedAt = coreState(model).exactNow;
    coreState(model).setLoops({fix, merged, loop("plain", LoopKind::promise)});
    QSignalSpy loops(&coreState(model), &CoreState::loopsChanged);

    trackers::putFixNoteDraft(model, "fix", "Fixed, thanks");
    trackers::putFixNoteDraft(model, "merged", "Fixed, thanks");
    trackers::putFixNoteDraft(model, "plain", "Fixed, thanks");
    EXPECT_EQ(findLoop(model, "fix")->draft, "Fixed, thanks");
    EXPECT_FALSE(findLoop(model, "merged")->draft);
    EXPECT_FALSE(findLoop(model, "plain")->draft);
    // A draft already there is kept; a second text does not replace it.
    trackers::putFixNoteDraft(model, "fix", "Another");
    EXPECT_EQ(findLoop(model, "fix")->draft, "Fixed, thanks");

    // The callback gets the present reporters and returns the whole new list, so it has to carry
    // over the ones to keep.
    trackers::setFixReporters(model, "fix", [](const FixReporterList& now) {
        FixReporterList out = now;
        FixReporter bo;
        bo.name = "Bo";
        out.push_back(bo);
        return out;
    });
    ASSERT_EQ(findLoop(model, "fix")->promise->reporters->size(), 2u);
    EXPECT_EQ(findLoop(model, "fix")->promise->reporters->back().name, "Bo");
    trackers::setFixReporters(model, "fix", [](const FixReporterList&) { return FixReporterList{}; });
    EXPECT_FALSE(findLoop(model, "fix")->promise->reporters) << "no reporter left is stored as none";
    // Six equals the calls above, four for drafts and two for reporters, counting the three that
    // left the draft as it was.
    EXPECT_EQ(loops.count(), 6);
    EXPECT_TRUE(coreState(model).saveScheduled);
}

TEST(ShortDuration, NowSecondsThenMinutesRoundedUp) {
    // Zero and below read "now". Seconds run up to 59, 60 is exactly one minute, and 61 already
    // gives two because a begun minute counts in full.
    const std::vector<std::pair<qint64, QString>> cases = {
        {-5, "now"}, {0, "now"}, {1, "1 sec"}, {59, "59 sec"}, {60, "1 min"}, {61, "2 min"}, {600, "10 min"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(waitText(seconds), text) << seconds;
}

} // namespace
} // namespace brx

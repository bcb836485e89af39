// The queue of Slack events to handle again: what a handling queues, and the
// pass that hands due events back with back-off, keeps those not due, drops
// the old and merges what came meanwhile.

#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"

#include "slack/SlackRetry.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::slack_retry {
namespace {

using slack::queueSlackRetry;
using slack::retrySlackMessages;

const Timestamp kNow = Timestamp::fromUnixSeconds(1'800'000'000);

SlackMessageEvent eventAt(double unix, const QString& channel = QStringLiteral("C1")) {
    SlackMessageEvent e;
    e.channel = channel;
    e.channelType = QStringLiteral("channel");
    e.ts = QString::number(qint64(unix)) + QStringLiteral(".000000");
    return e;
}

struct RetryWorld {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    std::vector<SlackMessageEvent> handled;

    RetryWorld() {
        coreState(model).exactNow = kNow;
        // The AI answered after its last pause.
        syncState(model).modelPausedAt = kNow - 600;
        syncState(model).modelAnsweredAt = kNow - 60;
    }
    // One pass in which every handling gives `answer`.
    void pass(SlackHandling answer) {
        test::finish(retrySlackMessages(model, [this, answer](AppModel&, SlackMessageEvent e) -> QCoro::Task<SlackHandling> {
            handled.push_back(e);
            co_return answer;
        }));
    }
    const std::vector<SlackRetry>& queue() const { return sourcesState(model).slackToRetry; }
};

TEST(SlackRetryPass, BacksOffKeepsAndDrops) {
    const Timestamp later = kNow + 3600;
    struct Case {
        const char* name;
        qint64 attempts;
        double afterFromNow;
        double age; // of the message, seconds
        SlackHandling answer;
        bool handled;
        bool kept;
        qint64 attemptsAfter;
        double afterAfterFromNow;
    } const cases[] = {
        {"first failure waits a minute", 0, -1, 60, SlackHandling::retry(), true, true, 1, 60},
        {"fourth failure waits 480 s", 3, -1, 60, SlackHandling::retry(), true, true, 4, 480},
        {"sixth failure is the last kept", 5, 0, 60, SlackHandling::retry(), true, true, 6, 1920},
        {"seventh failure drops it", 6, -1, 60, SlackHandling::retry(), true, false, 0, 0},
        {"later waits again from zero", 4, -1, 60, SlackHandling::later(later), true, true, 0, 3600},
        {"done drops it", 2, -1, 60, SlackHandling::done(), true, false, 0, 0},
        {"not due stays as it is", 2, 1, 60, SlackHandling::done(), false, true, 2, 1},
        {"two days old goes unhandled", 1, -1, 172800, SlackHandling::done(), false, false, 0, 0},
        {"a second under two days is handled", 1, -1, 172799, SlackHandling::done(), true, false, 0, 0},
    };
    for (const Case& c : cases) {
        RetryWorld w;
        const SlackMessageEvent event = eventAt(kNow.unixSeconds() - c.age);
        sourcesState(w.model).slackToRetry = {SlackRetry{event, c.attempts, kNow + c.afterFromNow}};
        w.pass(c.answer);
        EXPECT_EQ(w.handled.size(), c.handled ? 1u : 0u) << c.name;
        ASSERT_EQ(w.queue().size(), c.kept ? 1u : 0u) << c.name;
        if (!c.kept)
            continue;
        EXPECT_EQ(w.queue().front().event, event) << c.name;
        EXPECT_EQ(w.queue().front().attempts, c.attemptsAfter) << c.name;
        EXPECT_EQ(w.queue().front().after, kNow + c.afterAfterFromNow) << c.name;
    }
}

TEST(SlackRetryPass, AnEventWaitingForTheAIWaitsUntilItAnswersAgain) {
    RetryWorld w;
    const SlackMessageEvent event = eventAt(kNow.unixSeconds() - 100);
    const SlackRetry waiting{event, 0, kNow - 1};
    sourcesState(w.model).slackToRetry = {waiting};
    // Paused now: nothing waiting for the AI is handled.
    syncState(w.model).modelPausedUntil = kNow + 60;
    syncState(w.model).modelPausedAt = kNow - 30;
    w.pass(SlackHandling::done());
    EXPECT_TRUE(w.handled.empty());
    EXPECT_EQ(w.queue(), std::vector<SlackRetry>{waiting});
    // A retried entry (attempts above 0) does not wait for the AI.
    sourcesState(w.model).slackToRetry.push_back(SlackRetry{eventAt(kNow.unixSeconds() - 50), 1, kNow - 1});
    w.pass(SlackHandling::done());
    EXPECT_EQ(w.handled.size(), 1u);
    EXPECT_EQ(w.queue(), std::vector<SlackRetry>{waiting});

    syncState(w.model).modelAnsweredAt = kNow - 10;
    syncState(w.model).modelPausedUntil = kNow - 1;
    w.pass(SlackHandling::done());
    ASSERT_EQ(w.handled.size(), 2u);
    EXPECT_EQ(w.handled.back(), event);
    EXPECT_TRUE(w.queue().empty());
}

// With the pause over and no answer of the AI since, nothing would ever
// stamp one on a quiet day: the oldest due waiting event goes as the probe,
// one a pass.
TEST(SlackRetryPass, OnceThePauseIsOverTheOldestWaitingEventProbesTheAI) {
    RetryWorld w;
    const SlackMessageEvent newer = eventAt(kNow.unixSeconds() - 100, QStringLiteral("C-newer"));
    const SlackMessageEvent older = eventAt(kNow.unixSeconds() - 200, QStringLiteral("C-older"));
    const SlackMessageEvent notDue = eventAt(kNow.unixSeconds() - 300, QStringLiteral("C-not-due"));
    syncState(w.model).modelPausedUntil = kNow - 1;
    syncState(w.model).modelPausedAt = kNow - 600;
    syncState(w.model).modelAnsweredAt = kNow - 700;
    sourcesState(w.model).slackToRetry = {SlackRetry{newer, 0, kNow - 1}, SlackRetry{notDue, 0, kNow + 60},
                                          SlackRetry{older, 0, kNow - 1}};
    // Still paused for the day: the probe waits again.
    w.pass(SlackHandling::later(kNow + 3600));
    ASSERT_EQ(w.handled.size(), 1u);
    EXPECT_EQ(w.handled[0], older);
    ASSERT_EQ(w.queue().size(), 3u);
    EXPECT_EQ(w.queue()[2], (SlackRetry{older, 0, kNow + 3600}));
    // The next pass probes with the next oldest due one.
    w.pass(SlackHandling::done());
    ASSERT_EQ(w.handled.size(), 2u);
    EXPECT_EQ(w.handled[1], newer);
    EXPECT_EQ(w.queue().size(), 2u);
    // While a pause holds, no probe.
    syncState(w.model).modelPausedUntil = kNow + 60;
    sourcesState(w.model).slackToRetry.push_back(SlackRetry{newer, 0, kNow - 1});
    w.pass(SlackHandling::done());
    EXPECT_EQ(w.handled.size(), 2u);
}

TEST(SlackRetryPass, UnreadableTimeStampIsDroppedAtOnce) {
    RetryWorld w;
    SlackMessageEvent event = eventAt(kNow.unixSeconds());
    event.ts = QStringLiteral("soon");
    sourcesState(w.model).slackToRetry = {SlackRetry{event, 1, kNow - 1}};
    w.pass(SlackHandling::retry());
    EXPECT_TRUE(w.handled.empty());
    EXPECT_TRUE(w.queue().empty());
}

TEST(SlackRetryPass, EventsQueuedDuringThePassFollowTheKeptOnes) {
    RetryWorld w;
    const SlackMessageEvent waiting = eventAt(kNow.unixSeconds() - 10, QStringLiteral("C-wait"));
    const SlackMessageEvent failing = eventAt(kNow.unixSeconds() - 20, QStringLiteral("C-fail"));
    const SlackMessageEvent newA = eventAt(kNow.unixSeconds() - 1, QStringLiteral("C-a"));
    const SlackMessageEvent newB = eventAt(kNow.unixSeconds() - 2, QStringLiteral("C-b"));
    sourcesState(w.model).slackToRetry = {SlackRetry{waiting, 2, kNow + 30},
                                          SlackRetry{failing, 1, kNow - 1}};
    test::finish(retrySlackMessages(w.model, [&](AppModel& m, SlackMessageEvent) -> QCoro::Task<SlackHandling> {
        // The live reader queues two events while this one is handled.
        queueSlackRetry(m, newA, SlackHandling::retry());
        queueSlackRetry(m, newB, SlackHandling::later(kNow + 900));
        co_return SlackHandling::retry();
    }));
    std::vector<QString> channels;
    for (const SlackRetry& r : w.queue())
        channels.push_back(r.event.channel);
    EXPECT_EQ(channels, (std::vector<QString>{"C-wait", "C-fail", "C-a", "C-b"}));
    EXPECT_EQ(w.queue()[1].attempts, 2);
    EXPECT_EQ(w.queue()[1].after, kNow + 120);
}

TEST(SlackRetryQueue, WhatEachHandlingQueuesAndTheNewestFifty) {
    RetryWorld w;
    const SlackMessageEvent event = eventAt(kNow.unixSeconds());
    queueSlackRetry(w.model, event, SlackHandling::done());
    EXPECT_TRUE(w.queue().empty());
    queueSlackRetry(w.model, event, SlackHandling::retry());
    queueSlackRetry(w.model, event, SlackHandling::retry());
    queueSlackRetry(w.model, event, SlackHandling::later(kNow + 500));
    ASSERT_EQ(w.queue().size(), 3u);
    EXPECT_EQ(w.queue()[0], (SlackRetry{event, 1, kNow + 60}));
    EXPECT_EQ(w.queue()[1], (SlackRetry{event, 1, kNow + 60}));
    EXPECT_EQ(w.queue()[2], (SlackRetry{event, 0, kNow + 500}));

    for (int i = 0; i < 48; ++i)
        queueSlackRetry(w.model, eventAt(kNow.unixSeconds() + i, QStringLiteral("C%1").arg(i)), SlackHandling::retry());
    ASSERT_EQ(w.queue().size(), 50u);
    EXPECT_EQ(w.queue().front().attempts, 1); // the first entry went
    EXPECT_EQ(w.queue()[1].attempts, 0);
    EXPECT_EQ(w.queue().back().event.channel, QStringLiteral("C47"));
}

} // namespace
} // namespace brx::slack_retry

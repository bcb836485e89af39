// The stream every chat process hands its session, and the replay process
// that plays a script on the clock.

#include "chat/ReplayChatProcess.h"

#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

namespace brx::replay_chat_process_test {

using namespace brx::chat;
using Kind = ChatProcessOutput::Kind;
using Reason = ChatProcessExit::Reason;

// Checks the queue between a chat process and its reader, then the replay process that fills such
// a queue from a script. Most tests start a replay, move the fake clock by hand and drain the
// queue with takeAll, which takes what is there without waiting. An empty result therefore doesn't
// mean the end; isFinished tells that. The slow reader test instead awaits next in a coroutine and
// needs the event loop to run.
std::vector<ChatProcessOutput> takeAll(const ChatOutput& output) {
    std::vector<ChatProcessOutput> all;
    while (auto out = output->take()) all.push_back(*out);
    return all;
}

TEST(ChatProcessOutputs, EqualOnlyInCaseAndPayload) {
    const ChatProcessExit exit{1, Reason::exited, QStringLiteral("tail")};
    EXPECT_EQ(ChatProcessOutput::ofLine("a"), ChatProcessOutput::ofLine("a"));
    EXPECT_NE(ChatProcessOutput::ofLine("a"), ChatProcessOutput::ofLine("a "));
    // An empty line and a default exit both carry nothing, so only the kind tells them apart.
    EXPECT_NE(ChatProcessOutput::ofLine(""), ChatProcessOutput::ofExit({}));
    EXPECT_EQ(ChatProcessOutput::ofExit(exit), ChatProcessOutput::ofExit(exit));
    EXPECT_NE(exit, (ChatProcessExit{1, Reason::exited, QStringLiteral("other")}));
}

TEST(ChatOutputQueues, ASlowReaderGetsEveryLineInOrderThenTheExit) {
    auto queue = std::make_shared<ChatOutputQueue>();
    std::vector<QString> read;
    std::optional<ChatProcessExit> exit;
    bool ended = false;
    // The queue is taken by value, so the coroutine shares its ownership while suspended. The
    // other arguments refer to locals of the test, which must last until done is set.
    auto reader = [](ChatOutput q, std::vector<QString>& lines, std::optional<ChatProcessExit>& e,
                     bool& done) -> QCoro::Task<> {
        // next gives an empty optional once the queue is finished and drained, which ends the
        // loop.
        while (std::optional<ChatProcessOutput> out = co_await q->next()) {
            if (out->kind == Kind::line) lines.push_back(out->line);
            else e = out->exit;
        }
        done = true;
    };
    QCoro::Task<> reading = reader(queue, read, exit, ended);
    for (int i = 0; i < 500; ++i) queue->put(ChatProcessOutput::ofLine(QString::number(i)));
    queue->put(ChatProcessOutput::ofExit({0, Reason::exited, {}}));
    queue->finish();
    // Put after finish, this line must be ignored: the reader below still ends with exactly 500.
    queue->put(ChatProcessOutput::ofLine("late"));
    // Woken through the event loop, never inside `put`.
    EXPECT_TRUE(read.empty());
    ASSERT_TRUE(test::spinUntil([&] { return ended; }));
    ASSERT_EQ(read.size(), 500u);
    for (int i = 0; i < 500; ++i) EXPECT_EQ(read[i], QString::number(i));
    EXPECT_TRUE(exit.has_value());
}

TEST(ChatOutputQueues, OutputPastTheCapIsDroppedAndSaidOnceButTheExitStillComes) {
    ChatOutputQueue queue;
    // The division by 2 turns bytes into characters, as a QChar takes two bytes.
    const QString big(kMostQueuedOutput / 2 / 3, u'x'); // a third of the cap
    // Three lines fill the cap. The fourth and fifth are dropped, and one unreadable entry stands
    // for both; the exit is queued even though the cap is reached.
    for (int i = 0; i < 5; ++i) queue.put(ChatProcessOutput::ofLine(big));
    queue.put(ChatProcessOutput::ofExit({0, Reason::exited, {}}));
    std::vector<Kind> kinds;
    while (auto out = queue.take()) kinds.push_back(out->kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::line, Kind::line, Kind::line, Kind::unreadable, Kind::exited}));
}

class Replay : public ::testing::Test {
  protected:
    // By default the script ends with a plain exit; passing nullopt gives one that never exits by
    // itself.
    ReplayChatProcess::Script script(double pause, std::optional<ChatProcessExit> exit = ChatProcessExit{}) {
        return {{"one", "two", "three"}, exit, pause, std::nullopt};
    }
    test::FakeClock clock;
    const ChatProcessExit cancelled{15, Reason::cancelled, {}};
};

TEST_F(Replay, PlaysItsLinesAtItsPaceThenTheExit) {
    ReplayChatProcess replay(script(0.5, ChatProcessExit{2, Reason::exited, "why"}), clock);
    auto output = replay.start({});
    ASSERT_TRUE(output.has_value());
    clock.advance(0.49);
    EXPECT_TRUE(takeAll(*output).empty());
    // Makes up the full 0.5 seconds, at which the first line is due and no earlier.
    clock.advance(0.01);
    EXPECT_EQ(takeAll(*output), (std::vector{ChatProcessOutput::ofLine("one")}));
    // One second covers two pauses, for the second and third lines. The exit comes along with the
    // last line, without a pause of its own.
    clock.advance(1.0);
    EXPECT_EQ(takeAll(*output), (std::vector{ChatProcessOutput::ofLine("two"), ChatProcessOutput::ofLine("three"),
                                             ChatProcessOutput::ofExit({2, Reason::exited, "why"})}));
    EXPECT_TRUE((*output)->isFinished());
}

TEST_F(Replay, WithoutAPauseEverythingComesAtOnce) {
    ReplayChatProcess replay(script(0), clock);
    auto output = replay.start({});
    ASSERT_TRUE(output.has_value());
    // Three lines and the exit, taken without moving the clock.
    EXPECT_EQ(takeAll(*output).size(), 4u);
    // No lines: the exit alone, at once.
    ReplayChatProcess empty({{}, ChatProcessExit{}, 1, std::nullopt}, clock);
    // The pause of 1 stands before lines only, so with none the exit doesn't wait for it.
    EXPECT_EQ(takeAll(*empty.start({})), (std::vector{ChatProcessOutput::ofExit({})}));
}

TEST_F(Replay, AStartErrorFailsTheStartButTheLaunchIsRecorded) {
    ReplayChatProcess replay({{"x"}, ChatProcessExit{}, 0, ChatStartError{ChatStartError::Kind::notInstalled, "gone"}},
                             clock);
    ChatLaunch launch;
    launch.executable = "/bin/agent";
    auto output = replay.start(launch);
    ASSERT_FALSE(output.has_value());
    EXPECT_EQ(output.error().kind, ChatStartError::Kind::notInstalled);
    // The launch is noted before the error is returned, so a test can see what was to be started.
    ASSERT_EQ(replay.launches().size(), 1u);
    EXPECT_EQ(replay.launches()[0].executable, "/bin/agent");
}

TEST_F(Replay, CancelEndsItAtOnceAndOnlyOnce) {
    // Cancelled during a pause: the cancelled exit, no further line.
    ReplayChatProcess replay(script(0.5), clock);
    replay.cancel(); // before the start: only counted
    auto output = replay.start({});
    // The first line came at 0.5 and the second is due at 1.0, so the cancel falls into a pause.
    clock.advance(0.6);
    replay.cancel();
    // Long enough for the remaining lines to play, had the cancel not stopped them.
    clock.advance(5);
    replay.cancel();
    EXPECT_EQ(takeAll(*output), (std::vector{ChatProcessOutput::ofLine("one"), ChatProcessOutput::ofExit(cancelled)}));
    // Each call is counted, with the one before the start and the one after the end, though only
    // one put an exit in the queue.
    EXPECT_EQ(replay.cancels(), 3);

    // Cancelled after its own exit: nothing more.
    ReplayChatProcess done(script(0), clock);
    auto doneOutput = done.start({});
    // Without a pause the script has already played to its exit inside start, so this cancel must
    // not add a second one.
    done.cancel();
    const auto all = takeAll(*doneOutput);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all.back(), ChatProcessOutput::ofExit({}));
}

TEST_F(Replay, AScriptWithoutAnExitStaysOpenUntilCancelled) {
    ReplayChatProcess replay(script(0, std::nullopt), clock);
    auto output = replay.start({});
    clock.advance(100);
    EXPECT_EQ(takeAll(*output).size(), 3u);
    EXPECT_FALSE((*output)->isFinished());
    // With no exit in the script, cancelling is what supplies one, after the three lines already
    // taken.
    replay.cancel();
    EXPECT_EQ(takeAll(*output), (std::vector{ChatProcessOutput::ofExit(cancelled)}));
}

TEST_F(Replay, GoingAwayEndsThePlayback) {
    auto replay = std::make_unique<ReplayChatProcess>(script(0.5), clock);
    auto output = replay->start({});
    // The test still holds the output queue, so it can be read after the process is gone. The
    // pending pause must not fire into the destroyed object, and not even an exit is put in.
    replay.reset();
    clock.advance(5);
    EXPECT_TRUE(takeAll(*output).empty());
}

} // namespace brx::replay_chat_process_test

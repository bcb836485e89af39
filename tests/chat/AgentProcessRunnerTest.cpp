// Running an agent's tool as a child process, with small shell scripts in a
// temporary home: its lines as they arrive, the tail of its standard error,
// its private files, the exact environment, its own process group, stopping
// it politely then by force, a descendant that keeps its output open, and
// nothing signalled once the run is over. Then the registry's stop at quit.

#include "chat/AgentProcessRunner.h"
#include "chat/ChatProcesses.h"

#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/Files.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brx::agent_process_runner_test {

using namespace brx::chat;
using Reason = ChatProcessExit::Reason;

// What a test has drained from one run so far. The same Ran can go through several take() calls,
// so its lines pile up, and `exit` stays empty until the exit output itself is taken.
struct Ran {
    std::vector<QString> lines;
    int unreadable = 0;
    std::optional<ChatProcessExit> exit;
};

// Runners made here hold plain pointers to the fixture's registry and clock, and a callback that
// captures the fixture, so a run must not call back after its test has ended.
class AgentRunner : public test::TempHome {
  protected:
    // Each call makes a separate runner, but they share one registry, one clock and one `sent`
    // list. That sharing lets a test stop several runs together through the registry.
    std::shared_ptr<AgentProcessRunner> runner() {
        AgentProcessRunner::Options options;
        options.registry = &registry;
        options.clock = &clock;
        // Notes each signal beside its real delivery; the children in these tests do die of them.
        // As with kill(), a negative target means a whole process group, so -group is what the
        // tests look for.
        options.sent = [this](int target, int signal) { sent.emplace_back(target, signal); };
        return AgentProcessRunner::make(options);
    }
    // A launch of /bin/sh running `script`, in the home folder.
    ChatLaunch shell(const QString& script) const {
        ChatLaunch launch;
        launch.executable = QStringLiteral("/bin/sh");
        launch.arguments = {QStringLiteral("-c"), script};
        // The child gets this PATH and nothing of the test's own environment, so the scripts can
        // use head, tr, stat and sleep by name wherever the tests are run from.
        launch.environment = {{QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin")}};
        launch.workingDirectory = home();
        return launch;
    }
    // Takes what has arrived.
    static bool take(const ChatOutput& output, Ran& ran) {
        // Drains without waiting: the loop ends when nothing more has arrived. Lines and
        // unreadable marks taken before the exit stay in `ran`, so calling again simply continues.
        while (auto out = output->take()) {
            if (out->kind == ChatProcessOutput::Kind::line) ran.lines.push_back(out->line);
            else if (out->kind == ChatProcessOutput::Kind::unreadable) ++ran.unreadable;
            else ran.exit = out->exit;
        }
        return ran.exit.has_value();
    }
    // Starts from an empty Ran, so lines taken earlier are not in the result. It does not move the
    // fake clock: an exit that hangs on a timer needs advance() first. If the wait runs out the
    // test is marked failed, but a Ran without an exit is still returned.
    static Ran untilExit(const ChatOutput& output) {
        Ran ran;
        EXPECT_TRUE(test::spinUntil([&] { return take(output, ran); }, 20000)) << "the agent never exited";
        return ran;
    }
    // Moves the fake clock in small steps, letting the children's events in.
    void advance(double seconds) {
        // Steps of 0.01 let a timer armed by a child's event start close to the right fake time,
        // which one big jump would not. The 1e-9 keeps rounding from adding a nearly empty step at
        // the end: advance(0.01) makes exactly one.
        for (double done = 0; done < seconds - 1e-9; done += 0.01) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            clock.advance(std::min(0.01, seconds - done));
        }
        // Lets in the events that the last step set off, so a caller can check the outcome
        // straight after advance().
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    // Signal 0 delivers nothing and only asks whether the target exists. A negative pid asks about
    // any member of that group. A child that has exited but has not been reaped still counts as
    // alive.
    static bool alive(int pid) { return ::kill(pid, 0) == 0; }

    ChatProcesses registry;
    test::FakeClock clock;
    // Target and signal of every signal reported by this test's runners, in the order they were
    // sent.
    std::vector<std::pair<int, int>> sent;
};

// One row of the stream table. The test expects status 3 from every row, so each script has to end
// with `exit 3`; that tells the script's own ending apart from a shell that failed early.
struct StreamCase {
    const char* name;
    const char* script;
    std::vector<QString> lines;
};

class AgentRunnerStreams : public AgentRunner, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(AgentRunnerStreams, LinesArriveWholeAndInOrderThenOneExit) {
    auto run = runner();
    auto output = run->start(shell(QString::fromUtf8(GetParam().script)));
    ASSERT_TRUE(output.has_value()) << output.error().message.toStdString();
    const Ran ran = untilExit(*output);
    EXPECT_EQ(ran.lines, GetParam().lines);
    ASSERT_TRUE(ran.exit.has_value());
    // Compares the whole exit, so the standard error tail must be empty as well: a complaint from
    // the shell or a tool in the script fails the row.
    EXPECT_EQ(*ran.exit, (ChatProcessExit{3, Reason::exited, {}}));
    // Waited for rather than checked at once, because the run may leave the registry a little
    // after its exit has been delivered.
    EXPECT_TRUE(test::spinUntil([&] { return registry.isEmpty(); }));
}

// In the first long row the 'b' belongs to the overlong line and is dropped with it; reading
// resumes after the line feed. In the last row 8388600 bytes arrive, then 20 more, 8388620 in all,
// so it tests the growing line only while the limit lies between those numbers. Byte 377 (octal)
// can never occur in UTF-8 and becomes one U+FFFD, while the text around it is kept.
INSTANTIATE_TEST_SUITE_P(
    Table, AgentRunnerStreams,
    ::testing::Values(
        StreamCase{"SplitAcrossWrites", "printf 'hel'; sleep 0.1; printf 'lo\\nwor'; sleep 0.1; printf 'ld\\n'; exit 3",
                   {"hello", "world"}},
        StreamCase{"TwoInOneChunk", "printf 'one\\ntwo\\n'; exit 3", {"one", "two"}},
        StreamCase{"CarriageReturnKeptAndEmptyLine", "printf 'a\\r\\n\\nb\\n'; exit 3", {"a\r", "", "b"}},
        StreamCase{"LastLineWithoutLineFeed", "printf 'one\\ntwo'; exit 3", {"one", "two"}},
        StreamCase{"InvalidUtf8Replaced", "printf 'ok\\377x\\n'; exit 3", {QStringLiteral("ok\uFFFDx")}},
        StreamCase{"ALineTooLongIsDroppedToItsLineFeed",
                   "head -c 9000000 /dev/zero | tr '\\0' a; printf 'b\\nafter\\n'; exit 3", {"after"}},
        // The line is short of the longest when one read ends and past it,
        // with its line feed, in the next.
        StreamCase{"ALineThatGrowsTooLongWithItsLineFeedIsDropped",
                   "head -c 8388600 /dev/zero | tr '\\0' a; sleep 0.3; printf 'aaaaaaaaaaaaaaaaaaaa\\nafter\\n'; exit 3",
                   {"after"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AgentRunner, ALineTooLongSaysTheOutputWasUnreadableOnce) {
    // No line feed stands between the two halves, so this is a single line of 18000000 bytes
    // closed by the echo. Its second half alone is past the limit too, yet the line must be
    // reported once and not again as it goes on growing.
    auto output = runner()->start(shell("head -c 9000000 /dev/zero | tr '\\0' a; head -c 9000000 /dev/zero; echo"));
    ASSERT_TRUE(output.has_value());
    const Ran ran = untilExit(*output);
    EXPECT_EQ(ran.unreadable, 1);
    EXPECT_TRUE(ran.lines.empty());
}

TEST_F(AgentRunner, StandardErrorKeepsItsLast4096Bytes) {
    auto output = runner()->start(shell("head -c 9997 /dev/zero | tr '\\0' e >&2; printf 'END' >&2"));
    ASSERT_TRUE(output.has_value());
    const Ran ran = untilExit(*output);
    ASSERT_TRUE(ran.exit.has_value());
    EXPECT_EQ(ran.exit->stderrTail.size(), 4096);
    // The script writes 9997 + 3 = 10000 bytes in two writes. The last 4096 are 4093 times 'e' and
    // then END, so the tail has to be cut across the writes and not per write.
    EXPECT_EQ(ran.exit->stderrTail, QString(4093, u'e') + QStringLiteral("END"));
}

TEST_F(AgentRunner, RunsWithExactlyTheLaunchsEnvironmentFolderAndInput) {
    test::put(home() + "/input.txt", "from the file\n");
    ChatLaunch launch;
    launch.executable = QStringLiteral("/bin/sh");
    // Full paths, because the launch's PATH leads nowhere and the shell could not find the tools
    // by name.
    launch.arguments = {QStringLiteral("-c"), QStringLiteral("/usr/bin/env; /bin/pwd; /bin/cat")};
    launch.environment = {{QStringLiteral("A"), QStringLiteral("1 2")}, {QStringLiteral("PATH"), QStringLiteral("/nowhere")}};
    // None of these folders exists yet, so the start has to make them all.
    launch.workingDirectory = home() + "/made/on/the/way";
    launch.standardInput = home() + "/input.txt";
    auto output = runner()->start(launch);
    ASSERT_TRUE(output.has_value());
    Ran ran = untilExit(*output);
    // The shell adds PWD of its own to what it passes on.
    std::erase_if(ran.lines, [](const QString& l) { return l.startsWith("PWD=") || l.startsWith("OLDPWD="); });
    // pwd prints the real path, and the temporary home may be reached through a symbolic link,
    // hence canonicalPath().
    EXPECT_EQ(ran.lines, (std::vector<QString>{"A=1 2", "PATH=/nowhere", QDir(home()).canonicalPath() + "/made/on/the/way",
                                               "from the file"}));

    // Without an input file the child reads nothing.
    launch.standardInput.reset();
    launch.arguments = {QStringLiteral("-c"), QStringLiteral("/bin/cat; echo end")};
    auto second = runner()->start(launch);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(untilExit(*second).lines, (std::vector<QString>{"end"}));
}

TEST_F(AgentRunner, TurnFilesArePrivateWhileItRunsAndGoneAfter) {
    // The script runs inside the turn folder and reports the modes while the files are there: 600
    // for the file and 700 for the folder, so other users can neither read nor list them.
    ChatLaunch launch = shell("stat -c %a prompt.md; stat -c %a .; cat prompt.md");
    const QString folder = home() + "/Chat/turn-1";
    launch.turnFolder = folder;
    launch.workingDirectory = folder;
    launch.files = {{folder + "/prompt.md", QStringLiteral("é\n")}};
    auto output = runner()->start(launch);
    ASSERT_TRUE(output.has_value()) << output.error().message.toStdString();
    EXPECT_EQ(untilExit(*output).lines, (std::vector<QString>{"600", "700", QStringLiteral("é")}));
    EXPECT_FALSE(QFileInfo::exists(folder));
    // Removal covers the turn folder alone. Its parent was made on the way as well, but it stays,
    // since other turns would live beside this one.
    EXPECT_TRUE(QFileInfo::exists(home() + "/Chat"));
}

TEST_F(AgentRunner, AnExistingTurnFolderStartsNothingAndWritesNothing) {
    const QString folder = home() + "/Chat/turn-1";
    ASSERT_TRUE(QDir().mkpath(folder));
    ChatLaunch launch = shell("touch " + home() + "/ran");
    launch.turnFolder = folder;
    launch.files = {{folder + "/prompt.md", QStringLiteral("question")}};
    auto output = runner()->start(launch);
    ASSERT_FALSE(output.has_value());
    EXPECT_EQ(output.error(), ChatStartError::turnFolderNotNew());
    EXPECT_FALSE(QFileInfo::exists(folder + "/prompt.md"));
    // The folder was there before the launch, so a refused start must not remove it either:
    // cleaning up is for what the run itself made.
    EXPECT_TRUE(QFileInfo::exists(folder));
    // A child that was started would have run by now.
    test::spinUntil([] { return false; }, 100);
    EXPECT_FALSE(QFileInfo::exists(home() + "/ran"));
    EXPECT_TRUE(registry.isEmpty());
}

TEST_F(AgentRunner, AMissingOrUnrunnableProgramLeavesNoFilesAndNothingListed) {
    const QString folder = home() + "/Chat/turn-2";
    test::put(home() + "/not-runnable", "#!/bin/sh\n");
    struct Case {
        QString program;
        ChatStartError::Kind kind;
    };
    // A missing file and a missing folder on the way to it both mean not installed; a file that
    // exists but cannot be run is another kind of error. All rounds use the same turn folder, and
    // since an existing one is refused, a folder left behind by one round would spoil the next.
    for (const Case& c : {Case{home() + "/no-such-tool", ChatStartError::Kind::notInstalled},
                          Case{home() + "/no-folder/tool", ChatStartError::Kind::notInstalled},
                          Case{home() + "/not-runnable", ChatStartError::Kind::other}}) {
        ChatLaunch launch = shell("true");
        launch.executable = c.program;
        launch.turnFolder = folder;
        launch.workingDirectory = folder;
        launch.files = {{folder + "/prompt.md", QStringLiteral("question")}};
        auto output = runner()->start(launch);
        ASSERT_FALSE(output.has_value()) << c.program.toStdString();
        EXPECT_EQ(output.error().kind, c.kind) << c.program.toStdString();
        EXPECT_FALSE(QFileInfo::exists(folder)) << c.program.toStdString();
        EXPECT_TRUE(registry.isEmpty());
    }
}

TEST_F(AgentRunner, ALaunchThatNeedsAMissingSandboxStartsNothing) {
    ChatLaunch launch = shell("touch " + home() + "/ran");
    launch.sandboxed = true;
    // Sandboxed with an empty executable is how a launch looks when there is no sandbox to run it
    // in. The start must refuse it and not fall back to running the arguments without one.
    launch.executable.clear();
    auto output = runner()->start(launch);
    ASSERT_FALSE(output.has_value());
    EXPECT_EQ(output.error().message, sandboxFailureDetail());
    EXPECT_FALSE(QFileInfo::exists(home() + "/ran"));
}

TEST_F(AgentRunner, CancelStopsTheChildInItsOwnGroupWithSigterm) {
    auto run = runner();
    auto output = run->start(shell("echo ready; exec sleep 60"));
    ASSERT_TRUE(output.has_value());
    Ran ran;
    // The comma drops take()'s result, so the wait ends on the first line and not on the exit.
    // Seeing "ready" proves the shell has come as far as the echo before it is signalled.
    ASSERT_TRUE(test::spinUntil([&] { return take(*output, ran), !ran.lines.empty(); }));
    ASSERT_TRUE(run->pid().has_value());
    // The child leads its own group, so signalling -pid reaches its descendants without touching
    // the test process, which is in another group.
    EXPECT_EQ(::getpgid(*run->pid()), *run->pid());
    EXPECT_EQ(run->group(), run->pid());
    EXPECT_FALSE(registry.isEmpty());

    run->cancel();
    // A second cancel while the first is under way must change nothing: one exit still comes, with
    // the same reason.
    run->cancel();
    ran = untilExit(*output);
    ASSERT_TRUE(ran.exit.has_value());
    // For a child ended by a signal, `status` holds the signal number. Because of `exec` the sleep
    // has taken the shell's place, so SIGTERM ends the very process being watched.
    EXPECT_EQ(*ran.exit, (ChatProcessExit{SIGTERM, Reason::cancelled, {}}));
    EXPECT_TRUE(test::spinUntil([&] { return registry.isEmpty(); }));
}

TEST_F(AgentRunner, AChildIgnoringSigtermIsKilledAfterThreeSeconds) {
    auto run = runner();
    // An ignored signal stays ignored across exec, so the sleep ignores SIGTERM too. "ready" is
    // printed after the trap, which means the cancel cannot arrive before the trap is set.
    auto output = run->start(shell("trap '' TERM; echo ready; exec sleep 60"));
    ASSERT_TRUE(output.has_value());
    Ran ran;
    ASSERT_TRUE(test::spinUntil([&] { return take(*output, ran), !ran.lines.empty(); }));
    run->cancel();
    // The two advances stand on either side of the three seconds: at 2.9 the child still lives and
    // no exit has come, at 3.1 SIGKILL has been sent.
    advance(2.9);
    EXPECT_TRUE(alive(*run->pid()));
    EXPECT_FALSE(take(*output, ran));
    advance(0.2);
    ran = untilExit(*output);
    ASSERT_TRUE(ran.exit.has_value());
    EXPECT_EQ(ran.exit->status, SIGKILL);
    EXPECT_EQ(ran.exit->reason, Reason::cancelled);
}

TEST_F(AgentRunner, TheTimeLimitStopsItAndALaterCancelDecidesTheReason) {
    {
        ChatLaunch launch = shell("echo ready; exec sleep 60");
        launch.timeoutSeconds = 5;
        // The runner is not kept here, so the started run has to keep itself alive until its time
        // limit and its exit.
        auto output = runner()->start(launch);
        ASSERT_TRUE(output.has_value());
        advance(4.9);
        Ran ran;
        EXPECT_FALSE(take(*output, ran));
        advance(0.2);
        ran = untilExit(*output);
        ASSERT_TRUE(ran.exit.has_value());
        EXPECT_EQ(ran.exit->reason, Reason::timedOut);
        EXPECT_EQ(ran.exit->status, SIGTERM);
    }
    {
        ChatLaunch launch = shell("trap '' TERM; echo ready; exec sleep 60");
        launch.timeoutSeconds = 5;
        auto run = runner();
        auto output = run->start(launch);
        ASSERT_TRUE(output.has_value());
        Ran ran;
        ASSERT_TRUE(test::spinUntil([&] { return take(*output, ran), !ran.lines.empty(); }));
        // The limit sends SIGTERM at 5, which the child ignores, and the cancel comes at 5.1.
        // Moving on by 3.1 reaches 8.2, more than three seconds after either, so the kill is due
        // whichever of them the wait counts from. The reason is the cancel's, though the limit
        // struck first.
        advance(5.1);
        run->cancel();
        advance(3.1);
        ran = untilExit(*output);
        ASSERT_TRUE(ran.exit.has_value());
        EXPECT_EQ(ran.exit->reason, Reason::cancelled);
        EXPECT_EQ(ran.exit->status, SIGKILL);
    }
}

TEST_F(AgentRunner, ADescendantHoldingTheOutputMakesTheExitComeTwoSecondsLater) {
    auto run = runner();
    // The background sleep inherits the standard output, so the pipe does not close when the shell
    // exits. Waiting for its end would hold the exit back for 100 seconds; the runner gives up
    // after two.
    auto output = run->start(shell("sleep 100 & echo hi; exit 0"));
    ASSERT_TRUE(output.has_value());
    const int pid = *run->pid();
    // Read now, because the run forgets its group once the group is empty.
    const int group = *run->group();
    Ran ran;
    // Waits until the shell is gone and reaped before the clock moves, so that the 1.9 and 2.1
    // seconds below count from its exit.
    ASSERT_TRUE(test::spinUntil([&] { return take(*output, ran), !alive(pid); }));
    advance(1.9);
    EXPECT_FALSE(take(*output, ran));
    advance(0.2);
    ASSERT_TRUE(take(*output, ran));
    EXPECT_EQ(ran.lines, (std::vector<QString>{"hi"}));
    EXPECT_EQ(*ran.exit, (ChatProcessExit{0, Reason::exited, {}}));
    // The sleep left in the group gets SIGTERM and goes.
    EXPECT_TRUE(test::spinUntil([&] { return advance(0.01), registry.isEmpty(); }));
    EXPECT_FALSE(alive(-group));
    // One SIGTERM to the group and no SIGKILL: the sleep goes at once, so the forced stop finds
    // nobody left to signal.
    EXPECT_EQ(sent, (std::vector<std::pair<int, int>>{{-group, SIGTERM}}));
}

TEST_F(AgentRunner, AMemberLeftInTheGroupGetsSigtermThenSigkill) {
    auto run = runner();
    // The descendant's output goes to /dev/null, so it does not delay the exit as in the test
    // above. What is left to handle is a group member that ignores SIGTERM.
    auto output = run->start(shell("(trap '' TERM; exec sleep 100) >/dev/null 2>&1 & echo started; exit 0"));
    ASSERT_TRUE(output.has_value());
    const int group = *run->group();
    const Ran ran = untilExit(*output);
    EXPECT_EQ(ran.exit->reason, Reason::exited);
    // The exit has been delivered, but the run stays listed while its group has a member, so a
    // stop at quit can still reach it.
    EXPECT_FALSE(registry.isEmpty());
    advance(2.9);
    EXPECT_TRUE(alive(-group));
    EXPECT_FALSE(registry.isEmpty());
    advance(0.2);
    // The predicate moves the fake clock as well, so anything the run does on a timer before it
    // leaves the registry gets its turn.
    EXPECT_TRUE(test::spinUntil([&] { return advance(0.01), registry.isEmpty(); }));
    EXPECT_TRUE(test::spinUntil([&] { return !alive(-group); }));
    EXPECT_EQ(sent, (std::vector<std::pair<int, int>>{{-group, SIGTERM}, {-group, SIGKILL}}));
}

TEST_F(AgentRunner, NothingIsSignalledOnceTheRunIsOver) {
    auto run = runner();
    ChatLaunch launch = shell("echo done");
    launch.timeoutSeconds = 10;
    auto output = run->start(launch);
    ASSERT_TRUE(output.has_value());
    ASSERT_TRUE(untilExit(*output).exit.has_value());
    ASSERT_TRUE(test::spinUntil([&] { return registry.isEmpty(); }));
    // Past the time limit, a cancel and the forced stop it would arm.
    run->cancel();
    // 15 seconds pass both the limit at 10 and a forced stop three seconds after it or after the
    // cancel. A timer left armed would show up in `sent`; by then the process number may belong to
    // a stranger.
    advance(15);
    run->forceStop();
    EXPECT_TRUE(sent.empty());
}

class StopAll : public AgentRunner {
  protected:
    // A started run that has printed its first line.
    std::pair<std::shared_ptr<AgentProcessRunner>, ChatOutput> started(const char* script) {
        auto run = runner();
        auto output = run->start(shell(QString::fromUtf8(script)));
        EXPECT_TRUE(output.has_value());
        Ran ran;
        EXPECT_TRUE(test::spinUntil([&] { return take(*output, ran), !ran.lines.empty(); }));
        return {run, *output};
    }
};

TEST_F(StopAll, WithNothingListedItReturnsAtOnce) {
    QCoro::Task<> stopping = registry.stopAll(clock, 2);
    // Checked without letting any event in, so the task must be finished by the time the call
    // returns.
    EXPECT_TRUE(stopping.isReady());
}

TEST_F(StopAll, ARunEndingOnSigtermEndsTheStopSoon) {
    auto [run, output] = started("echo ready; exec sleep 60");
    QCoro::Task<> stopping = registry.stopAll(clock, 2);
    const double began = clock.continuousNow();
    ASSERT_TRUE(test::spinUntil([&] { return advance(0.01), stopping.isReady(); }));
    // Measured on the fake clock. Staying under 1.0 shows that the end of the run finished the
    // stop, not the limit of 2.
    EXPECT_LT(clock.continuousNow() - began, 1.0);
    EXPECT_EQ(untilExit(output).exit->status, SIGTERM);
}

TEST_F(StopAll, ARunIgnoringSigtermIsKilledAtTheLimit) {
    auto [run, output] = started("trap '' TERM; echo ready; exec sleep 60");
    // The run forgets its group once the group is empty, so it is read now.
    ASSERT_TRUE(run->group().has_value());
    const int group = *run->group();
    QCoro::Task<> stopping = registry.stopAll(clock, 2);
    advance(1.9);
    EXPECT_FALSE(stopping.isReady());
    EXPECT_TRUE(alive(*run->pid()));
    // 1.9 + 0.15 = 2.05, just past the limit of 2 and well before the three seconds a cancelled
    // run is otherwise given, so the kill must come from the stop itself.
    advance(0.15);
    EXPECT_TRUE(stopping.isReady());
    const Ran ran = untilExit(output);
    EXPECT_EQ(ran.exit->status, SIGKILL);
    EXPECT_EQ(ran.exit->reason, Reason::cancelled);
    EXPECT_EQ(sent.back(), std::make_pair(-group, SIGKILL));
}

TEST_F(StopAll, ARunListedWhileItStopsIsNotPartOfIt) {
    auto [first, firstOutput] = started("trap '' TERM; echo ready; exec sleep 60");
    QCoro::Task<> stopping = registry.stopAll(clock, 2);
    // Started after the stop began. The stop keeps to the runs listed at its call; if it took in
    // later ones, this run would have been ended by the time of the checks below.
    auto [late, lateOutput] = started("echo ready; exec sleep 60");
    advance(2.1);
    EXPECT_TRUE(stopping.isReady());
    EXPECT_TRUE(alive(*late->pid()));
    late->cancel();
    // SIGTERM here comes from the cancel on the line above, while the first run, which ignores
    // SIGTERM, was killed at the limit.
    EXPECT_EQ(untilExit(lateOutput).exit->status, SIGTERM);
    EXPECT_EQ(untilExit(firstOutput).exit->status, SIGKILL);
}

} // namespace brx::agent_process_runner_test

// A chat session's turns, on the fake clock with replayed agent output: the
// answer as it grows, the tools it uses, the agent's session id, how each
// kind of ending is recorded, and turns kept apart when one is stopped.

#include "chat/ChatSession.h"
#include "chat/ReplayChatProcess.h"

#include "tests/support/FakeClock.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <deque>
#include <gtest/gtest.h>

namespace brx::chat_session_test {

using namespace brx::chat;
using Reason = ChatProcessExit::Reason;
using State = ChatToolActivity::State;

// Drives ChatSession through whole turns without a real agent, by feeding it the lines an agent
// would print and then the way its process ended. The helpers that follow write those lines as
// compact JSON. A test either queues a script, which the next process made plays back, or uses
// FedRun to write output at moments it chooses, even after a stop. Turns run on Qt's event loop
// and on a clock that moves only when told, so a test calls settle() after sending a question or
// feeding output, before it looks at the thread or at what was saved.
QString json(const QJsonObject& object) { return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)); }

// Claude Code's stream lines.
QString init(const QString& id) {
    return json({{"type", "system"}, {"subtype", "init"}, {"session_id", id}});
}
// One piece of an answer as it streams. Pieces in a row join into one block of text, and a tool
// use between them starts a new block.
QString delta(const QString& text) {
    return json({{"type", "stream_event"},
                 {"event", QJsonObject{{"type", "content_block_delta"},
                                       {"delta", QJsonObject{{"type", "text_delta"}, {"text", text}}}}}});
}
// The complete message, which Claude Code also sends after the pieces. Text that already arrived
// as pieces must not be added a second time.
QString whole(const QString& text) {
    return json({{"type", "assistant"},
                 {"message", QJsonObject{{"content", QJsonArray{QJsonObject{{"type", "text"}, {"text", text}}}}}}});
}
// Claude Code names a tool of an MCP server as mcp, the server and the tool, joined by double
// underscores. The query is fixed at "plans", which the activity text is later expected to quote.
QString toolUse(const QString& id, const QString& name = "mcp__brenvix__search_context") {
    return json({{"type", "assistant"},
                 {"message", QJsonObject{{"content", QJsonArray{QJsonObject{{"type", "tool_use"}, {"id", id}, {"name", name},
                                                                            {"input", QJsonObject{{"query", "plans"}}}}}}}}});
}
// Matched to its tool use by id, not by order, so results may come in any order or for an id that
// was never announced.
QString toolResult(const QString& id, bool error = false) {
    return json({{"type", "user"},
                 {"message", QJsonObject{{"content", QJsonArray{QJsonObject{{"type", "tool_result"}, {"tool_use_id", id},
                                                                            {"is_error", error}}}}}}});
}
// Ends the turn by itself, before the process has exited.
QString result() { return json({{"type", "result"}, {"subtype", "success"}, {"is_error", false}}); }
QString errorResult(const QString& text) {
    return json({{"type", "result"}, {"subtype", "error_during_execution"}, {"is_error", true}, {"result", text}});
}

// The default ending in ask(). Passing nullopt there instead leaves the process running after its
// last line.
const ChatProcessExit cleanExit{0, Reason::exited, {}};

// A run whose output the test writes itself.
struct FedRun : ChatProcess {
    // Shared by the test and the session, so the test can still write to it after the session has
    // stopped reading or is gone.
    ChatOutput queue = std::make_shared<ChatOutputQueue>();
    int cancels = 0;
    std::expected<ChatOutput, ChatStartError> start(const ChatLaunch&) override { return queue; }
    // Only counts. The queue stays open, which lets a test send lines from a run that was already
    // cancelled.
    void cancel() override { ++cancels; }
};

class Session : public ::testing::Test {
  protected:
    // The callbacks capture the fixture, so they read its fields when a turn calls them: a test
    // can change `installed` or queue a script after the session was made.
    ChatEnvironment environment() {
        ChatEnvironment e;
        e.port = 4100;
        e.token = "token";
        e.folder = "/brenvix-chat-test";
        e.tools = {"search_context"};
        e.findBinary = [this](ChatAgent agent) { return find(agent); };
        // Takes the next script at the moment a process is made, so it has to be queued before the
        // turn gets that far. With none queued, the process plays a default script. Each one is
        // kept in `made`, where tests read its launches and cancels.
        e.makeProcess = [this]() -> std::shared_ptr<ChatProcess> {
            ReplayChatProcess::Script script = scripts.empty() ? ReplayChatProcess::Script{} : scripts.front();
            if (!scripts.empty()) scripts.pop_front();
            auto process = std::make_shared<ReplayChatProcess>(script, clock);
            made.push_back(process);
            return process;
        };
        // Counts through the whole test, so ids stay predictable and differ between sessions too.
        e.newID = [this] { return QStringLiteral("turn%1").arg(++ids); };
        e.clock = &clock;
        // Seconds a process may go on after the session stops reading it. The tests on both sides
        // of this limit advance the clock by 4.9 and then 0.2.
        e.exitGrace = 5;
        return e;
    }
    // With lookupSeconds at 0 the answer comes without waiting. Above 0, the lookup hangs until
    // the test advances the clock, which opens a gap in which to stop the turn.
    QCoro::Task<std::optional<QString>> find(ChatAgent agent) {
        if (lookupSeconds > 0) {
            QCoro::Task<bool> waiting = sleepFor(clock, lookupSeconds);
            co_await std::move(waiting);
        }
        if (!installed) co_return std::nullopt;
        co_return QStringLiteral("/usr/local/bin/") + chatCommandName(agent);
    }
    // Passing a session id makes the thread look as if an earlier turn had stored one, so the next
    // turn tries to resume it.
    std::unique_ptr<ChatSession> session(ChatAgent agent = ChatAgent::claudeCode, std::optional<QString> sessionID = {}) {
        ChatThread thread = newChatThread(ChatScope::everything(), agent, clock.now());
        thread.sessionID = sessionID;
        return std::make_unique<ChatSession>(thread, "You answer about the user's day.", environment(),
                                             [this](const ChatThread& t) { saved.push_back(t); });
    }
    // Lets the turn run: queued work, and waits of the fake clock due now.
    void settle() {
        // One round is not enough, because handling an event can queue another or start a wait
        // that is due at once. Advancing by 0 releases those waits without moving time, so a
        // lookup delay or the exit grace stays pending.
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
            clock.advance(0);
        }
    }
    // Asks and lets the turn play `lines` then `exit`.
    void ask(ChatSession& s, const QString& question, QStringList lines, std::optional<ChatProcessExit> exit = cleanExit) {
        // Queued before send(), since the turn takes its script when it makes the process.
        scripts.push_back({std::move(lines), exit, 0, std::nullopt});
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(s.send(question));
        settle();
    }
    // Needs a thread with at least one message. After an accepted question this is the answer,
    // which stands after its question.
    static const ChatMessage& last(const ChatSession& s) { return s.thread().messages.back(); }

    test::FakeClock clock;
    std::deque<ReplayChatProcess::Script> scripts;
    std::vector<std::shared_ptr<ReplayChatProcess>> made;
    std::vector<ChatThread> saved;
    bool installed = true;
    double lookupSeconds = 0;
    int ids = 0;
};

TEST_F(Session, BlankQuestionsAndQuestionsWhileRunningAreRefused) {
    auto s = session();
    s->setNotice(QStringLiteral("Chat is off."));
    // Nothing is left of this question once it is trimmed. A refusal must change nothing: the
    // notice, the messages and the generation stay as they were.
    EXPECT_FALSE(s->send(" \n\t "));
    EXPECT_EQ(s->notice(), QStringLiteral("Chat is off."));
    EXPECT_TRUE(s->thread().messages.empty());
    EXPECT_EQ(s->generation(), 0);

    scripts.push_back({{init("abc")}, std::nullopt, 0, std::nullopt}); // stays open
    ASSERT_TRUE(s->send("  What do I owe?  "));
    // Checked before settle(): an accepted question clears the notice inside send() itself.
    EXPECT_FALSE(s->notice().has_value());
    settle();
    // A copy of the whole thread, so the later comparison catches any change the refused question
    // might make.
    const ChatThread before = s->thread();
    s->setNotice(QStringLiteral("kept"));
    EXPECT_FALSE(s->send("Another"));
    EXPECT_EQ(s->thread(), before);
    EXPECT_EQ(s->generation(), 1);
    EXPECT_EQ(s->notice(), QStringLiteral("kept"));
    // One question adds two messages at once, itself and an empty answer that fills as output
    // arrives.
    ASSERT_EQ(before.messages.size(), 2u);
    EXPECT_EQ(before.messages[0].text, "What do I owe?");
    EXPECT_EQ(before.messages[0].role, ChatMessage::Role::user);
    EXPECT_EQ(before.messages[1].role, ChatMessage::Role::assistant);
    EXPECT_TRUE(before.messages[1].text.isEmpty());
}

TEST_F(Session, TheFirstQuestionTitlesTheThread) {
    auto s = session();
    // The title is tidied as well as trimmed: the zero-width space goes, and the line breaks with
    // their spaces fold into one space.
    ask(*s, QStringLiteral("  Plans\u200B for\n\n  Friday?  "), {result()});
    EXPECT_EQ(s->thread().title, "Plans for Friday?");
    ask(*s, "Something else", {result()});
    EXPECT_EQ(s->thread().title, "Plans for Friday?");
    // 100 characters are cut to 80 plus an ellipsis, while exactly 80 stay whole.
    EXPECT_EQ(chatTitle(QString(100, u'a')), QString(80, u'a') + QChar(0x2026));
    EXPECT_EQ(chatTitle(QString(80, u'b')), QString(80, u'b'));
}

TEST_F(Session, OnlyASnapshotAgentGetsTheEarlierConversationAndOnlyWhenShared) {
    struct Case {
        ChatAgent agent;
        bool shares;
        bool sent;
    };
    for (const Case& c : {Case{ChatAgent::grok, true, true}, Case{ChatAgent::grok, false, false},
                          Case{ChatAgent::antigravity, true, true}}) {
        // Emptied for each case, so that made[1] is the second turn of this case and not of an
        // earlier one.
        made.clear();
        auto s = session(c.agent);
        ask(*s, "The first question", {json({{"text", "First answer"}, {"stopReason", "end_turn"}})});
        // Changed between the two turns, to show that the setting applies to the next question of
        // a session already in use.
        s->setSharesHistory(c.shares);
        // No output is needed, because only what the process was launched with is examined.
        ask(*s, "The second question", {});
        ASSERT_EQ(made.size(), 2u);
        const ChatLaunch& launch = made[1]->launches().at(0);
        ASSERT_FALSE(launch.files.empty());
        // The earlier conversation travels in the first file of the launch, so that is where the
        // first question must appear or be missing.
        EXPECT_EQ(launch.files[0].contents.contains("The first question"), c.sent) << int(c.agent);
    }
}

TEST_F(Session, ClaudeKeepsTheSessionItStartedOnlyWhenTheTurnEnds) {
    auto s = session();
    // The agent answers, but exits with status 1 and never reports a result, so the turn counts as
    // failed and no session id may be stored.
    ask(*s, "One", {init("other-id"), whole("Hi")}, ChatProcessExit{1, Reason::exited, "broke"});
    const QStringList& args = made[0]->launches().at(0).arguments;
    ASSERT_TRUE(args.contains("--session-id"));
    EXPECT_FALSE(s->thread().sessionID.has_value()); // the turn failed

    ask(*s, "Two", {whole("Hi"), result()});
    // The id to keep is the one the session itself put after --session-id, so it is read back from
    // the launch arguments.
    EXPECT_EQ(s->thread().sessionID, made[1]->launches().at(0).arguments.at(
                                         made[1]->launches().at(0).arguments.indexOf("--session-id") + 1));

    // A stopped turn stores nothing either.
    auto stopped = session();
    scripts.push_back({{init("abc")}, std::nullopt, 0, std::nullopt});
    ASSERT_TRUE(stopped->send("Three"));
    settle();
    stopped->stop();
    EXPECT_FALSE(stopped->thread().sessionID.has_value());
    EXPECT_EQ(last(*stopped).error, ChatFailure::cancelled());
}

TEST_F(Session, CodexResumesItsSessionAndTakesTheNewOne) {
    auto s = session(ChatAgent::codex, QStringLiteral("old-session"));
    ask(*s, "Again",
        {json({{"type", "thread.started"}, {"thread_id", "new-session"}}),
         json({{"type", "item.completed"}, {"item", QJsonObject{{"id", "i1"}, {"type", "agent_message"}, {"text", "Yes"}}}}),
         json({{"type", "turn.completed"}})});
    // The launch resumes the old id, and the id in the thread.started line then replaces it. Codex
    // reports its own id, so here the stored one comes from the output and not from the arguments.
    const QStringList& args = made[0]->launches().at(0).arguments;
    EXPECT_TRUE(args.contains("resume"));
    EXPECT_TRUE(args.contains("old-session"));
    EXPECT_EQ(s->thread().sessionID, QStringLiteral("new-session"));
    EXPECT_EQ(last(*s).text, "Yes");
    EXPECT_FALSE(last(*s).error.has_value());
}

TEST_F(Session, ASessionIdThatMayNotBeHandedBackIsNotKept) {
    auto s = session(ChatAgent::codex);
    // An id that begins with dashes would read as an option on the next command line, so it is
    // dropped even though the turn succeeded.
    ask(*s, "Hi", {json({{"type", "thread.started"}, {"thread_id", "--dangerous"}}), json({{"type", "turn.completed"}})});
    EXPECT_FALSE(s->thread().sessionID.has_value());
}

struct TextCase {
    // Becomes part of the test's name, where GoogleTest takes only letters, digits and
    // underscores.
    const char* name;
    QStringList lines;
    QString answer;
};

class SessionText : public Session, public ::testing::WithParamInterface<TextCase> {};

TEST_P(SessionText, TheAnswerIsRebuiltFromItsBlocks) {
    auto s = session();
    ask(*s, "Q", GetParam().lines);
    EXPECT_EQ(last(*s).text, GetParam().answer);
}

// Text on either side of a tool use becomes two blocks with a blank line between. A block of only
// white space is skipped, so "One" and "Two" are still a single blank line apart. Taking out a
// citation also takes the space before it, or "agreed ." would be left.
INSTANTIATE_TEST_SUITE_P(
    Table, SessionText,
    ::testing::Values(TextCase{"DeltasThenTheWholeText", {delta("Hel"), delta("lo"), whole("Hello"), result()}, "Hello"},
                      TextCase{"TextToolText", {delta("First"), toolUse("t1"), delta("Second"), result()}, "First\n\nSecond"},
                      TextCase{"ABlankBlockAddsNothing", {delta("One"), toolUse("t1"), delta("  \n "), toolUse("t2"), delta("Two"), result()},
                               "One\n\nTwo"},
                      TextCase{"CitationsTakenOut", {delta("Greta agreed [[gmail:a:1]]."), result()}, "Greta agreed."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Session, CitedKeysAreKeptOnTheAnswer) {
    auto s = session();
    // Three markers give two keys: a repeated key is kept once, in the order first seen.
    ask(*s, "Q", {delta("A [[slack:T1:C1:1.2]] and B [[card:x]] and [[slack:T1:C1:1.2]]"), result()});
    EXPECT_EQ(last(*s).citedItemKeys, (TextList{"slack:T1:C1:1.2", "card:x"}));
}

TEST_F(Session, ToolsStartOnceAndEndAsTheyAndTheTurnEnd) {
    auto s = session();
    // The repeated t1 must not add a second entry, t2 ends with an error, and the result for
    // "nobody" matches no tool and is ignored. That leaves two tools.
    scripts.push_back({{toolUse("t1"), toolUse("t1"), toolUse("t2", "mcp__brenvix__get_list"), toolResult("t2", true),
                        toolResult("nobody")},
                       std::nullopt, 0, std::nullopt});
    ASSERT_TRUE(s->send("Q"));
    settle();
    ASSERT_EQ(last(*s).tools.size(), 2u);
    EXPECT_EQ(last(*s).tools[0].state, State::running);
    EXPECT_EQ(last(*s).tools[1].state, State::failed);
    // The activity describes the tool that is still running, not the latest one: t2 started after
    // t1 but has already ended.
    EXPECT_EQ(s->activity(), QStringLiteral("Searching for \u201Cplans\u201D\u2026"));
    s->stop();
    // A stopped turn can't tell how a running tool would have ended, so it is recorded as failed.
    EXPECT_EQ(last(*s).tools[0].state, State::failed);
    EXPECT_FALSE(s->activity().has_value());

    auto good = session();
    ask(*good, "Q", {toolUse("t1"), result()});
    // No result ever came for this tool. A turn that ends well marks what is still running as
    // done.
    EXPECT_EQ(last(*good).tools.at(0).state, State::done);
}

struct EndCase {
    const char* name;
    QStringList lines;
    // With nullopt the process never exits, so the lines alone have to end the turn.
    std::optional<ChatProcessExit> exit;
    std::optional<ChatFailure> failure;
};

class SessionEnds : public Session, public ::testing::WithParamInterface<EndCase> {};

// Runs one turn per row. A result line and an exit can both arrive, yet the thread may be saved
// only once, and with its final state.
TEST_P(SessionEnds, EachEndingIsRecordedOnTheAnswerAndSavedOnce) {
    auto s = session();
    ask(*s, "Q", GetParam().lines, GetParam().exit);
    EXPECT_FALSE(s->isRunning());
    EXPECT_EQ(last(*s).error, GetParam().failure);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0], s->thread());
}

// The same agent that session() uses by default, so the failures expected in the table name the
// right one.
const ChatAgent claude = ChatAgent::claudeCode;

// A reported result outranks the exit that follows, so status 1 after it is no failure. Otherwise
// the message comes from standard error: its last line that isn't blank, here the one after
// "warning: slow", or the status number when nothing was written. Text that is recognized, such as
// a failed brenvix server, becomes a failure of its own kind. A timeout is reported as such even
// when part of an answer had arrived.
INSTANTIATE_TEST_SUITE_P(
    Table, SessionEnds,
    ::testing::Values(
        EndCase{"TurnFinishedThenAFailingExit", {whole("Done"), result()}, ChatProcessExit{1, Reason::exited, "boom"},
                std::nullopt},
        EndCase{"CleanExitWithoutAnAnswer", {}, cleanExit, ChatFailure::agentError(claude, "it ended without an answer")},
        EndCase{"TheLastMessageLineOfStandardError",
                {},
                ChatProcessExit{2, Reason::exited, "warning: slow\n\nThe model is not available\n   \n"},
                ChatFailure::agentError(claude, "The model is not available")},
        EndCase{"AStatusWithoutStandardError", {}, ChatProcessExit{7, Reason::exited, {}},
                ChatFailure::agentError(claude, "it quit with status 7")},
        EndCase{"AKnownProblemOnStandardError", {}, ChatProcessExit{1, Reason::exited, "MCP server brenvix failed"},
                ChatFailure::brenvixUnreachable(claude)},
        EndCase{"TimedOut", {delta("partial")}, ChatProcessExit{15, Reason::timedOut, {}}, ChatFailure::timedOut()},
        EndCase{"TheAgentReportsAFailure", {errorResult("Something broke")}, std::nullopt,
                ChatFailure::agentError(claude, "Something broke")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Session, AFailureReportedByTheAgentCancelsItsProcess) {
    auto s = session();
    ask(*s, "Q", {errorResult("Something broke")}, std::nullopt);
    // The clock has not moved, so the cancel came at once. A turn that ends well leaves its
    // process the grace first.
    EXPECT_EQ(made.at(0)->cancels(), 1);
}

TEST_F(Session, UnreadableOutputEndsTheTurnAndCancelsTheRun) {
    auto feeding = std::make_shared<FedRun>();
    const ChatOutput queue = feeding->queue;
    ChatEnvironment e = environment();
    e.makeProcess = [feeding] { return feeding; };
    ChatSession fed(newChatThread(ChatScope::everything(), claude, clock.now()), {}, e,
                    [this](const ChatThread& t) { saved.push_back(t); });
    ASSERT_TRUE(fed.send("Q"));
    settle();
    queue->put(ChatProcessOutput::ofLine(delta("so far")));
    queue->put(ChatProcessOutput::ofUnreadable());
    settle();
    // The failure is added to the answer without taking its text away: what arrived before the
    // unreadable output stays.
    EXPECT_EQ(fed.thread().messages.back().error, ChatFailure::agentError(claude, "the answer was too long to read"));
    EXPECT_EQ(fed.thread().messages.back().text, "so far");
    EXPECT_EQ(feeding->cancels, 1);

    // A stream that ends without an exit.
    auto ending = std::make_shared<FedRun>();
    e.makeProcess = [ending] { return ending; };
    // Passes an empty save callback, so a turn must be able to end with nowhere to save.
    ChatSession open(newChatThread(ChatScope::everything(), claude, clock.now()), {}, e, {});
    ASSERT_TRUE(open.send("Q"));
    settle();
    // Closes the queue without an exit, which must end the turn just as a clean exit without an
    // answer does, or it would run forever.
    ending->queue->finish();
    settle();
    EXPECT_EQ(open.thread().messages.back().error, ChatFailure::agentError(claude, "it ended without an answer"));
}

TEST_F(Session, AnAgentThatLostTheStoredSessionStartsANewOneNextTime) {
    struct Case {
        const char* text;
        bool cleared;
    };
    // The wording is matched with its case, so the last row, which differs from the first only in
    // capitals, keeps its stored id.
    for (const Case& c : {Case{"No conversation found with session ID: s1", true},
                          Case{"Error: no rollout found for thread id s1", true},
                          Case{"codex: thread not found", true},
                          Case{"no conversation found with session id: s1", false}}) {
        auto s = session(ChatAgent::claudeCode, QStringLiteral("s1"));
        ask(*s, "Q", {errorResult(QString::fromUtf8(c.text))}, std::nullopt);
        EXPECT_EQ(!s->thread().sessionID.has_value(), c.cleared) << c.text;
        // The failed turn did try to resume. Dropping the id only affects the next question.
        EXPECT_TRUE(made.back()->launches().at(0).arguments.contains("--resume"));
    }
}

TEST_F(Session, AMissingAgentOrAStartThatFailsIsRecordedAndSaved) {
    installed = false;
    auto s = session();
    ASSERT_TRUE(s->send("Q"));
    settle();
    EXPECT_EQ(last(*s).error, ChatFailure::notInstalled(claude));
    // The lookup comes before a process is made, so a missing agent leaves none behind.
    EXPECT_TRUE(made.empty());
    // A turn that never started is saved like any other, with the question and the failed answer.
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].messages.size(), 2u);

    installed = true;
    // The lookup succeeds here and the start itself fails. It has to end in the same failure as a
    // lookup that found nothing.
    scripts.push_back({{}, cleanExit, 0, ChatStartError{ChatStartError::Kind::notInstalled, "No such file"}});
    ASSERT_TRUE(s->send("Q2"));
    settle();
    EXPECT_EQ(last(*s).error, ChatFailure::notInstalled(claude));
    scripts.push_back({{}, cleanExit, 0, ChatStartError::turnFolderNotNew()});
    ASSERT_TRUE(s->send("Q3"));
    settle();
    // A start error of another kind passes its own message on to the user.
    EXPECT_EQ(last(*s).error, ChatFailure::agentError(claude, ChatStartError::turnFolderNotNew().message));
    EXPECT_EQ(saved.size(), 3u);
    EXPECT_EQ(s->process(), nullptr); // no start succeeded
}

TEST_F(Session, StoppingWhileTheAgentIsLookedUpStartsNothing) {
    lookupSeconds = 1;
    auto s = session();
    scripts.push_back({{result()}, cleanExit, 0, std::nullopt});
    ASSERT_TRUE(s->send("Q"));
    settle();
    // settle() doesn't move the clock, so the one-second lookup is still waiting when the turn is
    // stopped.
    s->stop();
    EXPECT_EQ(last(*s).error, ChatFailure::cancelled());
    // Now the lookup finishes, for a turn that is already over. It must neither make a process nor
    // save the thread a second time.
    clock.advance(1);
    settle();
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(saved.size(), 1u);
}

TEST_F(Session, LateLinesOfAStoppedTurnNeverReachTheNextOne) {
    // The first run keeps writing after it is stopped (as a child that
    // ignores the cancel would); the second waits.
    auto first = std::make_shared<FedRun>();
    auto second = std::make_shared<FedRun>();
    std::deque<std::shared_ptr<FedRun>> runs{first, second};
    ChatEnvironment e = environment();
    // Hands out the first run and then the second, so the test holds both queues and knows which
    // turn reads which.
    e.makeProcess = [&runs] {
        auto run = runs.front();
        runs.pop_front();
        return run;
    };
    ChatSession two(newChatThread(ChatScope::everything(), claude, clock.now()), {}, e,
                    [this](const ChatThread& t) { saved.push_back(t); });
    ASSERT_TRUE(two.send("First"));
    settle();
    first->queue->put(ChatProcessOutput::ofLine(delta("old start")));
    settle();
    two.stop();
    EXPECT_EQ(first->cancels, 1);
    ASSERT_TRUE(two.send("Second"));
    settle();
    // One late line of each kind: a session id, text, a failure and an exit. Any of them reaching
    // the second turn would change its id or text, or end it.
    first->queue->put(ChatProcessOutput::ofLine(init("late-session")));
    first->queue->put(ChatProcessOutput::ofLine(delta("old late")));
    first->queue->put(ChatProcessOutput::ofLine(errorResult("old failure")));
    first->queue->put(ChatProcessOutput::ofExit({1, Reason::exited, "old"}));
    settle();
    second->queue->put(ChatProcessOutput::ofLine(delta("new")));
    settle();
    EXPECT_TRUE(two.isRunning());
    EXPECT_EQ(two.thread().messages.back().text, "new");
    EXPECT_FALSE(two.thread().messages.back().error.has_value());
    EXPECT_EQ(second->cancels, 0);
    // Messages alternate between question and answer, so index 1 is the first answer. It keeps
    // what it had when it was stopped.
    EXPECT_EQ(two.thread().messages[1].text, "old start");
    EXPECT_EQ(two.thread().messages[1].error, ChatFailure::cancelled());
    second->queue->put(ChatProcessOutput::ofLine(result()));
    settle();
    EXPECT_NE(two.thread().sessionID, QStringLiteral("late-session"));
    // One save for the stop and one for the finished second turn. The late exit adds none.
    EXPECT_EQ(saved.size(), 2u);
}

TEST_F(Session, TheRunIsCancelledAGraceAfterReadingStops) {
    auto s = session();
    // The result ends the turn while the process stays open, as an agent slow to quit would.
    ask(*s, "Q", {whole("Hi"), result()}, std::nullopt);
    EXPECT_FALSE(s->isRunning());
    clock.advance(4.9);
    EXPECT_EQ(made.at(0)->cancels(), 0);
    // Now 5.1 seconds in all, just past the grace of 5.
    clock.advance(0.2);
    EXPECT_EQ(made.at(0)->cancels(), 1);
}

TEST_F(Session, ARunOfASessionThatWentAwayIsStillCancelledAfterTheGrace) {
    auto run = std::make_shared<FedRun>();
    ChatEnvironment e = environment();
    e.makeProcess = [run] { return run; };
    auto s = std::make_unique<ChatSession>(newChatThread(ChatScope::everything(), claude, clock.now()), QString(), e,
                                           ChatSession::Save());
    ASSERT_TRUE(s->send("Q"));
    settle();
    // Destroyed in the middle of its turn. The wait and the cancel that follow can't depend on the
    // session still being there, or the process would be left running.
    s.reset();
    // Written when no session is left to read it, which must neither crash nor put off the cancel.
    run->queue->put(ChatProcessOutput::ofLine(delta("late")));
    settle();
    clock.advance(4.9);
    EXPECT_EQ(run->cancels, 0);
    clock.advance(0.2);
    EXPECT_EQ(run->cancels, 1);
}

TEST_F(Session, ObservedFieldsSignalOnlyChanges) {
    auto s = session();
    int prompts = 0, notices = 0, shares = 0, running = 0;
    QObject::connect(s.get(), &ChatSession::systemPromptChanged, [&] { ++prompts; });
    QObject::connect(s.get(), &ChatSession::noticeChanged, [&] { ++notices; });
    QObject::connect(s.get(), &ChatSession::sharesHistoryChanged, [&] { ++shares; });
    QObject::connect(s.get(), &ChatSession::isRunningChanged, [&] { ++running; });
    // Sets the value it already has, so only the next call counts as a change.
    s->setSystemPrompt(s->systemPrompt());
    s->setSystemPrompt("other");
    s->setNotice(std::nullopt);
    s->setNotice(QStringLiteral("n"));
    s->setNotice(QStringLiteral("n"));
    // Sharing is on to begin with, so this call changes nothing and only turning it off signals.
    s->setSharesHistory(true);
    s->setSharesHistory(false);
    ask(*s, "Q", {result()});
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(notices, 2); // set, then cleared by the question
    EXPECT_EQ(shares, 1);
    // Once when the turn starts and once when it ends.
    EXPECT_EQ(running, 2);
}

} // namespace brx::chat_session_test

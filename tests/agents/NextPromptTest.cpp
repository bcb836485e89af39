// A coding agent's finished turn: the card that waits for the user's next
// prompt, the stop held until the user sends it, the showing that follows a
// turn only while the agent stays idle, and the turn's work on the card.
#include "agents/AgentAsks.h"
#include "agents/HookHandlers.h"
#include "agents/HookRoutes.h"
#include "agents/LocalHTTPServer.h"
#include "agents/NextPromptCard.h"
#include "agents/ToolUseText.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/CardWork.h"
#include "model/records/PeopleBook.h"
#include "ui/Notifier.h"

#include "tests/support/Async.h"
#include "tests/support/Files.h"
#include "tests/support/ModelEnv.h"

#include <QCoreApplication>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::nextprompt {
namespace {

// Goes both into the model's hookToken and into the request's x-brenvix-token header.
const QString kToken = QStringLiteral("0F3C7A52-1B6E-4C1D-9A0E-5D2B8F6C4E31");
// Made from the session id s-1 that stop and event write into their bodies.
const QString kWait = QStringLiteral("agent-wait:s-1");

// The extra text is pasted in just before the closing brace, so it must start with a comma and be
// valid JSON, such as ,"stop_hook_active":true. The message ends in a question because the card
// takes its title from it.
QByteArray stop(const char* extra = "", const char* session = "s-1") {
    return QByteArray(R"({"hook_event_name":"Stop","session_id":")") + session +
           R"(","cwd":"/home/ann/shop","last_assistant_message":"Done. Shall I run the linter too?")" + extra + "}";
}
// Takes extra fields the same way as stop, but the session is fixed to s-1; a test that needs
// another session replaces that text in the result.
QByteArray event(const char* name, const char* extra = "") {
    return QByteArray(R"({"hook_event_name":")") + name + R"(","session_id":"s-1","cwd":"/home/ann/shop")" + extra +
           "}";
}

// Has three outcomes: not ended means the hook is held, ended without bytes leaves the agent to
// its terminal, and ended with bytes carries the answer.
struct Reply {
    bool ended = false;
    std::optional<QByteArray> bytes;
};

// The model pointer, body and reply are taken by value because the coroutine may still be
// suspended after its caller has returned. The bytes are stored before ended is set, so whoever
// sees ended can read them.
QCoro::Task<> hook(ModelPointer model, QByteArray body, LoopSource agent, std::shared_ptr<Reply> reply) {
    reply->bytes = co_await agents::answerHookEvent(model, std::move(body), agent, CancelToken());
    reply->ended = true;
}

struct TurnWorld {
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    std::vector<Notifier::Notification> posted;
    // Keeps the tasks of hooks that are still held. Declared after the model, the list is
    // destroyed before it.
    std::vector<QCoro::Task<>> hooks;

    // With setUp, Claude Code and Cursor count as having their hooks in place, which a stop needs
    // in order to be held. Codex is left out, and the test that needs it adds it.
    explicit TurnWorld(bool setUp = true) {
        coreState(model).savingStopped = true;
        // Notifications are collected here instead of reaching the desktop. The lambda keeps this,
        // so a TurnWorld has to stay where it was built.
        listState(model).notifier->deliver = [this](const Notifier::Notification& n) { posted.push_back(n); };
        if (setUp)
            agentsState(model).mutateAgentsSetUp([](auto& s) {
                s.insert(LoopSource::claudeCode);
                s.insert(LoopSource::cursor);
            });
    }
    // The hook runs at once up to its first wait, and settle then lets it finish if nothing holds
    // it. The reply's ended flag therefore tells right after the call whether the stop is held.
    std::shared_ptr<Reply> send(const QByteArray& body, LoopSource agent = LoopSource::claudeCode) {
        auto reply = std::make_shared<Reply>();
        hooks.push_back(hook(ModelPointer(&model), body, agent, reply));
        settle();
        return reply;
    }
    // Looks the card up anew on each call and gives null while there is none.
    const Loop* card() const { return findLoop(model, kWait); }
    void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Moves the test clock first and then runs the events, so that whatever fell due is carried
    // out before the caller checks. No real time is spent waiting.
    void advance(double seconds) {
        world.clock.advance(seconds);
        settle();
    }
};

// A Claude Code session over the local server: its stop is held on a card
// that shows the turn's work from the transcript, and the prompt sent from
// the card goes back as the stop's answer.
TEST(NextPrompt, AHeldStopIsAnsweredWithThePromptSentFromTheCard) {
    TurnWorld w;
    QTemporaryDir home;
    // Points the agent's home at a temporary folder, so the transcript comes from the fixture
    // placed there and not from the home of whoever runs the tests.
    agentsState(w.model).agentHome = Url(QUrl::fromLocalFile(home.path()).toString());
    const QString transcript = home.filePath(QStringLiteral(".claude/projects/shop/s-1.jsonl"));
    QFile fixture(QStringLiteral(BRENVIX_TESTS_DIR "/agents/fixtures/failing-turn.jsonl"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    test::put(transcript, fixture.readAll());

    agentsState(w.model).hookToken = kToken;
    ModelPointer model(&w.model);
    LocalHTTPServer server(
        w.world.clock, LocalHTTPServer::Limits{},
        [model](HTTPRequest r, CancelToken hungUp) { return agents::handleLocalRequest(model, std::move(r), std::move(hungUp)); },
        agents::cancelsOnHangUp);
    // Port 0 asks the system for a free port, which lets test runs go on side by side; the request
    // reads the chosen one back from the server.
    ASSERT_TRUE(server.start(0));
    // The raw string ends with the opening quote of the path, and the added character closes it.
    // The temporary lives until stop has copied it into the body.
    const QByteArray body = stop((R"(,"transcript_path":")" + transcript.toUtf8() + '"').constData());
    QTcpSocket agent;
    agent.connectToHost(QHostAddress::LocalHost, server.port());
    ASSERT_TRUE(agent.waitForConnected(5000));
    agent.write("POST /hooks/claude HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(server.port()) +
                "\r\nx-brenvix-token: " + kToken.toLatin1() + "\r\nContent-Type: application/json\r\nContent-Length: " +
                QByteArray::number(body.size()) + "\r\n\r\n" + body);

    // Client and server share this thread, so the event loop must keep turning for the request to
    // arrive at all. Once the wait is registered, the card and its notification can be checked.
    ASSERT_TRUE(test::spinUntil([&] { return agents::isAsking(w.model, kWait); }));
    const Loop* card = w.card();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->kind, LoopKind::waiting);
    // The title is the question from the message, without the "Done." before it.
    EXPECT_EQ(card->title, u"Shall I run the linter too?");
    EXPECT_EQ(card->counterpart, u"Claude Code");
    // The project is the last folder of the cwd: /home/ann/shop gives shop.
    EXPECT_EQ(card->why, u"shop");
    EXPECT_TRUE(agentsState(w.model).heldForPrompt().contains(kWait));
    ASSERT_EQ(w.posted.size(), 1u);
    EXPECT_EQ(w.posted[0].identifier, kWait);
    EXPECT_EQ(w.posted[0].category, u"agent-next-prompt-ask");

    // The turn's files and failing tests, read off the main thread.
    ASSERT_TRUE(test::spinUntil([&] { return w.card()->agent->work.has_value(); }));
    // A reference into the card, taken only after the wait above has seen the work arrive.
    const TurnWork& work = *w.card()->agent->work;
    EXPECT_EQ(work.files, (TextList{"parse.ts"}));
    EXPECT_EQ(work.tests, false);
    EXPECT_EQ(work.failingTests, (TextList{"parses ISO weeks"}));

    EXPECT_EQ(agent.bytesAvailable(), 0) << "the stop waits for the user";
    agents::answerAgentAsk(w.model, kWait, AgentDecision::next(QStringLiteral("Yes, go ahead")));
    // A block decision keeps Claude Code from stopping and hands it the reason to go on with,
    // which is how the user's prompt gets into the same session.
    const QByteArray golden = R"({"decision":"block","reason":"The user's next prompt, sent from Brenvix: Yes, go ahead"})";
    QByteArray answer;
    ASSERT_TRUE(test::spinUntil([&] {
        // The response may arrive in pieces, so they are gathered until the body is complete. The
        // body comes last, after the headers, hence endsWith.
        answer += agent.readAll();
        return answer.endsWith(golden);
    })) << answer.toStdString();
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200")) << answer.toStdString();
    // The first prompt sent this way starts the count for the session; the table in
    // WhatAStopGetsBack shows what happens when it reaches eight.
    EXPECT_EQ(agentsState(w.model).promptsInARow().at(QStringLiteral("s-1")), 1);
    EXPECT_FALSE(agentsState(w.model).heldForPrompt().contains(kWait));
    // The agent works on the prompt from the card, in its project.
    ASSERT_TRUE(coreState(w.model).agentsWorking().contains(QStringLiteral("s-1")));
    EXPECT_EQ(coreState(w.model).agentsWorking().at(QStringLiteral("s-1")).project, u"shop");
    EXPECT_EQ(w.card()->status, LoopStatus::done);
}

// The turn is read only for Claude Code, and lands only on a card still open.
TEST(NextPrompt, TheTurnReachesOnlyAClaudeCodeCardStillOpen) {
    struct Row {
        const char* what;
        LoopSource agent;
        bool answeredAtOnce;
        bool gotWork;
    };
    const Row rows[] = {
        {"Claude Code", LoopSource::claudeCode, false, true},
        {"Codex", LoopSource::codex, false, false},
        {"a card closed before the read ends", LoopSource::claudeCode, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TurnWorld w;
        // Codex has to count as set up, so that its stop is held on a card like the others and the
        // rows differ only in whether the turn is read.
        agentsState(w.model).mutateAgentsSetUp([](auto& s) { s.insert(LoopSource::codex); });
        QTemporaryDir home;
        agentsState(w.model).agentHome = Url(QUrl::fromLocalFile(home.path()).toString());
        const QString transcript = home.filePath(QStringLiteral(".claude/s-1.jsonl"));
        QFile fixture(QStringLiteral(BRENVIX_TESTS_DIR "/agents/fixtures/failing-turn.jsonl"));
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        test::put(transcript, fixture.readAll());
        auto reply = std::make_shared<Reply>();
        // Started directly and not through send, because send runs the event loop and the work
        // could then land on the card before the third row has closed it.
        w.hooks.push_back(hook(ModelPointer(&w.model),
                               stop((R"(,"transcript_path":")" + transcript.toUtf8() + '"').constData()),
                               row.agent, reply));
        // No event has run since the hook started, so the card closes before the result of the
        // read can be delivered.
        if (row.answeredAtOnce)
            agents::answerAgentAsk(w.model, kWait, AgentDecision::next(QStringLiteral("Stop here")));
        // The read runs on a pool thread and its result lands on the main thread. Both steps are
        // needed in this order; otherwise a card without work could just mean that the read was
        // not over.
        ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(5000));
        w.settle();
        ASSERT_TRUE(w.card());
        EXPECT_EQ(w.card()->agent->work.has_value(), row.gotWork);
    }
}

// Each row sends one stop and checks three things: whether it is held, what it gets back at once,
// and whether the session then counts as at work.
TEST(NextPrompt, WhatAStopGetsBack) {
    struct Row {
        const char* what;
        LoopSource agent;
        bool setUp;
        // Limits a chain of prompts: with stop_hook_active set, a stop after seven is still held
        // and one after eight is not. Without that flag the user has typed in between, so even
        // eight does not prevent the hold.
        qint64 sentInARow;
        const char* extra;
        bool queued;
        bool held;
        std::optional<QByteArray> answer; // at once
        bool working;                     // the session is at work after it
    };
    // A queued prompt answers the stop straight away, with no card, in the same words as one sent
    // from a card.
    const QByteArray goAhead = R"({"decision":"block","reason":"The user's next prompt, sent from Brenvix: Run it"})";
    const Row rows[] = {
        {"a set-up agent's stop", LoopSource::claudeCode, true, 0, "", false, true, std::nullopt, false},
        {"an agent whose hooks are not set up", LoopSource::claudeCode, false, 0, "", false, false, std::nullopt, false},
        {"seven prompts in a row, after a block", LoopSource::claudeCode, true, 7, R"(,"stop_hook_active":true)", false,
         true, std::nullopt, false},
        {"eight prompts in a row, after a block", LoopSource::claudeCode, true, 8, R"(,"stop_hook_active":true)", false,
         false, std::nullopt, false},
        {"eight in a row, but the user typed since", LoopSource::claudeCode, true, 8, "", false, true, std::nullopt, false},
        {"Cursor", LoopSource::cursor, true, 0, "", false, false, std::nullopt, false},
        {"background work still runs", LoopSource::claudeCode, true, 0, R"(,"background_tasks":[{"id":"b"}])", false,
         false, std::nullopt, true},
        {"a prompt queued for the session", LoopSource::claudeCode, true, 0, "", true, false, goAhead, true},
        {"Cursor with a prompt queued", LoopSource::cursor, true, 0, "", true, false, std::nullopt, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TurnWorld w(row.setUp);
        if (row.sentInARow)
            agentsState(w.model).mutatePromptsInARow(
                [&](auto& m) { m[QStringLiteral("s-1")] = row.sentInARow; });
        // Queued for the session and not for an agent, yet the last row shows that a stop from
        // Cursor gets no answer from it.
        if (row.queued)
            agentsState(w.model).mutateGoAheadsQueued(
                [](auto& m) { m[QStringLiteral("s-1")] = QStringLiteral("Run it"); });
        std::shared_ptr<Reply> reply = w.send(stop(row.extra), row.agent);
        EXPECT_EQ(agents::isAsking(w.model, kWait), row.held);
        EXPECT_EQ(reply->ended, !row.held);
        // Held rows expect no bytes here, because nobody has answered yet.
        EXPECT_EQ(reply->bytes, row.answer);
        EXPECT_EQ(coreState(w.model).agentsWorking().contains(QStringLiteral("s-1")), row.working);
        if (row.held) {
            // Nobody answers: the stop goes back to the terminal, the card stays.
            w.advance(300);
            // The hold runs out after 300 seconds. The hook ends without bytes, and since the card
            // leaves the held set but stays open, the user still sees that the agent waits.
            EXPECT_TRUE(reply->ended);
            EXPECT_FALSE(reply->bytes);
            ASSERT_TRUE(w.card());
            EXPECT_EQ(w.card()->status, LoopStatus::open);
            EXPECT_FALSE(agentsState(w.model).heldForPrompt().contains(kWait));
        }
    }
}

// A stop that is not held shows its card only when the agent stays idle.
TEST(NextPrompt, ATurnNotHeldShowsItsCardAfterTwentySecondsOfQuiet) {
    {
        // With no agent set up the stop is not held, and its card takes the delayed way instead.
        TurnWorld w(/*setUp=*/false);
        w.send(stop());
        // Checks both sides of the limit: nothing at 19.9 seconds, the card at 19.9 + 0.1 = 20.
        w.advance(19.9);
        EXPECT_FALSE(w.card());
        w.advance(0.1);
        ASSERT_TRUE(w.card());
        EXPECT_EQ(w.card()->title, u"Shall I run the linter too?");
        EXPECT_TRUE(agentsState(w.model).waitingSoon.empty());
        EXPECT_EQ(w.posted.size(), 1u) << "told with the agents that finished together";
    }
    // Each of these events means that the session has moved on or ended. It comes at 10 seconds,
    // and the clock then runs on to 70, far past the 20, so an absent card was cancelled and is
    // not merely late.
    for (const char* next : {"UserPromptSubmit", "Interrupt", "SessionEnd"}) {
        SCOPED_TRACE(next);
        TurnWorld w(/*setUp=*/false);
        w.send(stop());
        w.advance(10);
        w.send(event(next));
        w.advance(60);
        EXPECT_FALSE(w.card());
        EXPECT_TRUE(w.posted.empty());
    }
}

TEST(NextPrompt, TheCardIsToldOnceUnlessTheAgentIsHeld) {
    const QByteArray idle = event("Notification", R"(,"notification_type":"idle_prompt","message":"Claude is waiting")");
    {
        TurnWorld w(/*setUp=*/false);
        // An idle notification says that the agent is already waiting, so the card appears at
        // once, without the twenty seconds a stop needs.
        w.send(idle);
        ASSERT_TRUE(w.card());
        // The message asks no question, so the title falls back to the general words and the
        // message itself becomes the detail.
        EXPECT_EQ(w.card()->title, u"Waiting for your next prompt");
        EXPECT_EQ(w.card()->agent->detail, u"Claude is waiting");
        EXPECT_EQ(w.posted.size(), 1u);
        w.send(idle);
        EXPECT_EQ(w.posted.size(), 1u) << "an open card is refreshed, not told again";
        w.send(event("Notification", R"(,"notification_type":"permission_prompt")"));
        EXPECT_EQ(w.posted.size(), 1u);
        // From here on a stop can be held. The card is already open, but the user can now answer
        // from it, so it is told a second time.
        agentsState(w.model).mutateAgentsSetUp([](auto& s) { s.insert(LoopSource::claudeCode); });
        w.send(stop());
        ASSERT_EQ(w.posted.size(), 2u) << "a held stop is told";
        EXPECT_EQ(w.posted[1].category, u"agent-next-prompt-ask");
        w.send(event("SessionEnd"));
        EXPECT_EQ(w.card()->status, LoopStatus::done);
        EXPECT_EQ(w.card()->resolution, u"Session ended");
    }
    {
        TurnWorld w;
        // Being quiet takes away only the notification; the stop is held and can be answered from
        // the card all the same.
        coreState(w.model).mutatePrefs(
            [](Preferences& p) { p.quietAgents = {QStringLiteral("claudeCode")}; });
        std::shared_ptr<Reply> reply = w.send(stop());
        EXPECT_TRUE(agents::isAsking(w.model, kWait)) << "a quiet agent is still held";
        EXPECT_TRUE(w.posted.empty());
        // A prompt typed in the terminal ends the hold without bytes, as the agent already has its
        // answer.
        w.send(event("UserPromptSubmit", R"(,"prompt":"no, stop")"));
        EXPECT_TRUE(reply->ended);
        EXPECT_FALSE(reply->bytes);
        EXPECT_EQ(w.card()->resolution, u"You replied in the terminal");
    }
}

// What the agent said reaches the desktop with its credentials masked, held
// or told with the others.
TEST(NextPrompt, TheDesktopIsToldWithoutTheAgentsCredentials) {
    const QByteArray body =
        R"({"hook_event_name":"Stop","session_id":"s-1","cwd":"/home/ann/shop",)"
        R"("last_assistant_message":"Shall I run curl -H 'Authorization: Bearer abc123' again?"})";
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "held" : "told after the quiet");
        // The row's value also says whether the agent is set up: a held stop is told at once, the
        // other after its twenty quiet seconds.
        TurnWorld w(held);
        w.send(body);
        // Brings the delayed notification out, and is far below the 300 seconds of a hold, so one
        // check fits both rows.
        w.advance(20);
        ASSERT_EQ(w.posted.size(), 1u);
        EXPECT_FALSE(w.posted[0].title.contains(u"abc123")) << w.posted[0].title.toStdString();
        EXPECT_FALSE(w.posted[0].body.contains(u"abc123")) << w.posted[0].body.toStdString();
        EXPECT_TRUE(w.card()->title.contains(u"abc123")) << "the card itself keeps the agent's words";
    }
}

TEST(NextPrompt, TheCardKeepsTheEndOfTheMessageAndItsQuestion) {
    struct Row {
        const char* message;
        std::optional<QString> question;
    };
    const Row rows[] = {
        {"I fixed it. Shall I also update the docs?", QStringLiteral("Shall I also update the docs?")},
        {"Want me to push? I left the branch as is.", QStringLiteral("Want me to push?")},
        {"Should I open **a pull request**?", QStringLiteral("Should I open a pull request?")},
        // The whole sentence of the question, as the text segments it.
        {"Done.\nReady to merge (shall I?)", QStringLiteral("Ready to merge (shall I?)")},
        {"It printed \"why?\" and stopped.", QStringLiteral("It printed \"why?\"")},
        {"See https://x.test/?q=1 for the log.", std::nullopt},
        {"All done.", std::nullopt},
    };
    // The rows cover a question at the end, one followed by more text, markup taken out of the
    // words, and a question mark inside a link, which does not count as a question.
    for (const Row& row : rows)
        EXPECT_EQ(ClaudeHooks::lastQuestion(QString::fromUtf8(row.message)), row.question) << row.message;
    EXPECT_FALSE(ClaudeHooks::lastQuestion(std::nullopt));
    // 301 characters are too many for a title, so the end is cut and an ellipsis takes the place
    // of the question mark.
    const std::optional<QString> longQuestion = ClaudeHooks::lastQuestion(QString(300, u'a') + u'?');
    ASSERT_TRUE(longQuestion);
    EXPECT_TRUE(longQuestion->endsWith(u'\u2026'));

    HookInput input;
    input.sessionId = QStringLiteral("s-1");
    // The 1600 letters stand in a paragraph of their own before the blank line. The card's detail
    // is expected to hold the last paragraph alone, and its title the question there.
    const QString message = QString(1600, u'x') + QStringLiteral("\n\nLast paragraph. Go on?");
    const Loop card = agents::nextPromptCard(input, LoopSource::codex, QStringLiteral("shop"), message, Timestamp{5});
    EXPECT_EQ(card.id, kWait);
    EXPECT_EQ(card.agent->detail, u"Last paragraph. Go on?");
    EXPECT_EQ(card.title, u"Go on?");
    EXPECT_EQ(card.counterpart, u"Codex");
    const Loop bare = agents::nextPromptCard(input, LoopSource::codex, QStringLiteral("shop"), std::nullopt, Timestamp{5});
    EXPECT_EQ(bare.title, u"Waiting for your next prompt");
    // Without a message the detail stays empty, while the title still has its general words.
    EXPECT_FALSE(bare.agent->detail);
}

TEST(NextPrompt, ASessionNotHeardForADayIsForgotten) {
    TurnWorld w(/*setUp=*/false);
    // Leaves a delayed showing for s-1 behind. The other records are filled in by hand below,
    // under the session id or its card's key, so that the clearing can be seen on each of them.
    w.send(stop());
    agentsState(w.model).mutateGoAheadsQueued(
        [](auto& m) { m[QStringLiteral("s-1")] = QStringLiteral("later"); });
    agentsState(w.model).mutateHeldForPrompt([](TextSet& s) { s.insert(kWait); });
    agentsState(w.model).mutateNextPromptSuggestions(
        [](auto& m) { m[kWait] = {QStringLiteral("Yes, go ahead")}; });
    // One second past a full day: 24 * 3600 + 1 = 86401 seconds after the stop.
    test::setNow(w.model, Timestamp{coreState(w.model).exactNow.seconds + 24 * 3600 + 1});
    // The clearing happens when another session is heard, so the event has to come from s-2. The
    // id is the only place where s-1 stands in this body.
    w.send(event("Notification", R"(,"notification_type":"other")").replace("s-1", "s-2"));
    EXPECT_TRUE(agentsState(w.model).waitingSoon.empty());
    EXPECT_TRUE(agentsState(w.model).goAheadsQueued().empty());
    EXPECT_TRUE(agentsState(w.model).heldForPrompt().empty());
    EXPECT_TRUE(agentsState(w.model).nextPromptSuggestions().empty());
    // 30 seconds is more than the 20 of the delayed showing, which would have made the card by
    // now.
    w.advance(30);
    EXPECT_FALSE(w.card()) << "the delayed showing of the forgotten session was cancelled";
}

} // namespace
} // namespace brx::nextprompt

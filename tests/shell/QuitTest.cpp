// Quitting: the steps in their order, a child that will not stop killed
// after its grace time, a step that never ends unable to keep the state from
// being written, and every way of quitting leading to the same quit.

#include "shell/Quit.h"

#include "chat/AgentProcessRunner.h"
#include "chat/ChatHub.h"
#include "chat/ChatHubSessions.h"
#include "chat/ChatLibrary.h"
#include "chat/ChatProcesses.h"
#include "context/ContextIndexState.h"
#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/LocalCipher.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "foundation/UuidText.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/SendReport.h"
#include "platform/QuitSignals.h"
#include "state/StateFile.h"
#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/HeldSecretStore.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ServedModel.h"
#include "tests/support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <unistd.h>
#include <vector>

namespace brx {
namespace {

class Quitting : public test::TempHome {
  protected:
    void SetUp() override {
        TempHome::SetUp();
        secrets.install();
        LocalCipher::resetKeyCacheForTesting();
        served.emplace(&secrets, home());
        model = served->model.get();
        quit = std::make_unique<shell::Quit>(*model);
        // Not the model's clock: its delayed save stays pending, so what is
        // written is the quit's write.
        quit->clock = &clock;
        quit->exit = [this] {
            ++exits;
            writesAtExit = coreState(*model).stateFile.writes;
        };
        addLoop(*model, test::loop(QStringLiteral("gmail:1")));
        scheduleSave(*model);
    }
    void TearDown() override {
        stuck.cancel();
        quit.reset();
        served.reset();
        TempHome::TearDown();
    }

    // A step that records its name and ends at once.
    shell::Quit::Step recorded(const char* name) {
        return {name, [this, name]() -> QCoro::Task<> {
                    order.push_back(name);
                    co_return;
                }};
    }
    std::size_t savedLoops() const { return StateFile::load(*coreState(*model).stateFile.url).loops.size(); }

    test::FakeSecretStore secrets;
    std::optional<test::ServedModel> served;
    AppModel* model = nullptr;
    test::FakeClock clock;
    std::unique_ptr<shell::Quit> quit;
    std::vector<std::string> order;
    int exits = 0;
    int writesAtExit = -1;
    CancelToken stuck;
};

TEST_F(Quitting, StopsTheChildrenThenSpeechThenTheIndexThenWritesTheState) {
    // An agent's child in a group of its own that ignores the request to stop.
    chat::AgentProcessRunner::Options options;
    options.clock = &clock;
    std::shared_ptr<chat::AgentProcessRunner> child = chat::AgentProcessRunner::make(options);
    chat::ChatLaunch launch;
    launch.executable = QStringLiteral("/bin/sh");
    launch.arguments = {QStringLiteral("-c"), QStringLiteral("trap '' TERM; echo ready; exec sleep 60")};
    launch.workingDirectory = home();
    auto output = child->start(launch);
    ASSERT_TRUE(output.has_value());
    ASSERT_TRUE(test::spinUntil([&] { return (*output)->waiting() > 0; }));
    ASSERT_TRUE(child->group().has_value());
    const qint64 group = *child->group();
    std::optional<chat::ChatProcessExit> ended;
    auto endOf = [&] {
        while (auto out = (*output)->take())
            if (out->kind == chat::ChatProcessOutput::Kind::exited) ended = out->exit;
        return ended.has_value();
    };

    bool childKilledBeforeSpeech = false;
    quit->steps[1] = {"speech", [&]() -> QCoro::Task<> {
                          childKilledBeforeSpeech = test::spinUntil(endOf, 2000);
                          order.push_back("speech");
                          co_return;
                      }};
    quit->steps[2] = recorded("index");
    quit->request();
    EXPECT_TRUE(listState(*model).quitting);
    EXPECT_EQ(coreState(*model).stateFile.writes, 1); // at once, before any step

    clock.advance(1.9);
    // A step that ran early would show by now.
    test::spinUntil([] { return false; }, 100);
    EXPECT_EQ(::kill(pid_t(group), 0), 0);
    EXPECT_FALSE(endOf());
    EXPECT_TRUE(order.empty());

    clock.advance(0.2);
    ASSERT_TRUE(test::spinUntil([&] { return exits == 1; }));
    EXPECT_TRUE(childKilledBeforeSpeech);
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->status, SIGKILL);
    EXPECT_NE(::kill(-pid_t(group), 0), 0);
    EXPECT_EQ(order, (std::vector<std::string>{"speech", "index"}));
    EXPECT_EQ(writesAtExit, 1); // nothing changed since the first write
    EXPECT_EQ(savedLoops(), 1u);
    EXPECT_TRUE(chat::ChatProcesses::shared().isEmpty());
}

TEST_F(Quitting, AStepThatNeverEndsCannotKeepTheStateFromBeingWritten) {
    quit->steps = {recorded("first"),
                   {"stuck", [this] { return [](Clock& on, CancelToken token) -> QCoro::Task<> {
                        co_await sleepFor(on, 1e9, token);
                    }(clock, stuck); }},
                   recorded("after")};
    quit->request();
    quit->request(); // a second request joins the quit under way
    // Lets the quit run up to its stuck step.
    test::spinUntil([] { return false; }, 50);
    EXPECT_EQ(savedLoops(), 1u);
    // A change while the quit is stuck is still written at its end.
    addLoop(*model, test::loop(QStringLiteral("gmail:2")));
    clock.advance(9.9);
    EXPECT_EQ(exits, 0);

    clock.advance(0.2);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(writesAtExit, 2);
    EXPECT_EQ(savedLoops(), 2u);
    // The stuck step ending late runs nothing more.
    stuck.cancel();
    // A step run after the late end would show by now.
    test::spinUntil([] { return false; }, 50);
    EXPECT_EQ(order, std::vector<std::string>{"first"});
    EXPECT_EQ(exits, 1);
}

// A key pasted just before the quit is in the keyring when the quit ends,
// although the keyring took its time; a keyring that never answers (its
// prompt left open) keeps the quit no longer than a second from its start.
TEST_F(Quitting, LetsTheKeyringsChangesLandForASecondAtMost) {
    for (const bool answers : {true, false}) {
        SCOPED_TRACE(answers ? "the keyring answers" : "the keyring never answers");
        test::HeldSecretStore keyring;
        exits = 0;
        quit = std::make_unique<shell::Quit>(*model);
        quit->clock = &clock;
        quit->keyring = &keyring;
        quit->exit = [this] { ++exits; };
        QCoro::Task<SecretChange> pasted = keyring.writeLater(QStringLiteral("openai_api_key"), "sk-pasted");
        quit->request();
        // Lets the quit reach its wait for the keyring.
        test::spinUntil([] { return false; }, 50);
        clock.advance(0.5);
        // An exit would come by now.
        test::spinUntil([] { return false; }, 20);
        EXPECT_EQ(exits, 0) << "the quit waits for the keyring";
        if (answers) {
            keyring.answerAndSettle(true);
            ASSERT_TRUE(test::spinUntil([&] { return exits == 1; }));
            EXPECT_EQ(keyring.items[QStringLiteral("openai_api_key")], "sk-pasted");
        } else {
            clock.advance(0.49);
            // An exit would come by now.
            test::spinUntil([] { return false; }, 20);
            EXPECT_EQ(exits, 0);
            clock.advance(0.02);
            ASSERT_TRUE(test::spinUntil([&] { return exits == 1; }));
            EXPECT_EQ(keyring.out(), 1u);
        }
    }
}

// The chats saved just before the quit are on disk when it ends, although
// their sealed write runs on the library's own thread.
TEST_F(Quitting, WritesTheChatsBeforeItEnds) {
    // Chats answer from the context index: they are kept only while its
    // gate is on (each tick with it off clears them).
    if (const std::shared_ptr<ContextIndexState>& index = agentsState(*model).contextIndex)
        index->gateOverride = true;
    const QString file = home() + QStringLiteral("/chats.json");
    chat::ChatLibrary library(file, [] { return Timestamp::now(); });
    ChatThread thread = chat::newChatThread(ChatScope::everything(), ChatAgent::codex, Timestamp::now());
    thread.messages.resize(2000, ChatMessage{ChatMessage::Role::assistant, QString(2000, u'a'), {}});
    for (ChatMessage& message : thread.messages) message.id = newUuidText();
    for (int i = 0; i < 20; ++i) {
        thread.id = newUuidText();
        library.save(thread);
    }
    std::size_t chatsAtExit = 0;
    quit->exit = [&] { chatsAtExit = chat::ChatLibrary::readThreads(file).threads.size(); };
    quit->request();
    ASSERT_TRUE(test::spinUntil([&] { return chatsAtExit > 0; }, 20000));
    EXPECT_EQ(chatsAtExit, 20u);
}

TEST_F(Quitting, TheApplicationsQuitAndAQuitSignalRunTheSameQuit) {
    const std::function<void()> signalQuitBefore = QuitSignals::instance().quit;
    quit->steps = {recorded("step")};
    quit->install();

    // The application's quit (the Quit command, the last window, the
    // session's end) is held back until the quit has run.
    QEvent event(QEvent::Quit);
    EXPECT_TRUE(QCoreApplication::sendEvent(QCoreApplication::instance(), &event));
    EXPECT_FALSE(event.isAccepted());
    ASSERT_TRUE(test::spinUntil([&] { return exits == 1; }));
    EXPECT_EQ(writesAtExit, 1);

    // SIGTERM to the process: the same quit of a fresh one.
    auto again = std::make_unique<shell::Quit>(*model);
    again->clock = &clock;
    again->steps = {recorded("again")};
    again->exit = [this] { ++exits; };
    again->install();
    addLoop(*model, test::loop(QStringLiteral("gmail:2")));
    scheduleSave(*model);
    ASSERT_TRUE(QuitSignals::instance().isCatching());
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_TRUE(test::spinUntil([&] { return exits == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"step", "again"}));
    EXPECT_EQ(savedLoops(), 2u);

    QuitSignals::instance().quit = signalQuitBefore;
    QCoreApplication::instance()->removeEventFilter(quit.get());
    QCoreApplication::instance()->removeEventFilter(again.get());
}

// Whether a process of the group still runs (one that ended but is not
// reaped yet does not).
bool groupRuns(int group) {
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray line = stat.readAll();
        // pid (comm) state ppid pgrp ...; the command may hold spaces.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields[2].toInt() == group && fields[0] != "Z") return true;
    }
    return false;
}

// A chat's agent that ignores SIGTERM in the middle of its answer, with a
// child of its own in its group: every way of quitting ends with no process
// of that group left and the turn in "chats.json".
TEST_F(Quitting, AnAgentIgnoringTheStopIsKilledAndItsTurnIsSavedWhicheverWayTheAppQuits) {
    const QString agent = home() + QStringLiteral("/claude");
    {
        QFile script(agent);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n"
                     "trap '' TERM\n"
                     "echo '{\"type\":\"system\",\"subtype\":\"init\",\"session_id\":\"quit-1\"}'\n"
                     "echo '{\"type\":\"stream_event\",\"event\":{\"type\":\"content_block_delta\","
                     "\"delta\":{\"type\":\"text_delta\",\"text\":\"Half an answer\"}}}'\n"
                     "sleep 60 &\n"
                     "exec sleep 60\n");
        script.close();
        ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    auto index = std::make_shared<ContextIndexState>();
    index->gateOverride = true;
    agentsState(*model).contextIndex = index;
    agentsState(*model).findChatBinary = [agent](ChatAgent) -> QCoro::Task<std::optional<Url>> {
        co_return Url{agent};
    };
    std::shared_ptr<chat::AgentProcessRunner> runner;
    agentsState(*model).makeChatProcess = [&runner] {
        chat::AgentProcessRunner::Options options;
        options.clock = &Clock::system();
        runner = chat::AgentProcessRunner::make(std::move(options));
        return std::shared_ptr<ChatProcess>(runner);
    };
    coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    const std::function<void()> signalQuitBefore = QuitSignals::instance().quit;

    struct Way {
        const char* what;
        std::function<void()> quit;
    };
    const Way ways[] = {
        {"the tray's Quit", [] { QCoreApplication::quit(); }},
        {"a SIGTERM", [] { ::raise(SIGTERM); }},
        {"the session's end",
         [] {
             QuitSignals::instance().sessionEnding();
             QCoreApplication::quit();
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        const std::shared_ptr<chat::ChatSession> session = chat::startNewChat(*model, ChatScope::everything());
        ASSERT_TRUE(session);
        ASSERT_TRUE(chat::askChat(*model, QStringLiteral("What is due?"), *session));
        // The model's clock is a fake one: the turn's own waits end as it moves.
        ASSERT_TRUE(test::spinUntil([&] {
            served->world.clock.advance(0.01);
            return session->thread().messages.size() == 2 &&
                   session->thread().messages.back().text.contains(QStringLiteral("Half an answer"));
        }));
        const QString threadID = session->thread().id;
        ASSERT_TRUE(runner && runner->group());
        const std::optional<int> group = runner->group();
        runner.reset();

        auto quitting = std::make_unique<shell::Quit>(*model);
        quitting->install();
        bool groupGone = false;
        bool turnSaved = false;
        quitting->exit = [&] {
            groupGone = !groupRuns(*group);
            for (const ChatThread& saved :
                 chat::ChatLibrary::readThreads(home() + QStringLiteral("/chats.json")).threads)
                if (saved.id == threadID && !saved.messages.empty() &&
                    saved.messages.front().text == QStringLiteral("What is due?"))
                    turnSaved = true;
            QCoreApplication::exit(0);
        };
        QTimer::singleShot(0, way.quit);
        // The guard ends with this way: one left running would end the event
        // loops of the tests after this one.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(20000);
        EXPECT_EQ(QCoreApplication::exec(), 0);
        EXPECT_TRUE(groupGone);
        EXPECT_TRUE(turnSaved);
        EXPECT_FALSE(session->isRunning());
        QCoreApplication::instance()->removeEventFilter(quitting.get());
        QuitSignals::instance().quit = signalQuitBefore;
    }
}

} // namespace
} // namespace brx

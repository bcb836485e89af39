// Quitting: the steps in their order, a child that will not stop killed
// after its grace time, a step that never ends unable to keep the state from
// being written, and every way of quitting leading to the same quit.

#include "shell/Quit.h"

#include "chat/AgentProcessRunner.h"
#include "chat/ChatProcesses.h"
#include "chat/ChatLibrary.h"
#include "foundation/Clock.h"
#include "foundation/LocalCipher.h"
#include "foundation/UuidText.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "platform/QuitSignals.h"
#include "state/StateFile.h"
#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/ServedModel.h"
#include "tests/support/TempHome.h"

#include <QCoreApplication>

#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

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
            writesAtExit = model->core().stateFile.writes;
        };
        model->addLoop(test::loop(QStringLiteral("gmail:1")));
        model->scheduleSave();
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
    std::size_t savedLoops() const { return StateFile::load(*model->core().stateFile.url).loops.size(); }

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
    EXPECT_TRUE(model->list().quitting);
    EXPECT_EQ(model->core().stateFile.writes, 1); // at once, before any step

    clock.advance(1.9);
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
    test::spinUntil([] { return false; }, 50);
    EXPECT_EQ(savedLoops(), 1u);
    // A change while the quit is stuck is still written at its end.
    model->addLoop(test::loop(QStringLiteral("gmail:2")));
    clock.advance(9.9);
    EXPECT_EQ(exits, 0);

    clock.advance(0.2);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(writesAtExit, 2);
    EXPECT_EQ(savedLoops(), 2u);
    // The stuck step ending late runs nothing more.
    stuck.cancel();
    test::spinUntil([] { return false; }, 50);
    EXPECT_EQ(order, std::vector<std::string>{"first"});
    EXPECT_EQ(exits, 1);
}

// The chats saved just before the quit are on disk when it ends, although
// their sealed write runs on the library's own thread.
TEST_F(Quitting, WritesTheChatsBeforeItEnds) {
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
    quit->exit = [&] { chatsAtExit = chat::ChatLibrary::readThreads(file).size(); };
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
    model->addLoop(test::loop(QStringLiteral("gmail:2")));
    model->scheduleSave();
    ASSERT_TRUE(QuitSignals::instance().isCatching());
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_TRUE(test::spinUntil([&] { return exits == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"step", "again"}));
    EXPECT_EQ(savedLoops(), 2u);

    QuitSignals::instance().quit = signalQuitBefore;
    QCoreApplication::instance()->removeEventFilter(quit.get());
    QCoreApplication::instance()->removeEventFilter(again.get());
}

} // namespace
} // namespace brx

// The hub's sessions on the fake clock with replayed agent output: one
// session per scope, new chats, the views' counting, opening a thread, and
// deleting a thread while its answer is written, which nothing saves back.

#include "chat/ChatHubSessions.h"
#include "model/OwnedModel.h"

#include "chat/ChatHub.h"
#include "chat/ChatLibrary.h"
#include "chat/ChatThreadList.h"
#include "chat/ReplayChatProcess.h"

#include "context/ContextIndexState.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/records/LeftOut.h"
#include "model/records/PeopleBook.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/SealedFolderHome.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::chat_hub_sessions_test {

using namespace brx::chat;

// Runs chat sessions end to end without a real agent. Small helpers build the agent's output
// lines, a replayed process plays them on a fake clock, and the session hands its thread to a save
// that may refuse it. The first fixture wires up a bare hub by hand; the second uses a full model
// with its own environment and gate. Since turns are coroutines, a test sends, settles the event
// loop, moves the clock where needed and only then looks at the hub.
QString line(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}
// The id given here is what a session later reports as its sessionID.
QString init(const QString& id) { return line({{"type", "system"}, {"subtype", "init"}, {"session_id", id}}); }
// One piece of streamed text; several in a row make up one answer.
QString answer(const QString& text) {
    return line({{"type", "stream_event"},
                 {"event", QJsonObject{{"type", "content_block_delta"},
                                       {"delta", QJsonObject{{"type", "text_delta"}, {"text", text}}}}}});
}
QString result() { return line({{"type", "result"}, {"subtype", "success"}, {"is_error", false}}); }

const ChatProcessExit kExited{0, ChatProcessExit::Reason::exited, {}};
const ChatScope kPerson = ChatScope::ofPerson("ann@example.com");

class HubSessions : public ::testing::Test {
  protected:
    void SetUp() override {
        // No folder is passed, and the time comes from the fixture's clock, so the hub and the
        // sessions agree on what now is.
        hub = makeChatHubIn(std::nullopt, [this] { return clock.now(); });
        hub->makeSession = [this](const ChatThread& thread) -> std::shared_ptr<ChatSessionHandle> {
            // The callback holds the fixture by pointer and refers to its hub and gate when it
            // runs, not when the session is made. Changing gateOpen during a test therefore
            // affects sessions that already exist.
            auto session = std::make_shared<ChatSession>(thread, "prompt", environment(), [this](const ChatThread& t) {
                // Counted before the gate is asked, so refused saves count as well.
                ++saves;
                saveChatThread(*hub, t, gateOpen);
            });
            // Puts the session on the hub's list of made sessions, which the test of forgotten
            // sessions relies on.
            hub->noteMade(session);
            return session;
        };
    }
    ChatEnvironment environment() {
        ChatEnvironment e;
        e.folder = "/brenvix-hub-test";
        // The lookup answers at once with a made-up path, so no agent needs to be installed.
        e.findBinary = [](ChatAgent agent) -> QCoro::Task<std::optional<QString>> {
            co_return QStringLiteral("/usr/local/bin/") + chatCommandName(agent);
        };
        e.makeProcess = [this]() -> std::shared_ptr<ChatProcess> {
            // Each process takes the next script from the front, so scripts must be queued before
            // the send that uses them. With none queued the process gets an empty one.
            ReplayChatProcess::Script script = scripts.empty() ? ReplayChatProcess::Script{} : scripts.front();
            if (!scripts.empty()) scripts.pop_front();
            auto process = std::make_shared<ReplayChatProcess>(script, clock);
            processes.push_back(process);
            return process;
        };
        // Counted ids keep the turns distinct and the same on each run.
        e.newID = [this] { return QStringLiteral("turn%1").arg(++ids); };
        e.clock = &clock;
        return e;
    }
    // A turn stopped as the test ends winds down at the next turn of the
    // event loop, still on this clock: it does so before the clock goes.
    void TearDown() override { settle(); }
    void settle() {
        // One pass is not enough: a resumed coroutine can post another event or set a timer that
        // is already due. Advancing by 0 fires such timers without letting time pass, so delayed
        // output stays pending.
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
            clock.advance(0);
        }
    }
    ChatSession& sessionOf(const ChatScope& scope) {
        // Makes the session if the scope has none. The cast to a reference throws if the handle is
        // of another type, which fails the test instead of going on with a null pointer.
        return dynamic_cast<ChatSession&>(*chatSession(*hub, scope, ChatAgent::claudeCode, clock.now()));
    }

    // Declared first and so destroyed last: the hub, its sessions and the processes all refer to
    // this clock.
    test::FakeClock clock;
    std::unique_ptr<ChatHub> hub;
    std::deque<ReplayChatProcess::Script> scripts;
    std::vector<std::shared_ptr<ReplayChatProcess>> processes;
    bool gateOpen = true;
    int saves = 0;
    int ids = 0;
};

TEST_F(HubSessions, AScopeKeepsOneSessionUntilANewChatReplacesIt) {
    const std::shared_ptr<ChatSessionHandle> first = chatSession(*hub, kPerson, ChatAgent::claudeCode, clock.now());
    ASSERT_TRUE(first);
    // The agent asked for matters only when a session is made. Here one exists, so Codex is
    // ignored and the thread stays with Claude Code.
    EXPECT_EQ(chatSession(*hub, kPerson, ChatAgent::codex, clock.now()), first);
    EXPECT_EQ(first->chatThread().agent, ChatAgent::claudeCode);
    EXPECT_EQ(first->chatThread().scope, kPerson);
    EXPECT_TRUE(hub->library().threads().empty()); // stored with its first turn
    EXPECT_EQ(hub->generation(), 0);

    // A turn left running in the replaced session goes on and saves.
    scripts.push_back({{init("s-old"), answer("Still here"), result()}, kExited, 1, std::nullopt});
    // This is the same session as first. Its script has a delay of 1, so settling alone cannot
    // finish the turn.
    ASSERT_TRUE(sessionOf(kPerson).send("What did Ann ask?"));
    settle();
    const std::shared_ptr<ChatSessionHandle> fresh = startNewChat(*hub, kPerson, ChatAgent::claudeCode, clock.now());
    EXPECT_NE(fresh, first);
    EXPECT_NE(fresh->chatThread().id, first->chatThread().id);
    // The generation goes up when another chat takes the scope's place, not when the first session
    // is made.
    EXPECT_EQ(hub->generation(), 1);
    EXPECT_TRUE(first->isRunning());
    clock.advance(5);
    settle();
    EXPECT_FALSE(first->isRunning());
    // Only the old chat is stored. The fresh one has had no turn, so it is not in the library and
    // cannot be the latest saved thread further down.
    ASSERT_EQ(hub->library().threads().size(), 1u);
    EXPECT_EQ(hub->library().threads()[0].id, first->chatThread().id);
    ASSERT_TRUE(first->chatThread().sessionID);
    EXPECT_TRUE(hub->cliSessions.contains(*first->chatThread().sessionID));

    // The scope's next session after it was dropped is the latest saved thread.
    chatHidden(*hub, kPerson);
    // No view was ever counted for this scope, so one call is enough to drop the idle session.
    EXPECT_FALSE(hub->sessions.contains(kPerson));
    EXPECT_EQ(chatSession(*hub, kPerson, ChatAgent::codex, clock.now())->chatThread().id, first->chatThread().id);
}

TEST_F(HubSessions, TheLastViewToLeaveDropsAnIdleSession) {
    // Two views show the scope, so the count goes 2, 1, 0 and the session goes only at 0.
    chatShown(*hub, kPerson);
    chatShown(*hub, kPerson);
    ASSERT_TRUE(chatSession(*hub, kPerson, ChatAgent::claudeCode, clock.now()));
    chatHidden(*hub, kPerson);
    EXPECT_TRUE(hub->sessions.contains(kPerson));
    chatHidden(*hub, kPerson);
    EXPECT_FALSE(hub->sessions.contains(kPerson));
    EXPECT_TRUE(hub->onScreen.empty());

    // Never shown: hiding drops an idle session, but not a running one.
    scripts.push_back({{init("s1")}, std::nullopt, 0, std::nullopt});
    ASSERT_TRUE(sessionOf(ChatScope::everything()).send("Anything new?"));
    settle();
    chatHidden(*hub, ChatScope::everything());
    EXPECT_TRUE(hub->sessions.contains(ChatScope::everything()));
    sessionOf(ChatScope::everything()).stop();
    // Once stopped, the session is idle, and the same call that left it alone before now drops it.
    chatHidden(*hub, ChatScope::everything());
    EXPECT_FALSE(hub->sessions.contains(ChatScope::everything()));
    // Dropping a session replaces no chat, so the generation stays as it was.
    EXPECT_EQ(hub->generation(), 0);
}

TEST_F(HubSessions, OpeningAThreadShowsItUnderItsScope) {
    ChatThread saved = newChatThread(kPerson, ChatAgent::claudeCode, clock.now() - 3600);
    saved.title = "Earlier";
    hub->library().save(saved);
    // An unknown id must leave everything as it is: no session is made and the generation does not
    // move.
    openChatThread(*hub, "no-such-thread");
    EXPECT_TRUE(hub->sessions.empty());
    EXPECT_EQ(hub->generation(), 0);

    openChatThread(*hub, saved.id);
    EXPECT_EQ(hub->bookScope, kPerson);
    ASSERT_TRUE(hub->sessions.contains(kPerson));
    const std::shared_ptr<ChatSessionHandle> shown = hub->sessions[kPerson];
    EXPECT_EQ(shown->chatThread().id, saved.id);
    EXPECT_EQ(hub->generation(), 1);

    // Already shown: only the book's scope follows.
    hub->bookScope = ChatScope::everything();
    // The pointer and the generation are both compared, since a new session for the same thread
    // would have the same id and pass unnoticed.
    openChatThread(*hub, saved.id);
    EXPECT_EQ(hub->bookScope, kPerson);
    EXPECT_EQ(hub->sessions[kPerson], shown);
    EXPECT_EQ(hub->generation(), 1);
}

TEST_F(HubSessions, DeletingAThreadDuringItsTurnStopsItAndNothingSavesItBack) {
    // A first, finished turn puts the thread in the library, so that there is something to delete.
    scripts.push_back({{init("s1"), answer("First")}, kExited, 0, std::nullopt});
    ChatSession& session = sessionOf(kPerson);
    ASSERT_TRUE(session.send("Who is Ann?"));
    settle();
    ASSERT_EQ(hub->library().threads().size(), 1u);
    // Copied now, as the id is needed after the thread has been deleted.
    const QString id = session.thread().id;

    // The second answer is being written when the thread is deleted.
    scripts.push_back({{answer("Half"), answer(" an answer"), result()}, kExited, 2, std::nullopt});
    // Deleting takes the session out of the hub. Without this pointer nothing would be sure to
    // keep it alive, and the checks on its last message would read a session that is gone.
    const std::shared_ptr<ChatSessionHandle> held = hub->sessions[kPerson];
    ASSERT_TRUE(session.send("And her team?"));
    // The script's delay is 2, so this brings the answer under way without finishing it.
    clock.advance(2);
    settle();
    ASSERT_TRUE(held->isRunning());
    const int before = saves;
    deleteChatThread(*hub, id);
    EXPECT_FALSE(held->isRunning());
    EXPECT_FALSE(hub->sessions.contains(kPerson));
    EXPECT_TRUE(hub->library().threads().empty());
    EXPECT_EQ(hub->generation(), 1);
    // The interrupted answer stays in the held session, marked as cancelled.
    ASSERT_TRUE(held->chatThread().messages.back().error);
    EXPECT_EQ(held->chatThread().messages.back().error->kind, ChatFailure::Case::cancelled);

    // Time enough for the rest of the script, so a late line or save would show up in the checks
    // below.
    clock.advance(10);
    settle();
    EXPECT_GT(saves, before); // the turn's end was handed to the save, which refused it
    EXPECT_TRUE(hub->library().threads().empty());
    EXPECT_FALSE(hub->library().thread(id));
}

TEST_F(HubSessions, ASaveIsRefusedWhileTheGateIsOff) {
    gateOpen = false;
    scripts.push_back({{init("s1"), answer("Hi"), result()}, kExited, 0, std::nullopt});
    ASSERT_TRUE(sessionOf(kPerson).send("Hello?"));
    settle();
    // The save was tried once, so the empty library comes from the refusal and not from a turn
    // that never ended.
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(hub->library().threads().empty());
    EXPECT_TRUE(hub->cliSessions.empty()); // the save did not note its session either
}

TEST_F(HubSessions, MadeForgetsTheSessionsThatAreGone) {
    std::shared_ptr<ChatSessionHandle> kept = hub->makeSession(newChatThread(kPerson, ChatAgent::codex, clock.now()));
    // The returned pointer is dropped at the end of this statement, so the session is destroyed at
    // once and only its weak entry is left.
    hub->makeSession(newChatThread(kPerson, ChatAgent::codex, clock.now())); // held by nothing
    // Still two: an expired entry stays until the next session is noted.
    EXPECT_EQ(hub->made.size(), 2u);
    std::shared_ptr<ChatSessionHandle> third = hub->makeSession(newChatThread(kPerson, ChatAgent::codex, clock.now()));
    // Two entries, one of them expired, plus the new one would be three; noting the third removed
    // the expired one. The living ones keep their order.
    ASSERT_EQ(hub->made.size(), 2u);
    EXPECT_EQ(hub->made[0].lock(), kept);
    EXPECT_EQ(hub->made[1].lock(), third);
}

TEST(ChatScopeTitles, EachScopeIsNamed) {
    // The label ignores the time it is given, so the number in the day's row has no effect on the
    // result.
    const auto dayLabel = [](Timestamp) { return QStringLiteral("Yesterday"); };
    const auto people = [](const QString& id) -> std::optional<QString> {
        if (id == "ann@example.com") return QStringLiteral("Ann Lee");
        return std::nullopt;
    };
    const auto meetings = [](const QString& id) -> std::optional<QString> {
        if (id == "m1") return QStringLiteral("Planning");
        return std::nullopt;
    };
    struct Row {
        ChatScope scope;
        const char* title;
    };
    // When a lookup finds nothing, a person is named by the scope's own id but a meeting by a
    // general phrase.
    const Row rows[] = {{ChatScope::ofDay(Timestamp{800000000}), "Yesterday"},
                        {ChatScope::ofPerson("ann@example.com"), "Ann Lee"},
                        {ChatScope::ofPerson("name:bo"), "name:bo"},
                        {ChatScope::ofMeeting("m1"), "Planning"},
                        {ChatScope::ofMeeting("m2"), "A meeting"},
                        {ChatScope::everything(), "Everything"}};
    for (const Row& row : rows) EXPECT_EQ(chatScopeTitle(row.scope, dayLabel, people, meetings), row.title);
}

// The model's sessions: its environment, the demo's sample agents, and the
// save handler's gate.
class ModelChatSessions : public test::SealedFolderHome {
  protected:
    void SetUp() override {
        setUpSealedFolder([](const QString& folder) { return folder + QStringLiteral("/chats.json"); });
        model = makeModel(test::modelEnv(folder_));
        index = std::make_shared<ContextIndexState>();
        agentsState(*model).contextIndex = index;
    }
    void TearDown() override {
        // The model goes first so that nothing can queue another write. Waiting for the writes
        // then makes sure none is still running when the base class clears up.
        model.reset();
        ChatLibrary::flushWrites().waitForFinished();
        SealedFolderHome::TearDown();
    }
    void demo(bool on) {
        coreState(*model).mutatePrefs([on](Preferences& p) { p.demoMode = on; });
    }
    void settle() {
        // A null result means the environment has another clock; the loop then only handles
        // events.
        auto* clock = dynamic_cast<test::FakeClock*>(envOf(*model).clock);
        // 400 steps of 0.25 move the clock by 100 in all. Small steps with events handled between
        // them let each timer's follow-up start before the next is due.
        for (int i = 0; i < 400; ++i) {
            QCoreApplication::processEvents();
            if (clock) clock->advance(0.25);
        }
    }
    ModelHolder model;
    std::shared_ptr<ContextIndexState> index;
};

TEST_F(ModelChatSessions, ADemoSessionAnswersWithTheSampleAgentAndIsSaved) {
    demo(true);
    // The gate is set directly, so the test needs no real index.
    index->gateOverride = true;
    const std::shared_ptr<ChatSession> session = chatSession(*model, ChatScope::everything());
    ASSERT_TRUE(session);
    EXPECT_EQ(chatSession(*model, ChatScope::everything()), session);
    EXPECT_EQ(session->environment().folder, folder_ + "/Chat");
    ChatHub& hub = agentsState(*model).chats();
    ASSERT_EQ(hub.made.size(), 1u);

    ASSERT_TRUE(session->send("What do I owe people?"));
    settle();
    ASSERT_FALSE(session->isRunning());
    // The question and its answer.
    ASSERT_EQ(session->thread().messages.size(), 2u);
    EXPECT_FALSE(session->thread().messages.back().error);
    EXPECT_FALSE(session->thread().messages.back().text.isEmpty());
    ASSERT_TRUE(hub.library().thread(session->thread().id));
    ASSERT_TRUE(session->thread().sessionID);
    // Saving also notes the agent's own session id, as it does in the bare hub.
    EXPECT_TRUE(hub.cliSessions.contains(*session->thread().sessionID));
}

TEST_F(ModelChatSessions, ASignedOutAnswerMarksItsAgentEvenWhenTheGateIsOff) {
    demo(false);
    // The sign-in state must be noted before the gate is asked, or a closed gate would hide that
    // the agent is signed out.
    index->gateOverride = false;
    ChatThread thread =
        newChatThread(ChatScope::everything(), ChatAgent::claudeCode, envOf(*model).clock->now());
    ChatMessage question;
    question.text = "Hi";
    ChatMessage failed;
    failed.role = ChatMessage::Role::assistant;
    failed.error = ChatFailure::notSignedIn(ChatAgent::claudeCode);
    thread.messages = {question, failed};
    thread.sessionID = "s1";
    // Called directly with a finished thread, so no process has to fail for real.
    saveChat(*model, thread);
    ChatHub& hub = agentsState(*model).chats();
    EXPECT_TRUE(hub.signedOut.contains(ChatAgent::claudeCode));
    ASSERT_TRUE(hub.agentChoice);
    EXPECT_TRUE(hub.library().threads().empty());
    EXPECT_TRUE(hub.cliSessions.empty());

    index->gateOverride = true;
    // The same thread again: only the gate differs, so it alone decided whether the thread and its
    // session id were kept.
    saveChat(*model, thread);
    EXPECT_TRUE(hub.library().thread(thread.id));
    EXPECT_TRUE(hub.cliSessions.contains("s1"));
}

TEST_F(ModelChatSessions, AskingIsRefusedWithItsReasonUntilChatMayRun) {
    demo(true);
    struct Row {
        const char* what;
        bool gate;
        ChatAgent agent;
        bool offersAntigravity;
        std::optional<QString> notice; // none: the turn starts
    };
    // The first agent also lacks consent, yet gets the notice that chat is off, so the gate is
    // checked ahead of the consent.
    const Row rows[] = {
        {"chat off", false, ChatAgent::grok, false,
         QString("Chat is off. Settings → Agents → Let agents search your context turns it on.")},
        {"Antigravity not offered", true, ChatAgent::antigravity, false,
         QString("Antigravity is off for chat. Settings → Advanced turns it on.")},
        {"a snapshot agent not agreed to", true, ChatAgent::grok, false, chatConsentLine(ChatAgent::grok, true)},
        {"an agent with tools", true, ChatAgent::codex, false, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        index->gateOverride = row.gate;
        coreState(*model).mutatePrefs([&](Preferences& p) {
            p.chatOffersAntigravity = row.offersAntigravity;
            // Matches the true passed to chatConsentLine in the table; the expected line is built
            // for this setting.
            p.agentsReadList = true;
        });
        const std::shared_ptr<ChatSession> session = makeChatSession(
            *model, newChatThread(ChatScope::everything(), row.agent, envOf(*model).clock->now()));
        // An old notice must be replaced by the new reason, or cleared when the turn starts; the
        // last row expects none.
        session->setNotice(QStringLiteral("earlier"));
        const bool started = askChat(*model, "What is due?", *session);
        EXPECT_EQ(started, !row.notice);
        EXPECT_EQ(session->notice(), row.notice);
        // A refused question is not added to the thread, so nothing is left there unanswered.
        EXPECT_EQ(session->thread().messages.empty(), !started);
        // Ends the started turn so that it does not run on after the test.
        if (started) session->stop();
    }
}

} // namespace brx::chat_hub_sessions_test

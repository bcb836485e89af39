// The list of earlier chats, making the hub, and deleting or clearing every
// chat.

#include "chat/ChatThreadList.h"

#include "chat/ChatHub.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentsState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "state/JSONFileStore.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/SealedFolderHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx::chat_thread_list_test {

using namespace brx::chat;

// Covers the rows that list earlier chats, the cleanup done when the hub is made, and the two ways
// of removing chats, clearChats and deleteAllChats. The row test fixes the clock and zone so that
// its times are predictable. The others build a model on a folder from the fixture, reach the hub
// through agentsState, and then look at both the hub's state and the files. Library writes finish
// later, so a test that looks at the chat file first waits for flushWrites.
const QTimeZone kZone("Europe/Berlin");
const Timestamp kNow{800000000}; // 2026-05-07 06:13:20 UTC, 08:13 in Berlin

// The id comes from newChatThread; only the title is set here.
ChatThread thread(const char* title, Timestamp updatedAt, ChatScope scope = ChatScope::everything()) {
    ChatThread t = newChatThread(scope, ChatAgent::claudeCode, updatedAt);
    t.title = QString::fromUtf8(title);
    return t;
}

// A live session whose turn may be running.
struct FakeSession : ChatSessionHandle {
    // In running(running) the outer name is the member and the inner one the parameter.
    explicit FakeSession(ChatThread t, bool running) : thread(std::move(t)), running(running) {}
    const ChatThread& chatThread() const override { return thread; }
    bool isRunning() const override { return running; }
    void stopTurn() override {
        running = false;
        ++stops;
    }
    ChatThread thread;
    bool running;
    // A count and not a flag, so that a session stopped twice shows up as 2.
    int stops = 0;
};

TEST(ChatThreadRows, NewestFirstWithTitlesAndTimes) {
    auto hub = makeChatHubIn(std::nullopt, [] { return kNow; });
    // Both label callbacks are empty here, which works because there is no row to name.
    EXPECT_TRUE(chatThreadRows(*hub, kNow, kZone, {}, {}).empty());

    const Timestamp earlierToday = kNow - 3 * 3600; // 05:13 in Berlin
    // Nine hours before 08:13 is 23:13 on the previous day in Berlin.
    const Timestamp yesterdayEvening = kNow - 9 * 3600;
    hub->library().save(thread("", earlierToday, ChatScope::ofPerson("p1")));
    hub->library().save(thread("  ", yesterdayEvening));
    // Has the same time as the first thread but is saved later, and is expected ahead of it.
    hub->library().save(thread("Tied", earlierToday, ChatScope::ofMeeting("m1")));
    const auto scopeTitle = [](const ChatScope& scope) {
        return scope.kind == ChatScope::Kind::everything ? QStringLiteral("Everything") : scope.id;
    };
    // Ignores its argument, so "Yesterday" in a row shows that the label came from this callback
    // and not from the clock time.
    const auto dayLabel = [](Timestamp) { return QStringLiteral("Yesterday"); };
    const std::vector<ChatThreadRow> rows = chatThreadRows(*hub, kNow, kZone, scopeTitle, dayLabel);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].title, "Tied");
    EXPECT_EQ(rows[0].scope, "m1");
    EXPECT_EQ(rows[1].title, "Untitled chat");
    EXPECT_EQ(rows[1].scope, "p1");
    // Accepts the hour with or without a leading zero, and anything after the minutes.
    EXPECT_TRUE(rows[1].when.startsWith("5:13") || rows[1].when.startsWith("05:13")) << rows[1].when.toStdString();
    // A title made of spaces is shown as it stands and isn't replaced by "Untitled chat".
    EXPECT_EQ(rows[2].title, "  ");
    EXPECT_EQ(rows[2].when, "Yesterday"); // less than 24 hours old, but another day
}

class ClearingChats : public test::SealedFolderHome {
  protected:
    void SetUp() override {
        setUpSealedFolder([](const QString& folder) { return folder + QStringLiteral("/chats.json"); });
    }
    QString chats() const { return folder_ + QStringLiteral("/chats.json"); }
};

TEST_F(ClearingChats, MakingTheHubRemovesLeftoverTurnsWithoutFollowingLinks) {
    QTemporaryDir outside;
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement.
    QFile(outside.filePath("kept")).open(QIODevice::WriteOnly);
    QDir().mkpath(folder_ + "/Chat");
    // The link has to be in place before the model is made, since the cleanup runs when the hub is
    // first asked for.
    ASSERT_TRUE(QFile::link(outside.path(), folder_ + "/Chat/turn-x"));
    OwnedModel modelOwned(test::modelEnv(folder_));
    AppModel& model = *modelOwned;

    agentsState(model).chats();
    EXPECT_TRUE(QFile::exists(outside.filePath("kept")));
    // Asks about the link itself; QFile::exists would follow it and answer for the folder it
    // points to.
    EXPECT_FALSE(QFileInfo(folder_ + "/Chat/turn-x").isSymLink());
}

TEST_F(ClearingChats, WithNothingStoredItClosesThePlacesAndKeepsTheGeneration) {
    OwnedModel modelOwned(test::modelEnv(folder_));
    AppModel& model = *modelOwned;
    ChatHub& hub = agentsState(model).chats();
    // Opens three places at once, the sheet, the book's scope and the book's chat page, and
    // expects a single placesChanged for closing them all.
    hub.todaySheet = true;
    hub.bookScope = ChatScope::ofPerson("p");
    listState(model).setBookTurnedTo(Book::Page::of(Book::Page::Kind::chat));
    int placeChanges = 0;
    QObject::connect(&hub, &ChatHub::placesChanged, [&] { ++placeChanges; });

    clearChats(model);
    EXPECT_FALSE(hub.todaySheet);
    EXPECT_EQ(hub.bookScope, ChatScope::everything());
    EXPECT_FALSE(listState(model).bookTurnedTo().has_value());
    // The generation moves only when there was a chat to remove; the tests below, which have some,
    // expect 1.
    EXPECT_EQ(hub.generation(), 0);
    EXPECT_EQ(placeChanges, 1);
    clearChats(model);
    EXPECT_EQ(placeChanges, 1); // nothing was open
    // The turns' folder, made with the hub for the owner alone, stays.
    EXPECT_EQ(QFileInfo(folder_ + "/Chat").permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
}

TEST_F(ClearingChats, AnUnsavedLiveSessionIsStoppedAndDropped) {
    OwnedModel modelOwned(test::modelEnv(folder_));
    AppModel& model = *modelOwned;
    ChatHub& hub = agentsState(model).chats();
    auto running = std::make_shared<FakeSession>(thread("open", kNow), true);
    // The hub knows this session only through noteMade: it is neither in the library nor in
    // hub.sessions, so clearing must look at made as well.
    hub.noteMade(running);

    clearChats(model);
    EXPECT_EQ(running->stops, 1);
    EXPECT_TRUE(hub.deleted.contains(running->thread.id));
    EXPECT_TRUE(hub.made.empty());
    EXPECT_EQ(hub.generation(), 1);
}

TEST_F(ClearingChats, DeletingEverythingLeavesNoFileEvenWithWritesPending) {
    OwnedModel modelOwned(test::modelEnv(folder_));
    AppModel& model = *modelOwned;
    ChatHub& hub = agentsState(model).chats();
    hub.cliSessions = {"agent-session"};
    ChatThread big = thread("big", Timestamp::now());
    // 500 messages of 4000 characters make two million per thread, and ten such threads are saved,
    // so that writes are still under way when the deletion starts.
    big.messages.resize(500, ChatMessage{ChatMessage::Role::assistant, QString(4000, u'x'), {}});
    // resize copied one message into every slot, so each needs an id of its own.
    for (ChatMessage& m : big.messages) m.id = newChatThread({}, {}, {}).id;
    std::vector<QString> ids;
    for (int i = 0; i < 10; ++i) {
        big.id = newChatThread({}, {}, {}).id;
        ids.push_back(big.id);
        hub.library().save(big);
    }
    auto shown = std::make_shared<FakeSession>(thread("shown", kNow), true);
    // Registered both here and through noteMade, so going through the two collections separately
    // would stop it twice.
    hub.sessions[ChatScope::ofPerson("p")] = shown;
    hub.noteMade(shown);

    deleteAllChats(model);
    // Without this wait the check could pass too early, before a late write puts the file back.
    ChatLibrary::flushWrites().waitForFinished();
    EXPECT_FALSE(QFile::exists(chats()));
    EXPECT_FALSE(QDir(folder_ + "/Chat").exists());
    EXPECT_EQ(shown->stops, 1); // stopped once, though shown and live
    EXPECT_TRUE(hub.sessions.empty());
    EXPECT_TRUE(hub.library().threads().empty());
    for (const QString& id : ids) EXPECT_TRUE(hub.deleted.contains(id));
    EXPECT_TRUE(hub.deleted.contains(shown->thread.id));
    // The agents' own session ids outlive the deletion of the chats.
    EXPECT_EQ(hub.cliSessions, std::set<QString>{"agent-session"});
    EXPECT_EQ(hub.generation(), 1);

    // The hub still works: the next save writes the file again.
    hub.library().save(thread("after", Timestamp::now()));
    ChatLibrary::flushWrites().waitForFinished();
    // Reads from disk, so a count of 1 also shows that none of the ten deleted threads came back
    // with the new save.
    EXPECT_EQ(ChatLibrary::readThreads(chats()).threads.size(), 1u);
}

} // namespace brx::chat_thread_list_test

// The chat library: its order and age limit, its file sealed and written by
// its writer, threads it cannot read kept back unchanged, and the clean-up of
// its files.

#include "chat/ChatLibrary.h"

#include "state/JSONFileStore.h"
#include "tests/support/Files.h"
#include "tests/support/SealedFolderHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace brx::chat_library_test {

using chat::ChatLibrary;

constexpr double kDay = Timestamp::kDaySeconds;
const Timestamp kNow{800000000};

QString idOf(int n) { return QUuid(QStringLiteral("00000000-0000-0000-0000-%1").arg(n, 12, 10, QChar('0'))).toString(QUuid::WithoutBraces).toUpper(); }

ChatThread thread(int n, double updatedAgo, ChatScope scope = ChatScope::everything()) {
    ChatThread t;
    t.id = idOf(n);
    t.scope = std::move(scope);
    t.title = QStringLiteral("chat %1").arg(n);
    t.createdAt = kNow - 100 * kDay;
    t.updatedAt = kNow - updatedAgo;
    return t;
}

std::vector<int> numbersOf(const std::vector<ChatThread>& threads) {
    std::vector<int> out;
    for (const ChatThread& t : threads) out.push_back(t.id.right(12).toInt());
    return out;
}

class ChatLibraryTest : public test::SealedFolderHome {
  protected:
    void SetUp() override {
        setUpSealedFolder([](const QString& folder) { return folder + QStringLiteral("/chats.json"); });
    }
    std::unique_ptr<ChatLibrary> open(Timestamp now = kNow) {
        return std::make_unique<ChatLibrary>(path_, [now] { return now; });
    }
    static void settle() { ChatLibrary::flushWrites().waitForFinished(); }
    // The file's elements, opened.
    QJsonArray onDisk() const {
        const auto plain = JSONFileStore::read(path_, "test", true);
        return plain ? QJsonDocument::fromJson(*plain).array() : QJsonArray{};
    }
    void writePlain(const QByteArray& json) const { ASSERT_TRUE(JSONFileStore::write(json, path_, "test")); }
};

TEST_F(ChatLibraryTest, SavesInOrderOfUpdateAndKeepsOneOfEachID) {
    auto library = open();
    int changes = 0;
    QObject::connect(library.get(), &ChatLibrary::threadsChanged, [&] { ++changes; });
    library->save(thread(1, 3600));
    library->save(thread(2, 60));
    library->save(thread(3, 3600)); // same updatedAt as 1: the later save comes first
    EXPECT_EQ(numbersOf(library->threads()), (std::vector<int>{2, 3, 1}));

    ChatThread moved = thread(1, 0);
    moved.title = QStringLiteral("renamed");
    library->save(moved);
    EXPECT_EQ(numbersOf(library->threads()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(library->thread(idOf(1))->title, "renamed");
    EXPECT_GE(changes, 4);

    settle();
    EXPECT_EQ(open()->threads(), library->threads()); // what is on disk reads back the same
}

TEST_F(ChatLibraryTest, AgeLimitOnSaveLoadAndDelete) {
    writePlain("[]");
    {
        auto library = open(kNow - 10 * kDay);
        library->save(thread(1, 1));          // 10 days old at kNow
        library->save(thread(2, 95 * kDay));  // 85 days old then, 95 at kNow
        library->save(thread(3, 90 * kDay));  // exactly 90 days at kNow
        settle();
    }
    EXPECT_EQ(onDisk().size(), 3);

    // Loading drops the old ones from the list but leaves the file alone.
    auto library = open();
    EXPECT_EQ(numbersOf(library->threads()), (std::vector<int>{1}));
    settle();
    EXPECT_EQ(onDisk().size(), 3);

    // Saving a thread already 90 days old keeps it neither in the list nor
    // in the file; deleting an id nobody has still rewrites the file.
    library->save(thread(4, 90 * kDay));
    EXPECT_EQ(numbersOf(library->threads()), (std::vector<int>{1}));
    library->remove(idOf(99));
    settle();
    EXPECT_EQ(onDisk().size(), 1);
    library->remove(idOf(1));
    settle();
    EXPECT_EQ(onDisk().size(), 0);
}

TEST_F(ChatLibraryTest, LatestThreadOfAScope) {
    auto library = open();
    const ChatScope dana = ChatScope::ofPerson("dana");
    library->save(thread(1, 300, dana));
    library->save(thread(2, 100, dana));
    library->save(thread(3, 10));
    EXPECT_EQ(library->latestThread(dana)->id, idOf(2));
    EXPECT_FALSE(library->latestThread(ChatScope::ofMeeting("dana")));
}

TEST_F(ChatLibraryTest, ThreadsItCannotReadAreKeptAndWrittenBackUnchanged) {
    const QByteArray good = *chat::encodeChatThread(thread(1, 60));
    // Two known scope keys; a failure case of a later version; no updatedAt.
    QByteArray twoScopes = *chat::encodeChatThread(thread(2, 30));
    twoScopes.replace("{\"everything\":{}}", "{\"everything\":{},\"person\":{\"id\":\"x\"}}");
    QByteArray newer = *chat::encodeChatThread(thread(3, 20));
    newer.replace("\"agent\":\"claudeCode\"", "\"agent\":\"gemini\"");
    const QByteArray old = "{\"id\":\"x\",\"updatedAt\":" + QByteArray::number(kNow.seconds - 91 * kDay) + "}";
    writePlain("[" + good + ", " + twoScopes + "," + newer + "," + old + "]");

    auto library = open();
    EXPECT_EQ(numbersOf(library->threads()), (std::vector<int>{1}));
    library->save(thread(4, 0));
    settle();

    const auto plain = JSONFileStore::read(path_, "test", true);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->contains(twoScopes)) << plain->toStdString();
    EXPECT_TRUE(plain->contains(newer));
    EXPECT_FALSE(plain->contains(old)); // aged out by its own updatedAt
    EXPECT_EQ(onDisk().size(), 4);
    EXPECT_EQ(numbersOf(open()->threads()), (std::vector<int>{4, 1}));
}

TEST_F(ChatLibraryTest, RemovingTheFileForgetsWhatItCouldNotRead) {
    QByteArray newer = *chat::encodeChatThread(thread(3, 20));
    newer.replace("\"agent\":\"claudeCode\"", "\"agent\":\"gemini\"");
    writePlain("[" + newer + "]");
    auto library = open();
    library->save(thread(1, 0));
    library->setThreads({});
    library->removeFile();
    library->save(thread(2, 0));
    settle();
    EXPECT_EQ(onDisk().size(), 1);
    EXPECT_EQ(numbersOf(open()->threads()), (std::vector<int>{2}));
}

// A start whose key comes late: the file waits for it, nothing saved
// meanwhile is written over it, and once the keyring answers the library
// holds the file's threads with those saved since (a thread saved since
// wins over the file's copy), and so does the file. Removing the file (chat
// switched off) still removes it; what is saved after waits for the key.
TEST_F(ChatLibraryTest, AFileThatWaitsForTheKeyIsJoinedWithWhatWasSavedMeanwhile) {
    ChatThread renamed = thread(1, 10);
    renamed.title = QStringLiteral("renamed meanwhile");
    const struct {
        const char* name;
        bool removeMeanwhile;
        std::vector<int> after;
    } rows[] = {
        {"saved meanwhile", false, {3, 1, 2}},
        {"removed, then saved", true, {3}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LocalCipher::resetKeyCacheForTesting();
        {
            auto first = open();
            first->save(thread(1, 3600));
            first->save(thread(2, 7200));
            settle();
        }
        const QByteArray sealed = test::contents(path_);
        LocalCipher::resetKeyCacheForTesting(); // a new run, with the keyring locked
        secrets_.setUnavailable(true);
        auto library = open();
        EXPECT_TRUE(library->threads().empty());
        if (row.removeMeanwhile) {
            library->setThreads({});
            library->removeFile();
        } else {
            library->save(renamed);
        }
        library->save(thread(3, 0));
        settle();
        if (row.removeMeanwhile) {
            EXPECT_FALSE(QFile::exists(path_));
        } else {
            EXPECT_EQ(test::contents(path_), sealed);
        }

        secrets_.setUnavailable(false);
        LocalCipher::askAgain();
        QCoreApplication::processEvents();
        EXPECT_EQ(numbersOf(library->threads()), row.after);
        settle();
        const std::unique_ptr<ChatLibrary> reopened = open();
        EXPECT_EQ(numbersOf(reopened->threads()), row.after) << "on disk";
        if (!row.removeMeanwhile) {
            EXPECT_EQ(reopened->thread(idOf(1)).value_or(ChatThread{}).title, renamed.title);
        }
    }
}

TEST_F(ChatLibraryTest, FilesThatAreNotAListAreSetAside) {
    for (const QByteArray& content : {QByteArray("{\"threads\":[]}"), QByteArray("[{\"id\":"), QByteArray("nope")}) {
        QDir(folder_).removeRecursively();
        QDir().mkpath(folder_);
        writePlain(content);
        auto library = open();
        EXPECT_TRUE(library->threads().empty()) << content.toStdString();
        EXPECT_FALSE(QFile::exists(path_)) << content.toStdString();
        const QStringList aside = QDir(folder_).entryList({QStringLiteral("chats-unreadable-*.json")});
        EXPECT_EQ(aside.size(), 1) << content.toStdString();

        library->save(thread(1, 0));
        settle();
        EXPECT_EQ(onDisk().size(), 1);
    }
}

TEST_F(ChatLibraryTest, TheLatestListWinsAndAFlushWaitsForIt) {
    auto library = open();
    for (int i = 1; i <= 50; ++i) library->save(thread(i, 0));
    settle();
    EXPECT_EQ(onDisk().size(), 50);
}

TEST(ChatLibraryInMemory, OrdersThreadsAndNeverWrites) {
    QTemporaryDir folder;
    ChatLibrary library(std::nullopt, [] { return kNow; });
    library.save(thread(1, 10));
    library.save(thread(2, 5));
    library.remove(idOf(1));
    EXPECT_EQ(numbersOf(library.threads()), (std::vector<int>{2}));
    ChatLibrary::flushWrites().waitForFinished();
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST(ChatLibraryFiles, RemovingNeverFollowsALink) {
    QTemporaryDir app, outside;
    QFile(outside.filePath("kept")).open(QIODevice::WriteOnly);
    const QString file = app.filePath("chats.json");
    const QString folder = app.filePath("Chat");
    ASSERT_TRUE(QFile::link(outside.path(), folder));
    QFile(file).open(QIODevice::WriteOnly);

    ChatLibrary::removeFiles(file, folder);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFileInfo(folder).isSymLink());
    EXPECT_TRUE(QFile::exists(outside.filePath("kept")));

    ChatLibrary::removeFiles(file, folder); // nothing there: nothing happens
}

} // namespace brx::chat_library_test

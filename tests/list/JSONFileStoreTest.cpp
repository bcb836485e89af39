/*
 * Exercises the store that keeps the app's JSON files sealed on disk, against a temporary home and
 * a fake keyring. Writes seal the text and put it at a path, and reads open it again, taking older
 * plain files as they are. Most tests concern a file that cannot be read: it is moved aside,
 * deleted if it can be made again, or left in place with writes to its path stopped. The store
 * keeps the key, the stopped paths, the size limit and the notice outside any object, so the
 * fixture resets what it can between tests. The log is checked word for word, as it is how a user
 * learns where a file went.
 */
#include "state/JSONFileStore.h"

#include "foundation/LocalCipher.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/TempHome.h"
#include "model/records/PromiseCheck.h"
#include "foundation/LossyList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "tests/support/LogCapture.h"

#include "tests/support/Files.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace brx {
namespace {

using test::LogCapture;
using test::contents;
using test::fileMode;
using test::put;


// Each test gets an empty home and a keyring of its own. The data folder is not created here, so a
// test can see whether the store makes it.
class JSONFileStoreTest : public test::TempHome {
  protected:
    // The home comes first, because the paths are taken from it. The key cache is emptied so that
    // the key comes from this test's keyring and not from one an earlier test left in the process.
    void SetUp() override {
        TempHome::SetUp();
        LocalCipher::resetKeyCacheForTesting();
        secrets_.install();
        folder_ = dataHome() + QStringLiteral("/Brenvix");
        path_ = folder_ + QStringLiteral("/state.json");
    }
    // The size limit and the notice are static and would outlast the test. The notice matters
    // most: one test installs a function that refers to a local of its own, which is gone once the
    // test ends.
    void TearDown() override {
        JSONFileStore::setMaxFileSizeForTesting(0);
        JSONFileStore::setTooLargeNotice({});
        LocalCipher::resetKeyCacheForTesting();
        TempHome::TearDown();
    }
    // Hidden files and folders are listed too, so a temporary file left behind would show. The
    // order is by name.
    QStringList folderEntries() const {
        return QDir(folder_).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                       QDir::Name);
    }
    // A sealed file at the path with one byte after the header changed.
    QByteArray putDamaged(const QByteArray& plain) {
        EXPECT_TRUE(JSONFileStore::write(plain, path_, QStringLiteral("state")));
        QByteArray sealed = contents(path_);
        // Flipping one bit changes the byte whatever its value was, which storing a fixed byte
        // could not promise.
        sealed[20] = char(sealed[20] ^ 0x01);
        put(path_, sealed);
        // The damaged bytes are returned so a test can check that the copy set aside is exactly
        // what was found.
        return sealed;
    }

    test::FakeSecretStore secrets_;
    QString folder_;
    QString path_;
};

TEST_F(JSONFileStoreTest, MissingFileGivesNothingSilentlyAndAWriteMakesTheFolders) {
    LogCapture log;
    // The last argument says what becomes of an unreadable file: true keeps it by moving it aside,
    // false lets it be deleted because it can be made again. A missing file is neither, so nothing
    // is logged.
    EXPECT_FALSE(JSONFileStore::read(path_, QStringLiteral("state"), true));
    EXPECT_FALSE(JSONFileStore::load<PromiseCheck>(path_, QStringLiteral("state")));
    EXPECT_TRUE(log.lines.empty());
    // Reading must not create the folder as a side effect.
    EXPECT_FALSE(QFileInfo::exists(folder_));

    const QString deep = folder_ + QStringLiteral("/meetings/recording-1/meeting.json");
    const QByteArray plain = R"({"a":1})";
    ASSERT_TRUE(JSONFileStore::write(plain, deep, QStringLiteral("meeting")));
    const QByteArray sealed = contents(deep);
    EXPECT_TRUE(sealed.startsWith("BVE1"));
    // Sealing adds 32 bytes, the four of the "BVE1" mark among them: the seven bytes of this text
    // become 39.
    EXPECT_EQ(sealed.size(), plain.size() + 32);
    EXPECT_EQ(fileMode(deep), 0600u);
    // Every folder the write had to make is private to the user, not just the innermost one.
    EXPECT_EQ(fileMode(folder_ + QStringLiteral("/meetings/recording-1")), 0700u);
    EXPECT_EQ(fileMode(folder_), 0700u);
    EXPECT_EQ(JSONFileStore::read(deep, QStringLiteral("meeting"), true), plain);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(JSONFileStoreTest, PlainFileReadsUnchangedAndIsSealedAtTheNextSave) {
    // The text lacks the "BVE1" mark, so it is taken as plain JSON.
    const QByteArray plain = R"({"checkedAt":1.5,"found":true,"meetingEnd":2})";
    put(path_, plain);
    const auto loaded = JSONFileStore::load<PromiseCheck>(path_, QStringLiteral("state"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->checkedAt.seconds, 1.5);
    // Saving is what converts the file; loading alone leaves it plain.
    JSONFileStore::save(*loaded, path_, QStringLiteral("state"));
    EXPECT_TRUE(contents(path_).startsWith("BVE1"));
    EXPECT_EQ(JSONFileStore::load<PromiseCheck>(path_, QStringLiteral("state")), loaded);
}

TEST_F(JSONFileStoreTest, DamagedFileIsMovedAsideLoggedAndNeverOverwritten) {
    const QByteArray damaged = putDamaged(R"({"old":true})");
    LogCapture log;
    // The name of the copy holds the second at which it was moved. The clock is read on both sides
    // of the call, and any second between the two is accepted, so a tick during the read does not
    // fail the test.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    EXPECT_FALSE(JSONFileStore::read(path_, QStringLiteral("state"), true));
    const qint64 after = QDateTime::currentSecsSinceEpoch();

    const QStringList entries = folderEntries();
    // A single entry means the file was moved and not copied: nothing is left under the old name.
    ASSERT_EQ(entries.size(), 1);
    const QString name = entries[0];
    bool inRange = false;
    for (qint64 s = before; s <= after; ++s)
        inRange |= name == QStringLiteral("state-unreadable-%1.json").arg(s);
    EXPECT_TRUE(inRange) << name.toStdString();
    EXPECT_EQ(contents(folder_ + QLatin1Char('/') + name), damaged);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0],
              QStringLiteral("Brenvix: state file unreadable, moved to %1: the sealed data is damaged")
                  .arg(name)
                  .toStdString());

    // The file's own name is free again; the copy set aside stays as it was.
    EXPECT_TRUE(JSONFileStore::write("{}", path_, QStringLiteral("state")));
    // A path whose bad file was moved away takes writes again at once, unlike one where the move
    // failed.
    EXPECT_EQ(JSONFileStore::read(path_, QStringLiteral("state"), true), QByteArray("{}"));
    EXPECT_EQ(contents(folder_ + QLatin1Char('/') + name), damaged);
}

TEST_F(JSONFileStoreTest, ASecondSetAsideInTheSameSecondDoesNotReplaceTheFirst) {
    // Earlier set-aside copies for this second and the next one, in case the
    // clock ticks during the test.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Occupies the names the store would pick first, with contents that tell each from the other.
    for (qint64 s : {now, now + 1})
        put(folder_ + QStringLiteral("/send reports-unreadable-%1.json").arg(s),
            "earlier " + QByteArray::number(s));
    put(path_, "not json");
    LogCapture log;
    // The copy is named after the label and not after the file: state.json becomes "send
    // reports-unreadable-" and the second.
    JSONFileStore::unreadableSetAside(path_, QStringLiteral("send reports"), QStringLiteral("bad"));

    EXPECT_FALSE(QFileInfo::exists(path_));
    for (qint64 s : {now, now + 1})
        EXPECT_EQ(contents(folder_ + QStringLiteral("/send reports-unreadable-%1.json").arg(s)),
                  "earlier " + QByteArray::number(s));
    // When the name is taken, "-2" goes after the second. Either second may be the one used, so
    // both names are tried.
    const bool moved =
        contents(folder_ + QStringLiteral("/send reports-unreadable-%1-2.json").arg(now)) == "not json" ||
        contents(folder_ + QStringLiteral("/send reports-unreadable-%1-2.json").arg(now + 1)) == "not json";
    EXPECT_TRUE(moved) << folderEntries().join(QLatin1Char(',')).toStdString();
}

TEST_F(JSONFileStoreTest, ADecodedFileOfTheWrongShapeIsMovedAside) {
    // The file opens and is valid JSON but lacks "found", so only the decoding in load can reject
    // it. A plain read would return it.
    ASSERT_TRUE(JSONFileStore::write(R"({"checkedAt":1})", path_, QStringLiteral("state")));
    LogCapture log;
    EXPECT_FALSE(JSONFileStore::load<PromiseCheck>(path_, QStringLiteral("state")));
    EXPECT_FALSE(QFileInfo::exists(path_));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.lines[0].starts_with("Brenvix: state file unreadable, moved to state-unreadable-"));
    // The reason ends the line and names the field, which tells a wrong shape from damaged data.
    EXPECT_TRUE(log.lines[0].ends_with(".json: found: missing")) << log.lines[0];
}

TEST_F(JSONFileStoreTest, AFileWhoseElementsWereLeftOutIsKeptBeforeItIsSavedOver) {
    // Four entries, of which the first and last are whole. The second lacks required fields and
    // the third is null, so two are left out. The second also holds a marked text, to show that
    // the log does not repeat it.
    const QByteArray plain =
        R"([{"checkedAt":1,"found":true,"meetingEnd":2},{"checkedAt":2,"secret":"DO-NOT-LOG"},null,)"
        R"({"checkedAt":3,"found":false,"meetingEnd":4}])";
    put(path_, plain);
    LogCapture log;
    const auto loaded = JSONFileStore::load<LossyList<PromiseCheck>>(path_, QStringLiteral("checks"));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), 2u);
    // The last entry has moved up to index 1: the entries left out leave no gap, and the order
    // stays.
    EXPECT_EQ((*loaded)[1].checkedAt.seconds, 3);
    // The count is logged, never what the entries held.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.lines[0].starts_with("Brenvix: checks file held 2 entries that couldn't be read and were left "
                                         "out; the file as it was is kept as checks-unreadable-"))
        << log.lines[0];
    EXPECT_EQ(log.all().count(u"DO-NOT-LOG"), 0);
    // The original stays in place here, unlike a file that cannot be read at all, so it is taken
    // off the list to find the copy.
    QStringList entries = folderEntries();
    entries.removeAll(QStringLiteral("state.json"));
    ASSERT_EQ(entries.size(), 1);
    // The copy holds the plain text of the file, so its access must be as narrow as that of the
    // files the store writes.
    EXPECT_EQ(fileMode(folder_ + QLatin1Char('/') + entries[0]), 0600);

    // Saving the elements that were read leaves the copy as it was.
    JSONFileStore::save(*loaded, path_, QStringLiteral("checks"));
    // Compared after the save, which has by now replaced the original with just the two entries.
    EXPECT_EQ(contents(folder_ + QLatin1Char('/') + entries[0]), plain);
    // A file read whole is not copied.
    log.take();
    // The file now holds only whole entries, so this load has nothing to keep. The two files
    // counted below are the original and the one copy from before.
    EXPECT_TRUE(JSONFileStore::load<LossyList<PromiseCheck>>(path_, QStringLiteral("checks")));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(folderEntries().size(), 2);
}

TEST_F(JSONFileStoreTest, UnreadableFileThatCanBeMadeAgainIsDeleted) {
    putDamaged("image");
    LogCapture log;
    // Passing false marks the contents as something that can be made again, so the damaged file is
    // removed and no copy is kept.
    EXPECT_FALSE(JSONFileStore::read(path_, QStringLiteral("context index"), false));
    EXPECT_TRUE(folderEntries().isEmpty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0],
              "Brenvix: context index file unreadable, deleted to be made again: the sealed data is damaged");
    // Once the bad file is gone the path is not refused, so the new contents can be saved.
    EXPECT_TRUE(JSONFileStore::write("image", path_, QStringLiteral("context index")));
}

// A folder where the file should be cannot be read as a file. It cannot be
// deleted either, so the path is refused and nothing is written over it.
TEST_F(JSONFileStoreTest, UndeletableUnreadableFileRefusesTheWritesOfTheRun) {
    // The folder has another inside it, so it is not empty and a plain delete cannot remove it.
    QDir().mkpath(path_ + QStringLiteral("/inside"));
    LogCapture log;
    EXPECT_FALSE(JSONFileStore::read(path_, QStringLiteral("context index"), false));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.lines[0].starts_with(
        "Brenvix: context index file unreadable and couldn't be deleted; not saving over it: "))
        << log.lines[0];
    // The refusal is remembered for the path, so later writes stop without trying the file again.
    EXPECT_TRUE(JSONFileStore::isRefused(path_));

    EXPECT_FALSE(JSONFileStore::write("x", path_, QStringLiteral("context index")));
    EXPECT_EQ(log.lines.back(),
              "Brenvix: not saving context index: the file there couldn't be read or set aside");
    EXPECT_TRUE(QFileInfo(path_ + QStringLiteral("/inside")).isDir());
}

TEST_F(JSONFileStoreTest, FileThatCannotBeMovedAsideStaysAndIsNotSavedOver) {
    put(path_, "not json");
    LogCapture log;
    // The set-aside name points into a folder that does not exist.
    JSONFileStore::unreadableSetAside(path_, QStringLiteral("gone/state"), QStringLiteral("bad"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.lines[0].starts_with("Brenvix: gone/state file unreadable and couldn't be moved aside; "
                                         "leaving it and not saving over it: "))
        << log.lines[0];
    // Without this refusal the write would destroy the only copy of what could not be read.
    EXPECT_FALSE(JSONFileStore::write("{}", path_, QStringLiteral("state")));
    EXPECT_EQ(contents(path_), "not json");
}

TEST_F(JSONFileStoreTest, AKeyNotHadHoldsTheFileUntilAReadOpensIt) {
    ASSERT_TRUE(JSONFileStore::write(R"({"kept":true})", path_, QStringLiteral("state")));
    const QByteArray sealed = contents(path_);
    // The write above left the key in the cache, and with it the file would still open. It has to
    // be forgotten before the keyring is made unavailable.
    LocalCipher::resetKeyCacheForTesting(); // a new run, with the keyring locked
    secrets_.setUnavailable(true);

    LogCapture log;
    EXPECT_FALSE(JSONFileStore::read(path_, QStringLiteral("state"), true));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "Brenvix: state file's key unavailable; not saving over it until the keyring gives it");
    // A missing key says nothing about the file's condition, so it is held in place and not moved
    // aside or deleted.
    EXPECT_TRUE(JSONFileStore::isHeldForKey(path_));

    // Unlocked, and the key asked for again: the file is still unread, so
    // nothing goes over it yet.
    secrets_.setUnavailable(false);
    // Lets the key be asked for again after the failure. That alone does not release the file;
    // only a successful read does.
    LocalCipher::askAgain();
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(JSONFileStore::write("{}", path_, QStringLiteral("state")));
    // One line from the read and one from each of the two refused writes: this refusal is logged
    // every time.
    EXPECT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines.back(), "Brenvix: not saving state: the file there waits for the keyring to be read");
    EXPECT_EQ(contents(path_), sealed);
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("state.json")});

    // Read now, it lets writes go again.
    EXPECT_EQ(JSONFileStore::read(path_, QStringLiteral("state"), true), QByteArray(R"({"kept":true})"));
    EXPECT_FALSE(JSONFileStore::isHeldForKey(path_));
    EXPECT_TRUE(JSONFileStore::write("{}", path_, QStringLiteral("state")));
    EXPECT_EQ(JSONFileStore::read(path_, QStringLiteral("state"), true), QByteArray("{}"));
}

// Whether a file waits for the key is told from its first bytes, without
// blocking on what is not a plain file and without following a link.
TEST_F(JSONFileStoreTest, TellsASealedFileFromItsHead) {
    ASSERT_TRUE(JSONFileStore::write(R"({"kept":true})", path_, QStringLiteral("state")));
    const QString other = folder_ + QStringLiteral("/other.json");
    // Each row makes one kind of thing at the same path and says whether it should count as
    // sealed.
    struct Row {
        const char* what;
        std::function<void()> make;
        bool sealed;
    };
    const Row rows[] = {
        {"a sealed file", [&] { put(other, contents(path_)); }, true},
        {"a plain file", [&] { put(other, R"({"plain":true})"); }, false},
        {"a file shorter than the header", [&] { put(other, "BVE"); }, false},
        {"no file", [] {}, false},
        {"a link to a sealed file", [&] { QFile::link(path_, other); }, false},
        {"a FIFO", [&] { ::mkfifo(QFile::encodeName(other).constData(), 0600); }, false},
        {"a folder", [&] { QDir().mkpath(other); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // One call removes a file, link or FIFO and the other an empty folder. Whichever does not
        // fit fails without effect, so both can run before each row, even when nothing is there.
        QFile::remove(other);
        QDir().rmdir(other);
        row.make();
        // The FIFO has no writer, so opening it for reading in the ordinary way would wait and the
        // test would hang here. The link points to a file that is sealed, so following it would
        // give the wrong answer.
        EXPECT_EQ(JSONFileStore::isSealedFile(other), row.sealed);
    }
}

// What the store writes it reads back: sealed bytes up to the limit are
// written and read; one byte more writes nothing, keeps the file saved
// before, logs why and tells the user, once per file.
TEST_F(JSONFileStoreTest, UpToTheLimitAFileIsWrittenAndReadBackAndPastItTheOneBeforeIsKept) {
    constexpr qint64 limit = 4096;
    // What sealing adds to the plain text. The limit applies to the sealed size, so the longest
    // text that fits is 4096 - 32 = 4064 bytes.
    constexpr qint64 sealing = 32;
    JSONFileStore::setMaxFileSizeForTesting(limit);
    QStringList told;
    JSONFileStore::setTooLargeNotice([&](const QString& sentence) { told.append(sentence); });
    const QString label = QStringLiteral("state");

    struct Case {
        qint64 sealed;
        bool written;
    };
    // One byte under the limit, exactly at it and one over. Only the last is refused.
    for (const Case& c : {Case{limit - 1, true}, Case{limit, true}, Case{limit + 1, false}}) {
        SCOPED_TRACE(c.sealed);
        // Puts a small known file at the path, so that the refused write has something to keep.
        ASSERT_TRUE(JSONFileStore::write("{}", path_, label));
        const QByteArray before = contents(path_);
        // Sized so that sealing brings it to the wanted total: 4065 bytes of text for the 4097 of
        // the last case.
        const QByteArray plain(c.sealed - sealing, 'x');
        LogCapture log;
        EXPECT_EQ(JSONFileStore::write(plain, path_, label), c.written);
        if (c.written) {
            EXPECT_EQ(QFileInfo(path_).size(), c.sealed);
            EXPECT_EQ(JSONFileStore::read(path_, label, true), plain);
            EXPECT_TRUE(log.empty());
            // The checks below are for the refused write, where the file must be byte for byte the
            // one from before.
            continue;
        }
        EXPECT_EQ(contents(path_), before);
        EXPECT_EQ(JSONFileStore::read(path_, label, true), QByteArray("{}"));
        EXPECT_EQ(log.lines, std::vector<std::string>{
                                 "Brenvix: failed to save state: 4097 bytes sealed, more than the 4096 bytes it "
                                 "reads back; the file saved before is kept"});
    }
    // Writes that fit tell the user nothing, so the one sentence comes from the last case.
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].toStdString(),
              "Brenvix can't save state.json any more: it would be larger than 4 kB, more than Brenvix reads back. "
              "The copy saved before is kept; changes since then aren't saved.");

    // Told once per file.
    const QByteArray tooLarge(limit, 'x');
    EXPECT_FALSE(JSONFileStore::write(tooLarge, path_, label));
    // The same file fails again and the user is not told a second time; another file in the same
    // run gets its own sentence.
    EXPECT_EQ(told.size(), 1);
    EXPECT_FALSE(JSONFileStore::write(tooLarge, folder_ + QStringLiteral("/activity.json"),
                                      QStringLiteral("activity")));
    ASSERT_EQ(told.size(), 2);
    EXPECT_TRUE(told[1].startsWith(QStringLiteral("Brenvix can't save activity.json any more"))) << told[1].toStdString();

    // The reader holds to the same limit.
    put(path_, QByteArray(limit, ' '));
    EXPECT_TRUE(JSONFileStore::read(path_, label, true));
    put(path_, QByteArray(limit + 1, ' '));
    EXPECT_FALSE(JSONFileStore::read(path_, label, true));
}

TEST_F(JSONFileStoreTest, FailedWritesAreLoggedAndLeaveTheOldFile) {
    // No key is cached after the set-up, so the write has to ask the keyring and gets none.
    secrets_.setUnavailable(true);
    LogCapture log;
    EXPECT_FALSE(JSONFileStore::write("{}", path_, QStringLiteral("writing")));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "Brenvix: failed to save writing: the local data key is unavailable");
    // With no key the write stops before anything reaches the disk; the text is not saved unsealed
    // instead.
    EXPECT_FALSE(QFileInfo::exists(path_));

    // A file where a folder should be: the folder cannot be made.
    LocalCipher::resetKeyCacheForTesting();
    secrets_.setUnavailable(false);
    put(folder_ + QStringLiteral("/chats"), "a file");
    EXPECT_FALSE(
        JSONFileStore::write("{}", folder_ + QStringLiteral("/chats/chat.json"), QStringLiteral("chats")));
    EXPECT_TRUE(log.lines.back().starts_with("Brenvix: failed to save chats: "));
    // The file in the way is left as it was, not replaced by the folder the write needed.
    EXPECT_EQ(contents(folder_ + QStringLiteral("/chats")), "a file");
}

} // namespace
} // namespace brx

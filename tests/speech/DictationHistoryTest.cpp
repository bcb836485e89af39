/*
 * Checks a list of dictated texts at three levels: pruning in memory, the JSON form, and the
 * sealed file that holds it. The file tests share a fake clock, a fake secret store and a folder
 * from the fixture, and mostly judge the result by reading the disk again or through a second
 * instance. Each instance must be loaded before it is used, and loading also starts the repeating
 * prune, so moving the clock forward can itself rewrite the file.
 */
#include "speech/DictationHistory.h"

#include "foundation/LocalCipher.h"
#include "state/JSONFileStore.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/Files.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SealedFolderHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QObject>
#include <gtest/gtest.h>

namespace brx::speech {
namespace {

using Entry = DictationHistory::Entry;

// Leaves the application absent unless one is given, which the codec distinguishes from a present
// value.
Entry entry(double at, const char* text, std::optional<QString> app = std::nullopt) {
    return Entry{Timestamp{at}, QString::fromUtf8(text), std::move(app)};
}

// Reduces a history to its texts in stored order, so one comparison checks both which entries
// survived and that they were not reordered.
std::vector<QString> texts(const DictationHistory& h) {
    std::vector<QString> out;
    for (const Entry& e : h.entries)
        out.push_back(e.text);
    return out;
}

TEST(DictationHistoryPrune, KeepsTheNewestTwoHundredYoungerThanSevenDays) {
    // Seven days are 7 * 86400 = 604800 seconds. The limit is exclusive: age 604800 is dropped and
    // age 604799 is kept.
    const Timestamp now{1'000'000};
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        std::vector<QString> kept;
    };
    const Case cases[] = {
        {"exactly 7 days old goes, a second younger stays",
         {entry(now.seconds - 604800, "old"), entry(now.seconds - 604799, "young")},
         {QStringLiteral("young")}},
        {"dated in the future stays", {entry(now.seconds + 60, "later")}, {QStringLiteral("later")}},
        {"a young entry after an old one keeps its place",
         {entry(now.seconds - 10, "a"), entry(now.seconds - 700000, "b"), entry(now.seconds - 5, "c")},
         {QStringLiteral("a"), QStringLiteral("c")}},
        {"nothing to drop", {}, {}},
    };
    for (const Case& c : cases) {
        DictationHistory h{c.entries};
        h.prune(now);
        EXPECT_EQ(texts(h), c.kept) << c.name;
    }

    DictationHistory many;
    // The dates run from now - 1000 to now - 800, far younger than seven days, so only the limit
    // of 200 can drop anything here. Entry 0 is the oldest and stands first, hence the expected
    // list starts at index 1.
    for (int i = 0; i < 201; ++i)
        many.entries.push_back(entry(now.seconds - 1000 + i, QByteArray::number(i).constData()));
    const std::vector<Entry> newest(many.entries.begin() + 1, many.entries.end());
    many.prune(now);
    EXPECT_EQ(many.entries, newest); // the oldest went, the rest in order
}

TEST(DictationHistoryCodec, ReadsTheFileFormAndNeedsItsKeys) {
    // Keys the codec does not know, here "extra" and "v", are passed over and do not fail the
    // read. A whole number such as 6 is accepted as a date.
    const auto read = decodeJson<DictationHistory>(
        R"({"entries":[{"at":5.5,"text":"hi","app":"org.gnome.gedit","extra":1},{"at":6,"text":"yo"}],"v":2})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->entries, (std::vector<Entry>{entry(5.5, "hi", QStringLiteral("org.gnome.gedit")), entry(6, "yo")}));
    // Each of "entries", "at" and "text" is required, and a date given as a string is refused, not
    // converted. One bad entry fails the whole decode.
    for (const char* bad : {R"({})", R"({"entries":[{"text":"hi"}]})", R"({"entries":[{"at":1}]})",
                            R"({"entries":[{"at":"1","text":"x"}]})"})
        EXPECT_FALSE(decodeJson<DictationHistory>(bad)) << bad;
    // An absent application is left out, never written as null.
    EXPECT_EQ(*encodeJson(DictationHistory{{entry(1, "a")}}), QByteArray(R"({"entries":[{"at":1,"text":"a"}]})"));
}

class DictationHistoryFileTest : public test::SealedFolderHome {
  protected:
    void SetUp() override { setUpSealedFolder(&DictationHistoryFile::location); }
    // The file's plain text, as the store reads it.
    QByteArray plain() const { return JSONFileStore::read(path_, QStringLiteral("dictations"), false).value_or("<none>"); }
    // The ASSERT inside returns from this helper only. The calling test is marked failed but goes
    // on running.
    void putPlain(const QByteArray& text) { ASSERT_TRUE(JSONFileStore::write(text, path_, QStringLiteral("dictations"))); }
    // Starts late enough that dates seven days back stay positive: 10000000 - 604800 = 9395200.
    test::FakeClock clock_{Timestamp{10'000'000}};
    QObject context_;
};

TEST_F(DictationHistoryFileTest, AddsSealedAndClearsToAnEmptyList) {
    EXPECT_EQ(path_, folder_ + QStringLiteral("/dictations.json"));
    DictationHistoryFile file(path_, clock_, &context_);
    int changes = 0;
    file.changed = [&] { ++changes; };
    file.load(); // no file: nothing, and nothing written
    EXPECT_TRUE(file.history().entries.empty());
    EXPECT_FALSE(QFileInfo::exists(path_));

    // Each add both writes the file and calls the change callback once, which is why two adds give
    // two changes.
    file.add(QStringLiteral("ship it"), QStringLiteral("org.gnome.TextEditor"));
    clock_.advance(3);
    file.add(QStringLiteral("and the notes"), std::nullopt);
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(test::contents(path_).contains("ship it")); // sealed on disk

    // A second instance shares no memory with the first, so equal histories prove that dates,
    // texts and the absent application all survive the round trip through the disk.
    DictationHistoryFile again(path_, clock_, &context_);
    again.load();
    EXPECT_EQ(again.history(), file.history());
    ASSERT_EQ(again.history().entries.size(), 2u);
    EXPECT_EQ(again.history().entries[0], entry(10'000'000, "ship it", QStringLiteral("org.gnome.TextEditor")));

    file.clear();
    EXPECT_EQ(plain(), QByteArray(R"({"entries":[]})"));
    EXPECT_EQ(changes, 3);
    // With the file removed, its reappearance proves that the second clear wrote. The change count
    // stays at 3 because the list was already empty.
    QFile::remove(path_);
    file.clear(); // an empty list is written all the same
    EXPECT_EQ(plain(), QByteArray(R"({"entries":[]})"));
    EXPECT_EQ(changes, 3);
}

TEST_F(DictationHistoryFileTest, LoadsOncePrunesAtLoadAndEverySixHours) {
    const double now = clock_.now().seconds;
    // "stale" is exactly seven days old at load, so it goes at once. "fresh" is younger by one
    // pruning interval, so it reaches the same age just when the first repeated prune is due.
    putPlain(QByteArray(R"({"entries":[{"at":)") + QByteArray::number(now - 604800) + R"(,"text":"stale"},{"at":)"
             + QByteArray::number(now - 604800 + DictationHistoryFile::kPruneEverySeconds) + R"(,"text":"fresh"}]})");
    DictationHistoryFile file(path_, clock_, &context_);
    file.load();
    EXPECT_EQ(texts(file.history()), std::vector<QString>{QStringLiteral("fresh")});
    EXPECT_TRUE(plain().contains("fresh"));
    EXPECT_FALSE(plain().contains("stale")); // what was dropped at load is written
    EXPECT_EQ(clock_.pendingWaits(), 1);
    file.load();
    EXPECT_EQ(clock_.pendingWaits(), 1); // one pruning loop

    // Pruning that drops nothing writes nothing.
    QFile::remove(path_);
    // One second before the loop fires, "fresh" is 604799 seconds old and still allowed. The
    // removed file would come back if this prune wrote without having dropped anything.
    clock_.advance(DictationHistoryFile::kPruneEverySeconds - 1);
    file.prune();
    EXPECT_FALSE(QFileInfo::exists(path_));
    // The 6-hour prune drops "fresh" (exactly 7 days old by then) and writes.
    clock_.advance(1);
    EXPECT_TRUE(file.history().entries.empty());
    EXPECT_EQ(plain(), QByteArray(R"({"entries":[]})"));
    EXPECT_EQ(clock_.pendingWaits(), 1); // and waits again
}

TEST_F(DictationHistoryFileTest, SetsAsideAFileThatDoesNotDecode) {
    struct Case {
        const char* name;
        QByteArray plain;
    };
    const Case cases[] = {
        {"no entries", R"({"list":[]})"},
        {"entry without a date", R"({"entries":[{"text":"x"}]})"},
        {"entry without a text", R"({"entries":[{"at":1}]})"},
        {"not JSON", "entries"},
    };
    for (const Case& c : cases) {
        // Empties the folder of what the previous case set aside, so the count of one below shows
        // that the unreadable file was moved away and no new one took its place.
        for (const QString& name : files())
            QFile::remove(folder_ + QLatin1Char('/') + name);
        putPlain(c.plain);
        test::LogCapture log;
        DictationHistoryFile file(path_, clock_, &context_);
        file.load();
        EXPECT_TRUE(file.history().entries.empty()) << c.name;
        const QStringList left = files();
        // Has to stop the test on failure, since left[0] is read next.
        ASSERT_EQ(left.size(), 1) << c.name;
        EXPECT_TRUE(left[0].startsWith(QStringLiteral("dictations-unreadable-"))) << c.name;
    }
}

// A start whose key comes late: the file waits for it, what is dictated
// meanwhile is not written over it, and once the keyring answers the two
// are one list on disk (a clear made meanwhile clears what the file held).
TEST_F(DictationHistoryFileTest, AFileThatWaitsForTheKeyIsJoinedWithWhatWasDictatedMeanwhile) {
    const struct {
        const char* name;
        bool clearMeanwhile;
        std::vector<QString> after;
    } rows[] = {
        {"dictated meanwhile", false, {QStringLiteral("from before"), QStringLiteral("meanwhile")}},
        {"cleared, then dictated", true, {QStringLiteral("meanwhile")}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LocalCipher::resetKeyCacheForTesting();
        putPlain(R"({"entries":[{"at":9999000,"text":"from before"}]})");
        // The raw sealed bytes are compared later, so even rewriting the same entries while the
        // key is missing would be noticed.
        const QByteArray sealed = test::contents(path_);
        LocalCipher::resetKeyCacheForTesting(); // a new run, with the keyring locked
        secrets_.setUnavailable(true);
        DictationHistoryFile file(path_, clock_, &context_);
        int changes = 0;
        file.changed = [&] { ++changes; };
        file.load();
        EXPECT_TRUE(file.history().entries.empty());
        // The clear comes before the add, so it wipes what the unread file holds but not the text
        // dictated after it. Without it, both texts are expected, the older one first.
        if (row.clearMeanwhile)
            file.clear();
        file.add(QStringLiteral("meanwhile"), std::nullopt);
        EXPECT_EQ(test::contents(path_), sealed);

        // The keyring becoming available is not enough by itself here: the key is asked for again,
        // then the event loop runs so that queued work finishes before the list is examined.
        secrets_.setUnavailable(false);
        LocalCipher::askAgain();
        QCoreApplication::processEvents();
        EXPECT_EQ(texts(file.history()), row.after);
        // Without a clear, the add accounts for one change and the join must report another, so
        // more than 1 is needed. In the cleared case the add alone meets the bound.
        EXPECT_GT(changes, row.clearMeanwhile ? 0 : 1);
        DictationHistoryFile again(path_, clock_, &context_);
        again.load();
        EXPECT_EQ(texts(again.history()), row.after) << "on disk";
    }
}

TEST_F(DictationHistoryFileTest, TakesBackTheNewestEqualEntry) {
    DictationHistoryFile file(path_, clock_, &context_);
    file.load();
    file.add(QStringLiteral("hunter2"), QStringLiteral("pinentry"));
    // Taken by value on purpose: a reference into the vector could dangle once the next add makes
    // it grow.
    const Entry refused = file.history().entries.back();
    clock_.advance(1);
    file.add(QStringLiteral("kept"), std::nullopt);
    file.takeBack(refused);
    EXPECT_EQ(texts(file.history()), std::vector<QString>{QStringLiteral("kept")});
    EXPECT_FALSE(plain().contains("hunter2"));
    // Taking back an entry that is no longer there must leave the other entries alone.
    file.takeBack(refused); // gone already: nothing changes
    EXPECT_EQ(texts(file.history()), std::vector<QString>{QStringLiteral("kept")});
}

} // namespace
} // namespace brx::speech

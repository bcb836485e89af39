/*
 * Exercises the folder of sealed meeting records and unfinished recordings, both directly through
 * MeetingFiles and through a MeetingStore laid over it. The fixture gives a test its own home and
 * a fake secret store, so the key can be taken away and given back. Files are also written into
 * the folder directly, to play damage, strays and changes the store did not make itself. The
 * listing is cached until the store changes something, so the order of loads, saves and deletes in
 * a test matters.
 */
#include "meetings/MeetingFiles.h"

#include "foundation/LocalCipher.h"
#include "state/JSONFileStore.h"
#include "tests/support/Async.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/Files.h"
#include "tests/support/TempHome.h"
#include "tests/support/Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <utility>

namespace brx::meetingFilesTest {
namespace {

using meetings::MeetingFiles;
using meetings::UnfinishedRecording;
using test::contents;
using test::put;
using test::q;

const QString kA = q("6f1c2f34-1e0b-4d52-9a8e-2b8b1d0f6a11");
const QString kB = q("0b8e4a4e-93a6-4a57-8f5f-0c4a5b7f2d22");
const QString kC = q("c3d1f6a0-7a1e-4bb8-9e63-5f4e2a1b0c33");

// Records differ only in id and title, so tests can tell them apart by title alone.
MeetingRecord record(const QString& id, const char* title) {
    MeetingRecord r;
    r.id = id;
    r.title = q(title);
    r.start = Timestamp::fromUnixSeconds(1778612400);
    r.end = r.start + 1800.0;
    r.attendees = {MeetingPerson{q("Ann Lee"), q("ann@example.com"), std::nullopt, true}};
    r.turns = {MeetingTurn{MeetingSpeaker::them, 0, 2, q("Shall we start")}};
    return r;
}

// Two calls with the same id give equal values, so a recording read back from disk can be compared
// with a fresh one.
UnfinishedRecording recording(const QString& id) {
    return UnfinishedRecording{id, q("Standup"), Timestamp::fromUnixSeconds(1778612400), {}, std::nullopt, std::nullopt};
}

// Sorted, so that expectations do not depend on the order in which the folder or the store gives
// its records.
QStringList titles(const std::vector<MeetingRecord>& records) {
    QStringList out;
    for (const MeetingRecord& r : records)
        out << r.title;
    out.sort();
    return out;
}

class MeetingFilesTest : public test::TempHome {
protected:
    void SetUp() override {
        TempHome::SetUp();
        // The cipher's key cache is not part of the fixture, so a key left by an earlier test has
        // to go before this test's secret store is used.
        LocalCipher::resetKeyCacheForTesting();
        secrets_.install();
        folder_ = dataHome() + q("/Brenvix/meetings");
        // Built only now because its path comes from the home that TempHome::SetUp has just
        // prepared; the optional lets the member wait for it.
        files_.emplace(folder_);
    }
    void TearDown() override {
        // The files object goes while its folder is still there; the home is taken down last.
        files_.reset();
        LocalCipher::resetKeyCacheForTesting();
        TempHome::TearDown();
    }
    // Hidden entries count too, so a leftover dot file would show up in a comparison. Sorting by
    // name makes two listings directly comparable.
    QStringList entries(const QString& sub = {}) const {
        return QDir(folder_ + sub).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    MeetingFiles& files() { return *files_; }

    test::FakeSecretStore secrets_;
    QString folder_;
    std::optional<MeetingFiles> files_;
};

TEST_F(MeetingFilesTest, SavedRecordsAreSealedListedOnceAndReadAgainAfterAChange) {
    EXPECT_TRUE(files().loadAll().empty()); // no folder yet
    ASSERT_TRUE(files().save(record(kA, "Planning")));
    EXPECT_FALSE(contents(folder_ + u'/' + kA + q(".json")).contains("Planning")); // sealed
    // A plain file, a stray file and a recording folder beside it.
    put(folder_ + u'/' + kB + q(".json"), *encodeJson(record(kB, "Plain")));
    put(folder_ + q("/notes.txt"), "{}");
    ASSERT_TRUE(files().beginRecording(recording(kC)).has_value());
    // The unsealed JSON file is read like a sealed one, while notes.txt and the recording folder
    // are passed over.
    EXPECT_EQ(titles(files().loadAll()), (QStringList{q("Plain"), q("Planning")}));

    // Cached: a file put behind the store's back is not seen ...
    put(folder_ + q("/4a7f7d8e-2f57-4b3c-8d59-6a1e9b0c0d44.json"), *encodeJson(record(kB, "Behind")));
    EXPECT_EQ(files().loadAll().size(), 2u);
    // ... until the store changes something.
    const quint64 before = files().generation();
    files().deleteRecord(kA);
    EXPECT_NE(files().generation(), before);
    // The file put in behind the store carries kB as its id under another file name. Both it and
    // kB's own file are listed, so the listing does not merge records that share an id.
    EXPECT_EQ(titles(files().loadAll()), (QStringList{q("Behind"), q("Plain")}));
    // Loading by id gives the record from the file named after kB, not the other one that claims
    // the same id.
    EXPECT_EQ(files().load(kB)->title, q("Plain"));
    EXPECT_FALSE(files().load(kA));
}

// A save or delete that ends, on another thread, while the folder is read
// or a search text is made, or between the listing and the texts made from
// it, leaves nothing kept from before it.
TEST_F(MeetingFilesTest, NothingIsKeptFromBeforeASaveOrDeleteThatEndedMeanwhile) {
    // withNotes keeps this record's id, so saving it replaces planning and makes texts made from
    // planning out of date.
    const MeetingRecord planning = record(kA, "Planning");
    MeetingRecord withNotes = planning;
    withNotes.notes = q("Bring cake");
    const auto listing = [&] { (void)files().loadAll(); };
    const auto searching = [&] { (void)files().searchText(planning); };
    // As the context search does: the texts are made from the listed records.
    const auto listingThenSearching = [&] {
        for (const MeetingRecord& listed : files().loadAll())
            (void)files().searchText(listed);
    };
    const struct {
        const char* name;
        std::function<void()> asked;
        std::function<void()> meanwhile;
        std::function<bool()> seen;
    } rows[] = {
        {"a save while listing", listing, [&] { files().save(record(kB, "Budget")); },
         [&] { return titles(files().loadAll()) == QStringList{q("Budget"), q("Planning")}; }},
        {"a delete while listing", listing, [&] { files().deleteRecord(kA); },
         [&] { return files().loadAll().empty(); }},
        {"a save while making a search text", searching, [&] { files().save(withNotes); },
         [&] { return files().searchText(withNotes).contains(q("cake")); }},
        {"a save between a search's listing and its texts", listingThenSearching, [&] { files().save(withNotes); },
         [&] { return files().searchText(withNotes).contains(q("cake")); }},
    };
    for (const auto& row : rows) {
        // A row may leave either id behind (the first leaves both, the second neither), so both
        // are deleted and each row starts with planning alone.
        for (const QString& id : {kA, kB})
            files().deleteRecord(id);
        ASSERT_TRUE(files().save(planning));
        bool once = true;
        // The change runs to its end inside the hook, just before a result made from the older
        // state is kept. Because of the join, the hook must be called without a lock that save or
        // deleteRecord needs, or both threads would wait forever. The exchange lets the change
        // happen on the first call only, as one row can keep several results.
        files().setBeforeKeepingForTesting([&] {
            if (std::exchange(once, false)) std::thread(row.meanwhile).join();
        });
        row.asked();
        // The hook refers to locals of this pass, so it must be gone before the pass ends.
        files().setBeforeKeepingForTesting({});
        EXPECT_TRUE(row.seen()) << row.name;
    }
}

TEST_F(MeetingFilesTest, TwoDamagedFilesInOneSecondStayTwoSetAsideFilesAcrossLoads) {
    ASSERT_TRUE(files().save(record(kA, "Good")));
    put(folder_ + u'/' + kB + q(".json"), "{not json");
    put(folder_ + u'/' + kC + q(".json"), R"({"id":"x"})");
    // One damaged file is not JSON at all, the other is valid JSON but no usable record. This
    // first load sets both aside and still lists the good one.
    EXPECT_EQ(titles(files().loadAll()), QStringList{q("Good")});
    const QStringList afterFirst = entries();
    // Set-aside files are not records: later full loads leave them be.
    for (int load = 1; load < 3; ++load) {
        // No file has this id; the delete is there to drop the cached listing, so that the next
        // load reads the folder again.
        files().deleteRecord(q("4a7f7d8e-2f57-4b3c-8d59-6a1e9b0c0d44"));
        EXPECT_EQ(titles(files().loadAll()), QStringList{q("Good")}) << "load " << load;
        EXPECT_EQ(entries(), afterFirst) << "load " << load;
    }
    QStringList aside = entries().filter(q("meeting-unreadable-"));
    // Names built from the second alone would collide here, and one damaged file would replace the
    // other.
    ASSERT_EQ(aside.size(), 2) << entries().join(u' ').toStdString();
    QStringList kept;
    for (const QString& name : aside)
        kept << QString::fromLatin1(contents(folder_ + u'/' + name));
    kept.sort();
    // Setting aside keeps the contents as they were, so nothing of a damaged record is lost.
    EXPECT_EQ(kept, (QStringList{q(R"({"id":"x"})"), q("{not json")}));
    // Only set-aside failures: the list is kept, so no more reads.
    put(folder_ + q("/4a7f7d8e-2f57-4b3c-8d59-6a1e9b0c0d44.json"), "{}");
    EXPECT_EQ(files().loadAll().size(), 1u);
}

TEST_F(MeetingFilesTest, IdsThatAreNotRecordIdsTouchNothing) {
    ASSERT_TRUE(files().save(record(kA, "Kept")));
    ASSERT_TRUE(files().beginRecording(recording(kB)).has_value());
    // Joined to the folder unchecked, the id "../x" would lead to exactly this file.
    const QString outside = dataHome() + q("/Brenvix/x.json");
    put(outside, "outside");
    put(dataHome() + q("/b/precious"), "outside");
    const QStringList before = entries();

    files().deleteRecord(q("../x"));
    files().removeRecording(q("a/../../b"));
    files().removeRecording(q("../../../b"));
    files().removeRecording(QString());
    // As a path, this id leads back to kA's own file inside the folder. Checking that a path stays
    // inside would therefore not be enough; the id itself must have the right form.
    files().deleteRecord(kA + q("/../") + kA);
    EXPECT_FALSE(files().save(record(q("../x"), "Escaped")));
    EXPECT_FALSE(files().beginRecording(recording(q("../y"))).has_value());
    EXPECT_FALSE(files().load(q("../x")));

    EXPECT_EQ(entries(), before);
    EXPECT_EQ(contents(outside), QByteArray("outside"));
    EXPECT_EQ(contents(dataHome() + q("/b/precious")), QByteArray("outside"));
    // The listing above shows only that the recording's folder is there, so its sound file is
    // checked on its own.
    EXPECT_TRUE(QFile::exists(folder_ + q("/recording-") + kB + q("/you.pcm")));
}

TEST_F(MeetingFilesTest, RecordingsAreListedEvenWithADamagedRecordAndRemovedWithTheirSound) {
    UnfinishedRecording first = recording(kA);
    auto tracks = files().beginRecording(first);
    ASSERT_TRUE(tracks.has_value()) << tracks.error().toStdString();
    // Only the owner may enter the folder or read its entries.
    EXPECT_EQ(test::fileMode(folder_ + q("/recording-") + kA), 0700u);
    const float samples[] = {0.5f, -0.5f};
    tracks->you->append(samples);
    tracks->you->close();
    tracks->them->close();
    // Two samples at four bytes each make 8 bytes.
    EXPECT_EQ(contents(folder_ + q("/recording-") + kA + q("/you.pcm")).size(), 8);
    // Beginning it again keeps the folder and writes its record again.
    first.title = q("Standup again");
    ASSERT_TRUE(files().beginRecording(first).has_value());
    first.attempts = 2;
    ASSERT_TRUE(files().saveRecording(first));

    // A crash left one whose record is damaged, and a folder of no record id.
    put(folder_ + q("/recording-") + kB + q("/meeting.json"), "\x01garbage");
    put(folder_ + q("/recording-") + kB + q("/them.pcm"), QByteArray(64, '\0'));
    put(folder_ + q("/recording-not-an-id/them.pcm"), "x");

    std::vector<UnfinishedRecording> left = files().unfinished();
    // By id, kB ("0b8e...") comes before kA ("6f1c..."), so the damaged recording is left[0].
    std::ranges::sort(left, {}, &UnfinishedRecording::id);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].id, kB);
    // The damaged record can give neither title nor start, so the recording is still listed, with
    // the untitled name and a start close to the present.
    EXPECT_EQ(left[0].title, MeetingFiles::untitledRecording());
    EXPECT_NEAR(left[0].start.seconds, Timestamp::now().seconds, 60);
    // Equality covers the second title and the two attempts, so it shows that both later writes
    // reached the disk.
    EXPECT_EQ(left[1], first);

    // Discarding what was left behind removes every listed folder.
    for (const UnfinishedRecording& u : left)
        files().removeRecording(u.id);
    // The folder without a record id was never listed, so the loop did not remove it.
    EXPECT_EQ(entries(), QStringList{q("recording-not-an-id")});
    EXPECT_TRUE(files().loadAll().empty());
}

TEST_F(MeetingFilesTest, AFileWhoseKeyIsUnavailableIsNeverWrittenOver) {
    ASSERT_TRUE(files().save(record(kA, "Private")));
    const QByteArray sealed = contents(folder_ + u'/' + kA + q(".json"));
    LocalCipher::resetKeyCacheForTesting(); // a new run, with the keyring locked
    secrets_.setUnavailable(true);
    // A second object starts with no cached listing and has to read the sealed file without its
    // key.
    MeetingFiles again(folder_);
    EXPECT_TRUE(again.loadAll().empty());
    secrets_.setUnavailable(false);
    // The secret store answers again, but nothing has called LocalCipher::askAgain, and the save
    // is still refused.
    EXPECT_FALSE(again.save(record(kA, "Overwritten")));
    EXPECT_EQ(contents(folder_ + u'/' + kA + q(".json")), sealed);
    // A file that cannot be opened for want of a key is not treated as damaged: it is not set
    // aside under another name.
    EXPECT_EQ(entries(), QStringList{kA + q(".json")});
}

// A start whose key comes late: the record and the recording wait for it,
// nothing removes or replaces them meanwhile, and once the keyring answers
// the store's listing holds the record and the recording its own title.
TEST_F(MeetingFilesTest, FilesThatWaitForTheKeyAreKeptAndListedOnceItComes) {
    ASSERT_TRUE(files().save(record(kA, "Private")));
    ASSERT_TRUE(files().beginRecording(recording(kC)).has_value());
    const QString path = folder_ + u'/' + kA + q(".json");
    const QByteArray sealed = contents(path);
    LocalCipher::resetKeyCacheForTesting(); // a new run, with the keyring locked
    secrets_.setUnavailable(true);
    // Shared, because the store works over the same object that the test goes on asking directly.
    auto again = std::make_shared<MeetingFiles>(folder_);
    auto store = meetings::MeetingStore::overFiles(again);

    EXPECT_TRUE(test::finish(store->allRecords()).empty());
    EXPECT_TRUE(again->unfinished().empty()) << "not an untitled call";
    // The recording is left out of unfinished() but reported here by id, so a caller can tell
    // waiting from absent.
    EXPECT_EQ(again->recordingsWaitingForKey(), QStringList{kC});
    EXPECT_FALSE(test::finish(store->remove(kA)));
    EXPECT_FALSE(again->save(record(kA, "Overwritten")));
    EXPECT_EQ(contents(path), sealed);

    secrets_.setUnavailable(false);
    // The store has already answered with an empty listing. Asking again and then running the
    // event loop lets those that wait for the key hear of it, after which the listing is made
    // anew.
    LocalCipher::askAgain();
    QCoreApplication::processEvents();
    EXPECT_EQ(titles(test::finish(store->allRecords())), QStringList{q("Private")});
    const std::vector<UnfinishedRecording> left = again->unfinished();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], recording(kC));
    EXPECT_TRUE(again->recordingsWaitingForKey().isEmpty());
    EXPECT_EQ(contents(path), sealed);
}

TEST_F(MeetingFilesTest, SearchTextIsKeptUntilTheRecordIsSaved) {
    MeetingRecord r = record(kA, "Planning");
    // The text is lower case: "Planning" is found as "planning".
    EXPECT_TRUE(files().searchText(r).contains(q("planning")));
    r.notes = q("Bring cake");
    // The text made above for kA is handed back although r now has notes; it goes by the record's
    // identity and not by the fields passed in.
    EXPECT_FALSE(files().searchText(r).contains(q("cake")));
    files().save(r);
    EXPECT_TRUE(files().searchText(r).contains(q("cake")));
}

TEST_F(MeetingFilesTest, TheStoreOverTheFilesSeesTheirChanges) {
    auto shared = std::make_shared<MeetingFiles>(folder_);
    auto store = meetings::MeetingStore::overFiles(shared);
    EXPECT_TRUE(test::finish(store->allRecords()).empty());
    // Saved through the files and not through the store, which has just answered with an empty
    // listing and must notice the change.
    ASSERT_TRUE(shared->save(record(kA, "Planning")));
    EXPECT_EQ(titles(test::finish(store->allRecords())), QStringList{q("Planning")});
    test::finish(store->remove(kA));
    EXPECT_FALSE(QFile::exists(folder_ + u'/' + kA + q(".json")));
    EXPECT_TRUE(test::finish(store->allRecords()).empty());
}

// A palette asks once per keystroke: a line typed on narrows down an earlier
// answer, one taken back is answered in full again, and a saved record shows
// up in the next answer.
TEST_F(MeetingFilesTest, TheStoreFindsRecordsForALineTypedOnAndTakenBack) {
    auto shared = std::make_shared<MeetingFiles>(folder_);
    auto store = meetings::MeetingStore::overFiles(shared);
    ASSERT_TRUE(shared->save(record(kA, "Annual plan review")));
    ASSERT_TRUE(shared->save(record(kB, "Annual budget")));
    // "Annua" matches a line of "annua" but not "annual", so this record shows whether a shorter
    // line is answered from all records or merely from an earlier, narrower answer.
    ASSERT_TRUE(shared->save(record(kC, "Annua ledger")));
    // A limit of -1 returns every match.
    const auto found = [&](QStringList pieces) { return titles(test::finish(store->recordsMatching(pieces, -1))); };
    // The rows run in order against one store, since an answer may build on the one before. "p",
    // "pl" and "plan" narrow step by step, the second "p" takes letters back, and "annua" has to
    // bring in the ledger that none of the earlier answers held.
    const struct {
        QStringList pieces;
        QStringList titles;
    } asked[] = {
        {{q("annual")}, {q("Annual budget"), q("Annual plan review")}},
        {{q("annual"), q("p")}, {q("Annual plan review")}},
        {{q("annual"), q("pl")}, {q("Annual plan review")}},
        {{q("annual"), q("plan")}, {q("Annual plan review")}},
        {{q("annual"), q("p")}, {q("Annual plan review")}},
        {{q("annua")}, {q("Annua ledger"), q("Annual budget"), q("Annual plan review")}},
        {{q("budget")}, {q("Annual budget")}},
        {{q("budgets")}, {}},
        {{q("annual"), q("plan")}, {q("Annual plan review")}},
    };
    for (const auto& a : asked)
        EXPECT_EQ(found(a.pieces), a.titles) << a.pieces.join(u' ').toStdString();
    // The last row asked for this same line, so an answer kept from it would lack the new record.
    ASSERT_TRUE(shared->save(record(q("5d2e8c1b-3f4a-4c6d-8e9f-0a1b2c3d4e44"), "Annual plan, second pass")));
    EXPECT_EQ(found({q("annual"), q("plan")}), (QStringList{q("Annual plan review"), q("Annual plan, second pass")}));
    // Three records match "annual" by now; the limit cuts them to one.
    EXPECT_EQ(titles(test::finish(store->recordsMatching({q("annual")}, 1))).size(), 1);
}

} // namespace
} // namespace brx::meetingFilesTest

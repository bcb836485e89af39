/*
 * Drives the store of the context index from end to end: schema, item writes and their full text,
 * delayed saves into a sealed file, starting over after damage, forgetting, pruning, and the
 * persons made from participants. The store does its work on a worker of its own, and finish()
 * waits for each result, so steps take effect in the order written. Tests look both at what SQL
 * inside the store answers and at what reached the file. Time moves only when a test advances the
 * fake clock, and a second store on the same path plays the next run of the app.
 */
#include "context/ContextStore.h"
#include "context/ContextGraph.h"
#include "context/ContextIndexState.h"
#include "context/ContextItemUpsert.h"
#include "context/ContextLayer.h"
#include "context/ContextSchema.h"
#include "foundation/AppFolder.h"
#include "foundation/LocalCipher.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "state/JSONFileStore.h"
#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/Files.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/TempHome.h"

#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace brx {
namespace {

using test::finish;

// The account has no field here: for mail, calendar and drive it stands only inside the key, after
// the source, so the key and the source argument have to agree. The gist is the same for each row,
// so equal arguments give equal items.
ContextItem row(QString key, ContextItem::Source source, QString title, double at = 1.7e9) {
    ContextItem r;
    r.key = std::move(key);
    r.source = source;
    r.ref = QStringLiteral("{}");
    r.at = Timestamp::fromUnixSeconds(at);
    r.title = std::move(title);
    r.gist = QStringLiteral("a short gist");
    return r;
}

// The image of a database as SQLite writes it.
QByteArray imageOf(ContextDatabase& db) {
    sqlite3_int64 size = 0;
    // With flags of 0 SQLite hands out a fresh buffer that the caller owns. QByteArray copies it
    // first, then sqlite3_free releases it.
    unsigned char* bytes = sqlite3_serialize(db.handle(), "main", &size, 0);
    QByteArray image(reinterpret_cast<const char*>(bytes), qsizetype(size));
    sqlite3_free(bytes);
    return image;
}

class ContextStoreTest : public test::TempHome {
  protected:
    // The order matters. The temporary home must be in place before the folder is looked up, and
    // the cached folder and key of an earlier test must be dropped first, or path_ and the seal
    // would belong to that test.
    void SetUp() override {
        TempHome::SetUp();
        resetAppSupportFolderForTests();
        LocalCipher::resetKeyCacheForTesting();
        secrets_.install();
        const std::optional<QString> folder = appSupportFolder();
        ASSERT_TRUE(folder);
        path_ = *folder + QStringLiteral("/context-index");
    }
    // The caches go before the temporary home does, so nothing that points into it outlives the
    // test.
    void TearDown() override {
        LocalCipher::resetKeyCacheForTesting();
        resetAppSupportFolderForTests();
        TempHome::TearDown();
    }

    // Can be called again in a test to open the same file once more. All stores made this way add
    // to the one startedOver_ counter, so tests that loop over cases set it back to 0.
    std::unique_ptr<ContextStore> makeStore() {
        auto store = std::make_unique<ContextStore>(path_, ContextStore::kSaveDelay, clock_);
        QObject::connect(store.get(), &ContextStore::startedOver, [this] { ++startedOver_; });
        return store;
    }
    // The clock moves; what fell due has run on the store's worker by the
    // time this returns (its jobs run in order).
    void advance(ContextStore& store, double seconds) {
        clock_.advance(seconds);
        // The epoch itself is not wanted. Asking for it queues a job behind those the clock
        // released, and waiting for that job waits for them.
        finish(store.epoch());
    }
    // Gives -1 when the read fails as well as when the query has no value, so an expected 0 proves
    // that the query really ran.
    static qint64 number(ContextStore& store, const char* sql) {
        return finish(store.read<qint64>(-1, [sql](ContextDatabase& db) { return db.scalar(sql).value_or(-1); }));
    }
    // Returns the first column of each row. A failed read also gives an empty list, so comparing
    // with a filled list is the stronger check.
    static QStringList texts(ContextStore& store, const char* sql) {
        return finish(store.read<QStringList>({}, [sql](ContextDatabase& db) {
            QStringList out;
            sqlite3_stmt* s = db.prepare(sql);
            while (sqlite3_step(s) == SQLITE_ROW)
                out.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))));
            // The statement belongs to the database, so it is reset for its next use and not
            // finalized here.
            sqlite3_reset(s);
            return out;
        }));
    }
    bool fileExists() const { return QFile::exists(path_); }
    // The image inside the sealed file.
    QByteArray savedImage() const {
        // Empty when nothing can be read, so an empty result also serves as proof that no save has
        // happened yet.
        return JSONFileStore::read(path_, QStringLiteral("context index"), true).value_or(QByteArray());
    }

    test::FakeSecretStore secrets_;
    // Handed to each store. Stores are locals of the tests, so they are gone before this member is
    // destroyed.
    test::FakeClock clock_;
    QString path_;
    int startedOver_ = 0;
};

TEST_F(ContextStoreTest, AFreshStartHoldsTheWholeSchemaAndWritesNothing) {
    auto store = makeStore();
    // The version number is what a later start compares before it accepts a saved image.
    EXPECT_EQ(number(*store, "PRAGMA user_version"), 1);
    // 2 is SQLite's incremental mode. It has to be chosen before the tables are made, since
    // switching it on later takes a full VACUUM.
    EXPECT_EQ(number(*store, "PRAGMA auto_vacuum"), 2);
    const QStringList tables = texts(*store, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    // The last four are the shadow tables in which FTS5 keeps its index.
    for (const char* name : {"entity", "identity", "item", "link", "pending", "item_fts", "item_fts_data",
                             "item_fts_idx", "item_fts_docsize", "item_fts_config"})
        EXPECT_TRUE(tables.contains(QLatin1String(name))) << name;
    EXPECT_EQ(texts(*store, "SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%' ORDER BY name"),
              QStringList({"entity_name", "identity_entity", "item_at", "item_series", "link_dst", "pending_src"}));
    EXPECT_EQ(texts(*store, "SELECT name FROM sqlite_master WHERE type = 'trigger' ORDER BY name"),
              QStringList({"item_ad", "item_ai", "item_au"}));
    EXPECT_FALSE(finish(store->hasContent()));
    // Twelve save delays of 300 seconds. Creating the schema must not count as a change, or each
    // first start would leave a file behind.
    advance(*store, 3600);
    EXPECT_FALSE(fileExists());
    EXPECT_EQ(startedOver_, 0);
}

TEST_F(ContextStoreTest, TheFullTextIndexFollowsTheItemTable) {
    auto store = makeStore();
    ASSERT_EQ(finish(store->write({row("gmail:a@x.com:1", ContextItem::Source::gmail, "Lunch with Émile")})), 1);
    // Case and accents are folded, so "emile" and "Émile" find the same word, and a star searches
    // by prefix.
    struct Case {
        const char* query;
        qint64 hits;
    } cases[] = {{"emile", 1}, {"Émile", 1}, {"lu*", 1}, {"lun*", 1}, {"dinner", 0}};
    for (const Case& c : cases) {
        const QString q = QString::fromUtf8(c.query);
        const qint64 hits = finish(store->read<qint64>(-1, [q](ContextDatabase& db) {
            return db.scalar("SELECT count(*) FROM item_fts WHERE item_fts MATCH ?1", {q}).value_or(-1);
        }));
        EXPECT_EQ(hits, c.hits) << c.query;
    }
    // A new title replaces the old words; a removed item leaves no words.
    auto renamed = row("gmail:a@x.com:1", ContextItem::Source::gmail, "Dinner");
    ASSERT_EQ(finish(store->write({renamed})), 1);
    // The old words have to be taken out along with the new ones going in; an item that was only
    // added again would still be found as lunch.
    EXPECT_EQ(number(*store, "SELECT count(*) FROM item_fts WHERE item_fts MATCH 'lunch'"), 0);
    EXPECT_EQ(number(*store, "SELECT count(*) FROM item_fts WHERE item_fts MATCH 'dinner'"), 1);
    // Without an account, forget() takes every item of the source.
    EXPECT_EQ(finish(store->forget(ContextItem::Source::gmail)), 1);
    EXPECT_EQ(number(*store, "SELECT count(*) FROM item_fts WHERE item_fts MATCH 'dinner'"), 0);
    // A key is there once; so is a link.
    const bool twice = finish(store->transaction<bool>(false, [](ContextDatabase& db) {
        db.run("INSERT INTO link(src, dst, kind) VALUES (1, 2, 1)");
        // The second insert breaks the uniqueness of links and throws. The callback never gets to
        // its return, so the transaction answers with its fallback, false.
        db.run("INSERT INTO link(src, dst, kind) VALUES (1, 2, 1)");
        return true;
    }));
    EXPECT_FALSE(twice);
}

TEST_F(ContextStoreTest, WritesOfManyItemsKeepTheFullTextWholeAndTheTriggersInPlace) {
    // The writes put the full text in themselves, with the connection's
    // triggers off while they last.
    auto store = makeStore();
    // Names and addresses repeat every seven items, so many items share a few persons. That is
    // what makes the entity and link counts below differ.
    const auto mail = [](int i, const QString& title) {
        ContextItem item = row(QStringLiteral("gmail:a@x.com:%1").arg(i), ContextItem::Source::gmail, title);
        ContextParticipant from;
        from.name = QStringLiteral("Ann Lee %1").arg(i % 7);
        from.email = QStringLiteral("ann%1@acme.com").arg(i % 7);
        from.verified = true;
        item.participants = {from};
        return item;
    };
    std::vector<ContextItem> first;
    for (int i = 0; i < 60; ++i)
        first.push_back(mail(i, QStringLiteral("Budget review %1").arg(i)));
    ASSERT_EQ(finish(store->write(first)), 60);
    // Half get new words, a third stay as they were, the rest are new.
    std::vector<ContextItem> second;
    // Items 0 to 29 get a new title, 30 to 59 are equal to the first batch, and 60 to 89 are new.
    // That gives the 30 hits for offsite and the 60 for budget further down.
    for (int i = 0; i < 90; ++i)
        second.push_back(mail(i, i < 30 ? QStringLiteral("Offsite plan %1").arg(i)
                                        : QStringLiteral("Budget review %1").arg(i)));
    // writeSlice() answers with a SQLite code, 0 for success, where write() answers with a number
    // of items.
    ASSERT_EQ(finish(store->writeSlice(second)), 0);
    const auto whole = [&] {
        return finish(store->read<bool>(false, [](ContextDatabase& db) {
            try {
                // This insert stores nothing: it is the FTS5 command for a self-check. The 1 in
                // rank makes it also compare the index with the text of the item table, and a
                // mismatch is raised as an error, which becomes false.
                db.run("INSERT INTO item_fts(item_fts, rank) VALUES ('integrity-check', 1)");
                return true;
            } catch (const ContextDatabase::Failure&) {
                return false;
            }
        }));
    };
    EXPECT_TRUE(whole());
    EXPECT_EQ(number(*store, "SELECT count(*) FROM item"), 90);
    // FTS5 keeps one docsize row for each indexed item. More than 90 would mean that retitled
    // items were indexed twice.
    EXPECT_EQ(number(*store, "SELECT count(*) FROM item_fts_docsize"), 90);
    EXPECT_EQ(number(*store, "SELECT count(*) FROM item_fts WHERE item_fts MATCH 'offsite'"), 30);
    EXPECT_EQ(number(*store, "SELECT count(*) FROM item_fts WHERE item_fts MATCH 'budget'"), 60);
    // Participants' names are searchable too, not just titles.
    EXPECT_EQ(number(*store, "SELECT count(*) FROM item_fts WHERE item_fts MATCH 'ann'"), 90);
    // Kind 0 marks persons: 90 items, but only ann0 to ann6. Their company is an entity of another
    // kind and is not counted.
    EXPECT_EQ(number(*store, "SELECT count(*) FROM entity WHERE kind = 0"), 7);
    // Kind 1 ties a person to an item. Each item has one participant, so there is one such link
    // for each, and writing an item again must not add a second.
    EXPECT_EQ(number(*store, "SELECT count(*) FROM link WHERE kind = 1"), 90);
    EXPECT_EQ(texts(*store, "SELECT name FROM sqlite_master WHERE type = 'trigger' ORDER BY name"),
              QStringList({"item_ad", "item_ai", "item_au"}));

    // A write that fails half way leaves nothing of it, and the triggers
    // work again for other writers.
    const bool failed = finish(store->transaction<bool>(false, [&](ContextDatabase& db) {
        // Lives inside the callback, so the exception destroys it on the way out, before the
        // transaction has answered. The triggers must be working again by then, even though the
        // write was undone.
        context::ItemWrites writes(db);
        context::upsertItem(db, mail(100, QStringLiteral("Lost words")), {}, writes);
        throw ContextDatabase::Failure(1, QStringLiteral("failed half way"));
        return true;
    }));
    EXPECT_FALSE(failed);
    EXPECT_EQ(number(*store, "SELECT count(*) FROM item_fts WHERE item_fts MATCH 'lost'"), 0);
    EXPECT_EQ(texts(*store, "SELECT name FROM sqlite_master WHERE type = 'trigger' ORDER BY name"),
              QStringList({"item_ad", "item_ai", "item_au"}));
    ASSERT_TRUE(finish(store->transaction<bool>(false, [](ContextDatabase& db) {
        // Plain SQL goes round upsertItem(), so only the triggers can carry these words into the
        // full text. "Harbour" comes with the update, which puts the update trigger to the test as
        // well as the insert one.
        db.run("INSERT INTO item(key, source, ref, at, title, gist, keywords, people, ours)"
               " VALUES ('k', 0, '{}', 1, 'Picnic', '', '', '', 0)");
        db.run("UPDATE item SET title = 'Harbour picnic' WHERE key = 'k'");
        return true;
    })));
    EXPECT_EQ(number(*store, "SELECT count(*) FROM item_fts WHERE item_fts MATCH 'harbour'"), 1);
    EXPECT_TRUE(whole());
}

TEST_F(ContextStoreTest, ASavedIndexLoadsAgainWithoutStartingOver) {
    {
        // The inner block closes this store before the file is opened again.
        auto store = makeStore();
        ASSERT_EQ(finish(store->write({row("gmail:a@x.com:1", ContextItem::Source::gmail, "Budget"),
                                       row("cal:a@x.com:1", ContextItem::Source::calendar, "Review")})),
                  2);
        finish(store->saveNow());
    }
    const QByteArray sealed = [&] {
        QFile f(path_);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(sealed.isEmpty());
    // Every SQLite file begins with these words. They must not show in the raw file, which is
    // sealed, but must be there once it is opened with the key.
    EXPECT_FALSE(sealed.startsWith("SQLite format 3"));
    EXPECT_TRUE(savedImage().startsWith("SQLite format 3"));

    auto again = makeStore();
    EXPECT_TRUE(finish(again->hasContent()));
    EXPECT_EQ(number(*again, "SELECT count(*) FROM item"), 2);
    // The full text is part of the saved image, so a search works straight after loading.
    EXPECT_EQ(number(*again, "SELECT count(*) FROM item_fts WHERE item_fts MATCH 'budget'"), 1);
    EXPECT_EQ(startedOver_, 0);
}

TEST_F(ContextStoreTest, AnUnusableImageStartsOverEmpty) {
    // A sound database whose only trouble is its version number, so it is the version check that
    // turns it away.
    auto withVersion = [](int version) {
        auto db = ContextDatabase::open();
        db->execute(contextSchemaScript().constData());
        db->execute(QByteArray("PRAGMA user_version = " + QByteArray::number(version)).constData());
        return imageOf(*db);
    };
    // Enough rows to fill many pages, then only the first third of the bytes. The header is still
    // good, so the damage shows as SQLITE_CORRUPT (11) and not as a file of some other sort.
    auto truncated = [] {
        auto db = ContextDatabase::open();
        db->execute(contextSchemaScript().constData());
        for (int i = 0; i < 2000; ++i)
            db->run("INSERT INTO item(key, source, ref, at, title, gist, keywords, people, ours)"
                    " VALUES (?1, 1, '{}', 0, ?2, 'a gist of some length to fill pages', '', '', 0)",
                    {QStringLiteral("gmail:a@x.com:%1").arg(i), QStringLiteral("title number %1").arg(i)});
        const QByteArray image = imageOf(*db);
        return image.left(image.size() / 3);
    };
    QByteArray random(64 * 1024, Qt::Uninitialized);
    // The fixed seed gives the same bytes on each run. Without a SQLite header they are reported
    // as SQLITE_NOTADB (26).
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
    struct Case {
        const char* name;
        QByteArray image;
        const char* line;
        // An image that can be read but has another schema version stays on disk until the next
        // save replaces it. An unreadable one is removed at once.
        bool fileStays;
    } cases[] = {
        {"version 0", withVersion(0), "context index is schema 0, not 1: starting over", true},
        {"version 2", withVersion(2), "context index is schema 2, not 1: starting over", true},
        {"random bytes", random, "context index unreadable, starting over: SQLite 26", false},
        {"truncated", truncated(), "context index unreadable, starting over: SQLite 11", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The image is sealed like a real save, so the store gets past the seal and fails on what
        // is inside.
        ASSERT_TRUE(JSONFileStore::write(c.image, path_, QStringLiteral("context index")));
        startedOver_ = 0;
        test::LogCapture log;
        auto store = makeStore();
        EXPECT_EQ(number(*store, "PRAGMA user_version"), 1);
        EXPECT_EQ(number(*store, "SELECT count(*) FROM item"), 0);
        // The signal may come after the reads have returned, so the test waits for it. The exact
        // count is checked afterwards, to catch an index that starts over twice.
        EXPECT_TRUE(test::spinUntil([&] { return startedOver_ > 0; }, 1000));
        EXPECT_EQ(startedOver_, 1);
        EXPECT_TRUE(log.all().contains(QLatin1String(c.line))) << log.all().toStdString();
        EXPECT_EQ(fileExists(), c.fileStays);
        // The next change is saved over what was there.
        ASSERT_EQ(finish(store->write({row("gmail:a@x.com:1", ContextItem::Source::gmail, "Fresh")})), 1);
        finish(store->saveNow());
        auto again = makeStore();
        EXPECT_EQ(number(*again, "SELECT count(*) FROM item"), 1);
        // The next case has to begin from its own image, not from this save.
        QFile::remove(path_);
    }
}

// A start whose key comes late: the saved image waits for it, neither
// replaced by an empty index nor written over; every use fails as with a
// busy database (so a pass tries its items again), and once the keyring
// answers the image is open as it was saved.
TEST_F(ContextStoreTest, AnImageThatWaitsForTheKeyIsOpenedOnceItComes) {
    {
        auto first = makeStore();
        ASSERT_EQ(finish(first->write({row("gmail:a@x.com:1", ContextItem::Source::gmail, "Kept")})), 1);
        finish(first->saveNow());
    }
    // Compared byte for byte later. A save of the same content would not go unnoticed as long as
    // sealing it again gives other bytes.
    const QByteArray sealed = test::contents(path_);
    ASSERT_FALSE(sealed.isEmpty());
    LocalCipher::resetKeyCacheForTesting(); // a new run, with the keyring locked
    secrets_.setUnavailable(true);
    auto store = makeStore();
    // The fallback, not 0: an empty index would be the wrong answer while the saved one cannot be
    // opened yet.
    EXPECT_EQ(number(*store, "SELECT count(*) FROM item"), -1);
    // The busy code tells the caller to come back with the same items, where write() can only
    // report that none were written.
    EXPECT_EQ(finish(store->writeSlice({row("gmail:a@x.com:2", ContextItem::Source::gmail, "Later")})), SQLITE_BUSY);
    EXPECT_EQ(finish(store->write({row("gmail:a@x.com:2", ContextItem::Source::gmail, "Later")})), 0);
    // A waiting image counts as content although it cannot be read yet, so nobody takes the index
    // for empty and fills it from the beginning.
    EXPECT_TRUE(finish(store->hasContent()));
    // Neither a save on demand nor an hour of due delays may touch the file while the key is
    // missing.
    finish(store->saveNow());
    advance(*store, 3600);
    EXPECT_EQ(test::contents(path_), sealed);
    EXPECT_EQ(startedOver_, 0);

    secrets_.setUnavailable(false);
    LocalCipher::askAgain();
    // Only the saved title is there. The items offered during the wait were refused and not
    // queued, so they have to be written again below.
    EXPECT_EQ(texts(*store, "SELECT title FROM item"), QStringList{QStringLiteral("Kept")});
    ASSERT_EQ(finish(store->write({row("gmail:a@x.com:2", ContextItem::Source::gmail, "Later")})), 1);
    finish(store->saveNow());
    EXPECT_EQ(number(*makeStore(), "SELECT count(*) FROM item"), 2);
    EXPECT_EQ(startedOver_, 0);
}

TEST_F(ContextStoreTest, ChangesWithinOneDelayShareOneSave) {
    auto store = makeStore();
    ASSERT_EQ(finish(store->write({row("gmail:a@x.com:1", ContextItem::Source::gmail, "One")})), 1);
    advance(*store, 1);
    ASSERT_EQ(finish(store->write({row("gmail:a@x.com:2", ContextItem::Source::gmail, "Two")})), 1);
    // The second change joins the wait that is already running and neither adds one nor pushes it
    // back.
    EXPECT_EQ(clock_.pendingWaits(), 1);
    // 1 + 298 seconds is 299 since the first change, one short of the delay. The next second
    // brings the save, although the second change is only 299 seconds old.
    advance(*store, 298);
    EXPECT_FALSE(fileExists());
    advance(*store, 1);
    ASSERT_TRUE(fileExists());
    QFile::remove(path_);
    // With the save done nothing is left waiting, so the removed file does not come back.
    advance(*store, 900);
    EXPECT_FALSE(fileExists());
}

TEST_F(ContextStoreTest, OnlyAWriteThatChangesSomethingIsSaved) {
    const ContextItem first = row("gmail:a@x.com:1", ContextItem::Source::gmail, "One");
    ContextItem later = first;
    later.at = later.at + 60;
    // An unchanged item still counts as written, so the returned number cannot tell whether
    // anything changed. Only the absence of a save shows it.
    struct Case {
        const char* name;
        ContextItem again;
        int written;
        bool saved;
    } cases[] = {{"the same item", first, 1, false}, {"a new time", later, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = makeStore();
        ASSERT_EQ(finish(store->write({first})), 1);
        advance(*store, 300);
        ASSERT_TRUE(fileExists());
        // Removing the first save means that a file found later can only come from the second
        // write.
        QFile::remove(path_);
        EXPECT_EQ(finish(store->write({c.again})), c.written);
        advance(*store, 300);
        EXPECT_EQ(fileExists(), c.saved);
        QFile::remove(path_);
    }
}

TEST_F(ContextStoreTest, AWriteStartedBeforeAnEraseWritesNothing) {
    auto store = makeStore();
    // The epoch stands for the state of the index that some work began with. An erase moves it on,
    // which makes the number held here stale.
    const qint64 before = finish(store->epoch());
    ASSERT_EQ(finish(store->write({row("gmail:a@x.com:1", ContextItem::Source::gmail, "One")})), 1);
    finish(store->saveNow());
    ASSERT_TRUE(fileExists());
    finish(store->erase());
    EXPECT_FALSE(fileExists());
    EXPECT_EQ(number(*store, "SELECT count(*) FROM item"), 0);
    // This guards against a pass that gathered its items before the erase and delivers them after
    // it: they would bring back what the user had just removed.
    EXPECT_EQ(finish(store->writeIfCurrent({row("gmail:a@x.com:2", ContextItem::Source::gmail, "Two")}, before)), 0);
    EXPECT_EQ(number(*store, "SELECT count(*) FROM item"), 0);
    // Two full delays. Neither the refused write nor anything from before the erase may leave a
    // save behind.
    advance(*store, 600);
    EXPECT_FALSE(fileExists());
    EXPECT_EQ(finish(store->writeIfCurrent({row("gmail:a@x.com:2", ContextItem::Source::gmail, "Two")},
                                           finish(store->epoch()))),
              1);
}

TEST_F(ContextStoreTest, PruningRemovesWhatEndedBeforeTheCutoff) {
    auto store = makeStore();
    const double now = clock_.now().unixSeconds(), day = 86400;
    // An item without an end is judged by its start; one with an end is judged by that.
    auto item = [](const char* key, double at, std::optional<double> until) {
        ContextItem r = row(QString::fromUtf8(key), ContextItem::Source::calendar, QStringLiteral("meeting"), at);
        r.end = until ? std::optional(Timestamp::fromUnixSeconds(*until)) : std::nullopt;
        return r;
    };
    ASSERT_EQ(finish(store->write({item("cal:a@x.com:old", now - 400 * day, std::nullopt),
                                   item("cal:a@x.com:ended-long-ago", now - 500 * day, now - 380 * day),
                                   item("cal:a@x.com:ends-late", now - 400 * day, now - 10 * day),
                                   item("cal:a@x.com:recent", now - 10 * day, std::nullopt)})),
              4);
    // The oldest end or start is 400 days back, so a cutoff at 600 days finds nothing.
    EXPECT_EQ(finish(store->prune(Timestamp::fromUnixSeconds(now - 600 * day))), 0);
    EXPECT_EQ(number(*store, "SELECT count(*) FROM item"), 4);
    // The default cutoff takes the item from 400 days ago and the one that ended 380 days ago. The
    // one that also began 400 days ago but ended 10 days ago stays, which shows that the end
    // decides.
    EXPECT_EQ(finish(store->prune()), 2);
    EXPECT_EQ(texts(*store, "SELECT key FROM item ORDER BY key"),
              QStringList({"cal:a@x.com:ends-late", "cal:a@x.com:recent"}));
}

TEST_F(ContextStoreTest, ADamagedDatabaseFoundWhileWorkingIsReplaced) {
    struct Case {
        // The first three codes say that the database itself is damaged. SQLITE_CORRUPT_VTAB is an
        // extended form of SQLITE_CORRUPT, so a comparison with the plain code alone would miss
        // it. SQLITE_ERROR is an ordinary failure of one statement and must not cost the user the
        // index.
        int code;
        bool replaced;
    } cases[] = {{SQLITE_CORRUPT, true}, {SQLITE_NOTADB, true}, {SQLITE_CORRUPT_VTAB, true}, {SQLITE_ERROR, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        startedOver_ = 0;
        auto store = makeStore();
        ASSERT_EQ(finish(store->write({row("gmail:a@x.com:1", ContextItem::Source::gmail, "One")})), 1);
        test::LogCapture log;
        const int code = c.code;
        // The failure is thrown from within a plain read, so any use of the store can be the one
        // that finds the damage. The caller still gets its fallback.
        EXPECT_EQ(finish(store->read<int>(-1, [code](ContextDatabase&) -> int {
                      throw ContextDatabase::Failure(code, QStringLiteral("damaged"));
                  })),
                  -1);
        EXPECT_TRUE(log.all().contains(QStringLiteral("context index failed (SQLite %1)").arg(c.code)));
        EXPECT_EQ(number(*store, "SELECT count(*) FROM item"), c.replaced ? 0 : 1);
        // Waits up to a second for a signal that must come, but only 50 ms for one that must not,
        // since that wait always runs to its end.
        EXPECT_EQ(test::spinUntil([&] { return startedOver_ > 0; }, c.replaced ? 1000 : 50), c.replaced)
            << "whether the index started over";
        EXPECT_EQ(startedOver_, c.replaced ? 1 : 0);
        QFile::remove(path_);
    }
}

TEST_F(ContextStoreTest, AStoreWithoutAFileNeverSaves) {
    ContextStore store(std::nullopt, ContextStore::kSaveDelay, clock_);
    ASSERT_EQ(finish(store.write({row("gmail:a@x.com:1", ContextItem::Source::gmail, "One")})), 1);
    // With nowhere to save to, a change does not even start a wait; the items live in memory until
    // the store goes.
    EXPECT_EQ(clock_.pendingWaits(), 0);
    finish(store.saveNow());
    EXPECT_TRUE(finish(store.hasContent()));
    EXPECT_FALSE(fileExists());
}

// Items of two Gmail accounts whose addresses share a beginning, a calendar
// account, Slack, meeting notes and a key with no account, with many others
// beside them, so that their words sit in several full-text segments.
std::vector<ContextItem> forgettingFixture() {
    // The invented words zanzibarquux and keepmarker occur in no other test row, so a search
    // through the raw bytes of a saved image can tell which items are still in it.
    std::vector<ContextItem> rows = {
        row("gmail:a@x.com:1", ContextItem::Source::gmail, "zanzibarquux budget"),
        row("gmail:a@x.com:2", ContextItem::Source::gmail, "zanzibarquux review"),
        row("gmail:ab@x.com:1", ContextItem::Source::gmail, "keepmarker plans"),
        row("gmail:odd", ContextItem::Source::gmail, "no account"),
        row("cal:a@x.com:1", ContextItem::Source::calendar, "standup"),
        row("drive:a@x.com:f1", ContextItem::Source::drive, "quarterly plan"),
        row("slack:T1:1", ContextItem::Source::slack, "channel talk"),
        row("granola:n1", ContextItem::Source::granola, "meeting notes"),
    };
    return rows;
}

class ContextForgetTest : public ContextStoreTest {
  protected:
    std::unique_ptr<ContextStore> filledStore() {
        auto store = makeStore();
        for (int batch = 0; batch < 6; ++batch) {
            std::vector<ContextItem> rows;
            for (int i = 0; i < 100; ++i)
                rows.push_back(row(QStringLiteral("gmail:c@x.com:%1-%2").arg(batch).arg(i), ContextItem::Source::gmail,
                                   QStringLiteral("filler words number %1").arg(i)));
            if (batch == 3) std::ranges::move(forgettingFixture(), std::back_inserter(rows));
            EXPECT_EQ(finish(store->write(std::move(rows))), batch == 3 ? 108 : 100);
        }
        return store;
    }
    // Gives -1 for a key that is not there.
    static qint64 idOf(ContextStore& store, const QString& key) {
        return finish(store.read<qint64>(-1, [key](ContextDatabase& db) {
            return db.scalar("SELECT id FROM item WHERE key = ?1", {key}).value_or(-1);
        }));
    }
};

TEST_F(ContextForgetTest, ForgettingAnAccountTakesItsItemsLinksAndWordsOutOfTheSavedFile) {
    auto store = filledStore();
    const qint64 gone1 = idOf(*store, "gmail:a@x.com:1"), gone2 = idOf(*store, "gmail:a@x.com:2");
    const qint64 kept = idOf(*store, "gmail:ab@x.com:1");
    // Ids well above the 608 items, so they cannot be mistaken for one. No entity rows stand
    // behind them; the links alone matter here.
    const qint64 entity = 9000, other = 9001;
    const bool linked = finish(store->transaction<bool>(false, [&](ContextDatabase& db) {
        auto link = [&](qint64 src, qint64 dst, qint64 kind) {
            db.run("INSERT INTO link(src, dst, kind) VALUES (?1, ?2, ?3)", {src, dst, kind});
        };
        // The kinds differ in what their two ends are. Kinds 1 and 8 lead from an entity to an
        // item, 3 to 5 from item to item, and 2, 6 and 7 from entity to entity. Forgetting must
        // look at just the ends that are items.
        for (qint64 kind : {1, 8}) {
            link(entity, gone1, kind);
            link(entity, kept, kind);
        }
        for (qint64 kind : {3, 4, 5}) {
            // For each kind, one link with the forgotten item as source, one with it as
            // destination, and one between two items that stay.
            link(gone1, kept, kind);
            link(kept, gone2, kind);
            link(kept, kept + 1, kind);
            db.run("INSERT INTO pending(key, src, kind) VALUES ('gmail:later', ?1, ?2)", {gone2, kind});
            db.run("INSERT INTO pending(key, src, kind) VALUES ('gmail:later', ?1, ?2)", {kept, kind});
        }
        for (qint64 kind : {2, 6, 7})
            link(entity, other, kind);
        return true;
    }));
    ASSERT_TRUE(linked);
    // The clock has not moved, so nothing is saved yet. What is found in the file later was put
    // there by forget().
    ASSERT_TRUE(savedImage().isEmpty());

    EXPECT_EQ(finish(store->forget(ContextItem::Source::gmail, QStringLiteral("a@x.com"))), 2);

    EXPECT_EQ(texts(*store, "SELECT key FROM item WHERE key NOT LIKE 'gmail:c@%' ORDER BY key"),
              QStringList({"cal:a@x.com:1", "drive:a@x.com:f1", "gmail:ab@x.com:1", "gmail:odd", "granola:n1",
                           "slack:T1:1"}));
    const QString removed = QStringLiteral("(%1, %2)").arg(gone1).arg(gone2);
    const QByteArray touching =
        QStringLiteral("SELECT count(*) FROM link WHERE src IN %1 OR dst IN %1").arg(removed).toUtf8();
    EXPECT_EQ(number(*store, touching.constData()), 0);
    // Two links from the entity to the kept item (kinds 1 and 8), three between kept items, three
    // between entities.
    EXPECT_EQ(number(*store, "SELECT count(*) FROM link"), 2 + 3 + 3);
    // Of the six waiting links, the three whose source was forgotten go with it. The key they wait
    // for plays no part in that.
    EXPECT_EQ(number(*store, "SELECT count(*) FROM pending"), 3);
    // Saved at once, without the words of what went.
    const QByteArray image = savedImage();
    ASSERT_TRUE(image.startsWith("SQLite format 3"));
    // Looks at the raw bytes on purpose. FTS5 only marks deleted words until segments are merged,
    // and SQLite can leave old content in free pages, so a query could find nothing while the file
    // still held the text.
    EXPECT_EQ(image.count("zanzibarquux"), 0);
    // Shows that the search would have found a word, had it been there.
    EXPECT_GT(image.count("keepmarker"), 0);

    // An account with nothing indexed removes nothing and saves nothing.
    QFile::remove(path_);
    EXPECT_EQ(finish(store->forget(ContextItem::Source::gmail, QStringLiteral("nobody@x.com"))), 0);
    // The same account a second time: its items are already gone, so this is no change and does
    // not bring the file back.
    EXPECT_EQ(finish(store->forget(ContextItem::Source::gmail, QStringLiteral("a@x.com"))), 0);
    EXPECT_FALSE(fileExists());
}

// The people and companies only the forgotten account's mail brought in go
// with it, their addresses too; whoever is still met elsewhere stays.
TEST_F(ContextForgetTest, ForgettingAnAccountTakesThePeopleOnlyItsItemsKnew) {
    auto store = makeStore();
    const auto mail = [](const char* key, const char* name, const char* email) {
        ContextItem item = row(QString::fromUtf8(key), ContextItem::Source::gmail, QStringLiteral("Harbour plans"));
        ContextParticipant from;
        from.name = QString::fromUtf8(name);
        from.email = QString::fromUtf8(email);
        from.verified = true;
        item.participants = {from};
        return item;
    };
    ASSERT_EQ(finish(store->write({mail("gmail:a@x.com:1", "Ann Lee", "ann@acme.com"),
                                   mail("gmail:a@x.com:2", "Cy Oduya", "cy@oduya.org"),
                                   mail("gmail:b@x.com:1", "Bo Tan", "bo@acme.com")})),
              3);
    const char* names = "SELECT name FROM entity ORDER BY name";
    // Three persons and two companies. The companies come from the domains of the addresses:
    // acme.com is shared by Ann and Bo, oduya.org belongs to Cy alone.
    ASSERT_EQ(texts(*store, names), QStringList({"Acme", "Ann Lee", "Bo Tan", "Cy Oduya", "Oduya"}));

    EXPECT_EQ(finish(store->forget(ContextItem::Source::gmail, QStringLiteral("a@x.com"))), 2);
    // Acme stays because Bo's address still leads to it. Oduya goes, as Cy was its only link to
    // the index.
    EXPECT_EQ(texts(*store, names), QStringList({"Acme", "Bo Tan"}));
    // Leftover identity keys would keep a forgotten address in the index, and a later mail from it
    // could be tied to a person who no longer exists.
    EXPECT_EQ(number(*store, "SELECT count(*) FROM identity WHERE key LIKE '%ann%' OR key LIKE '%oduya%'"), 0);
    // Bo's links stay whole: his item and his company.
    EXPECT_EQ(number(*store, "SELECT count(*) FROM link"), 2);
}

TEST_F(ContextForgetTest, TheSweepForgetsWhatIsNoLongerConnected) {
    struct Case {
        const char* name;
        // An unset list means that the accounts are not known, so nothing is removed on their
        // behalf. An empty list means that none is connected, so each item with an account goes.
        std::optional<QSet<QString>> keep;
        bool slack, meetingNotes;
        // One account gone: two mails, one calendar item and one drive item make 4. None kept: all
        // 608 except the key without an account, the Slack item and the meeting note, which makes
        // 605.
        int removed;
        QStringList left;
    } cases[] = {
        {"all connected", QSet<QString>{"a@x.com", "ab@x.com", "c@x.com"}, true, true, 0,
         {"cal:a@x.com:1", "drive:a@x.com:f1", "gmail:a@x.com:1", "gmail:a@x.com:2", "gmail:ab@x.com:1", "gmail:odd", "granola:n1",
          "slack:T1:1"}},
        {"one account gone", QSet<QString>{"ab@x.com", "c@x.com"}, true, true, 4,
         {"gmail:ab@x.com:1", "gmail:odd", "granola:n1", "slack:T1:1"}},
        {"no account kept", QSet<QString>{}, true, true, 605, {"gmail:odd", "granola:n1", "slack:T1:1"}},
        {"accounts unknown, Slack and notes gone", std::nullopt, false, false, 2,
         {"cal:a@x.com:1", "drive:a@x.com:f1", "gmail:a@x.com:1", "gmail:a@x.com:2", "gmail:ab@x.com:1", "gmail:odd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = filledStore();
        EXPECT_EQ(finish(store->forgetDisconnected(c.keep, c.slack, c.meetingNotes)), c.removed);
        EXPECT_EQ(texts(*store, "SELECT key FROM item WHERE key NOT LIKE 'gmail:c@%' ORDER BY key"), c.left);
        // The store is closed before its file is removed, so that it cannot save over the removal
        // and hand its items to the next case.
        store.reset();
        QFile::remove(path_);
    }
}

// Both parts may be missing; a participant with neither is one of the inputs below.
ContextParticipant participant(std::optional<QString> name, std::optional<QString> email) {
    ContextParticipant p;
    p.name = std::move(name);
    p.email = std::move(email);
    p.verified = true;
    return p;
}

TEST_F(ContextStoreTest, ABatchOfParticipantsGetsItsPersonsInOneTransaction) {
    // Jane comes twice with her address in another case, the second entry is the user's own
    // address, the fourth has nothing to go by, and Bob has only a name. The answers come back in
    // this order, one for each entry.
    const std::vector<ContextParticipant> batch = {
        participant("Jane Doe", "jane@acme.com"), participant(std::nullopt, "me@acme.com"),
        participant("Jane Doe", "JANE@acme.com"), participant(std::nullopt, std::nullopt),
        participant("Bob Roe", std::nullopt)};
    struct Case {
        const char* name;
        bool linksFail;
        bool gotIds;
        qint64 entities;
        bool saved;
    } cases[] = {{"all written", false, true, 3, true}, {"a failing link undoes the whole batch", true, false, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = makeStore();
        // Own addresses have to be known before the batch arrives, because no person is made for
        // them.
        finish(store->ownIdentities({QStringLiteral("me@acme.com")}, {}));
        if (c.linksFail)
            finish(store->read<bool>(false, [](ContextDatabase& db) {
                // Makes each insert of a link fail from inside SQLite. A temporary trigger belongs
                // to the connection and not to the saved database, so it ends with this store.
                db.execute("CREATE TEMP TRIGGER no_links BEFORE INSERT ON link BEGIN SELECT RAISE(ABORT, 'no'); END");
                return true;
            }));
        const std::vector<std::optional<std::int64_t>> ids = finish(store->participantEntities(batch));
        ASSERT_EQ(ids.size(), batch.size());
        EXPECT_EQ(ids[0].has_value(), c.gotIds);
        // Holds in both cases: the same person for both spellings, or no id for either once the
        // batch is undone.
        EXPECT_EQ(ids[0], ids[2]);
        EXPECT_FALSE(ids[1]);
        EXPECT_FALSE(ids[3]);
        // Bob's entry fails too, although the trouble lies with links: one transaction covers the
        // batch, so no person is left half made.
        EXPECT_EQ(ids[4].has_value(), c.gotIds);
        if (c.gotIds) {
            EXPECT_NE(ids[0], ids[4]);
        }
        // Jane, Bob and the company taken from acme.com; the entries without an id add nothing.
        EXPECT_EQ(number(*store, "SELECT count(*) FROM entity"), c.entities);
        // A batch that was rolled back is no change, so it must not start a save either.
        advance(*store, 300);
        EXPECT_EQ(fileExists(), c.saved);
        store.reset();
        QFile::remove(path_);
    }
}

TEST_F(ContextStoreTest, WritesOfItemsKnowPersonsAgainAfterAnotherWriterOrARollback) {
    // Writes of items carry what they learnt of persons and keys over to the
    // next; a change by any other writer, or a write rolled back, must not
    // leave a participant linked to a person that no longer holds its key.
    auto store = makeStore();
    const auto mail = [](int i, const char* name, const char* email) {
        ContextItem item = row(QStringLiteral("gmail:a@x.com:%1").arg(i), ContextItem::Source::gmail,
                               QStringLiteral("Harbour plans %1").arg(i));
        item.participants = {participant(QString::fromUtf8(name), QString::fromUtf8(email))};
        return item;
    };
    // The name of the person the item's participant link names, when that
    // person holds the key; empty otherwise.
    const auto holder = [&](int i, const char* key) {
        const QString item = QStringLiteral("gmail:a@x.com:%1").arg(i);
        const QString identity = QString::fromUtf8(key);
        return finish(store->read<QString>({}, [item, identity](ContextDatabase& db) {
            QString name;
            // The key has to belong to the same entity that the link names. A link to a stale id
            // finds no such pair and leaves the name empty, even when the id now belongs to
            // someone else.
            db.rows("SELECT e.name FROM item i JOIN link l ON l.dst = i.id AND l.kind = 1\n"
                    "JOIN entity e ON e.id = l.src JOIN identity k ON k.entity = e.id AND k.key = ?2 WHERE i.key = ?1",
                    {item, identity}, [&](sqlite3_stmt* s) { name = ContextDatabase::text(s, 0); });
            return name;
        }));
    };
    const auto run = [&](const char* sql) {
        return finish(store->transaction<bool>(false, [sql](ContextDatabase& db) {
            db.execute(sql);
            return true;
        }));
    };

    ASSERT_EQ(finish(store->writeSlice({mail(1, "Ann Lee", "ann@acme.com"), mail(2, "Bo Park", "bo@acme.com")})), 0);
    // Another writer folds Ann into Bo.
    ASSERT_TRUE(finish(store->transaction<bool>(false, [](ContextDatabase& db) {
        const auto owner = [&](const char* key) {
            return db.scalar("SELECT entity FROM identity WHERE key = ?1", {QString::fromUtf8(key)}).value_or(0);
        };
        const std::int64_t bo = owner("email:bo@acme.com");
        // Ann's address now belongs to Bo's entity and her own is gone, while the last write of
        // items still knew her under the old id.
        return context::mergeEntities(db, {owner("email:ann@acme.com"), bo}, bo) == bo;
    })));
    ASSERT_EQ(finish(store->writeSlice({mail(3, "Ann Lee", "ann@acme.com")})), 0);
    // Had the old id been used again, the link would lead to no entity and the name would be
    // empty.
    EXPECT_EQ(holder(3, "email:ann@acme.com"), QStringLiteral("Bo Park"));

    // A write that fails after making Cara: the person it made is gone, and
    // the next person made takes its row.
    ASSERT_TRUE(run("CREATE UNIQUE INDEX entity_once ON entity(name)"));
    // The second address makes another person of the same name, which the index refuses. The slice
    // is undone as a whole, together with the Cara of item 4.
    EXPECT_NE(finish(store->writeSlice({mail(4, "Cara Diaz", "cara@acme.com"), mail(5, "Cara Diaz", "cara@diaz.org")})),
              0);
    ASSERT_TRUE(run("DROP INDEX entity_once"));
    // Dan is written first so that he can take the row id Cara had for a moment. If that id were
    // still remembered for her address, item 7 would be linked to Dan.
    ASSERT_EQ(finish(store->writeSlice({mail(6, "Dan Moss", "dan@acme.com")})), 0);
    ASSERT_EQ(finish(store->writeSlice({mail(7, "Cara Diaz", "cara@acme.com")})), 0);
    EXPECT_EQ(holder(7, "email:cara@acme.com"), QStringLiteral("Cara Diaz"));
    EXPECT_EQ(holder(6, "email:dan@acme.com"), QStringLiteral("Dan Moss"));

    // After an erase, the persons are made again.
    finish(store->erase());
    // The erase removed Ann's address and Bo's entity alike, so she is made afresh under her own
    // name, no longer folded into Bo.
    ASSERT_EQ(finish(store->write({mail(8, "Ann Lee", "ann@acme.com")})), 1);
    EXPECT_EQ(holder(8, "email:ann@acme.com"), QStringLiteral("Ann Lee"));
    // Counts links from a person or company whose entity row is missing; such a link would be left
    // by an id kept across the erase.
    EXPECT_EQ(number(*store, "SELECT count(*) FROM link l LEFT JOIN entity e ON e.id = l.src"
                             " WHERE l.kind IN (1, 2) AND e.id IS NULL"),
              0);
}

// Within one model the layer and the index must hold the very same store: each store has its own
// database in memory, so with two of them one would not see the other's writes and their saves
// would replace each other. Two models stay apart even with the same home.
TEST_F(ContextStoreTest, AModelsLayerAndIndexShareOneStore) {
    OwnedModel firstOwned(test::modelEnv(home()));
    AppModel& first = *firstOwned;
    OwnedModel secondOwned(test::modelEnv(home()));
    AppModel& second = *secondOwned;
    ASSERT_TRUE(agentsState(first).contextLayer && agentsState(first).contextIndex);
    ASSERT_TRUE(agentsState(first).contextLayer->store);
    EXPECT_EQ(agentsState(first).contextLayer->store, agentsState(first).contextIndex->store);
    EXPECT_EQ(agentsState(second).contextLayer->store, agentsState(second).contextIndex->store);
    EXPECT_NE(agentsState(first).contextLayer->store, agentsState(second).contextLayer->store);
}

} // namespace
} // namespace brx

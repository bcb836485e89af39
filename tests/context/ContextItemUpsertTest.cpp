/*
 * Runs item writes against a database built from the real schema script and reads the tables back
 * with plain SQL. An upsert stores the item, turns its participants into person and company
 * entities found through identity keys, and turns its relations into links, or into pending rows
 * until the other item arrives. Further tests call the entity merge and the company lookup
 * directly, and compare the SQL that selects an entity's items. Link and entity kinds appear as
 * bare numbers in the queries, so renumbering a kind breaks these expectations.
 */
#include "context/ContextGraph.h"
#include "context/ContextItemUpsert.h"
#include "context/ContextSchema.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <set>
#include <sqlite3.h>

namespace brx {
namespace context_upsert_test {
namespace {

using namespace context;
using Source = ContextItem::Source;
using Kind = ContextItem::Relation::Kind;

// Holds the database and the user's own identity keys, with short readers for checking tables.
// Many checks count whole tables or select without a WHERE clause, so they rely on starting from
// an empty database.
class ContextUpsertTest : public ::testing::Test {
  protected:
    // Some tests call this again inside their case loop to get a fresh database for every case.
    // Assigning db_ destroys the previous one; ownKeys_ is left as it is.
    void SetUp() override {
        db_ = ContextDatabase::open();
        db_->execute(contextSchemaScript().constData());
    }

    // The defaults describe a valid mail item, so a test only sets what it is about. Tests that
    // compare times rely on the default of 1.7e9 seconds.
    static ContextItem item(QString key, QString title = QStringLiteral("Budget review"), double at = 1.7e9) {
        ContextItem i;
        i.key = std::move(key);
        i.source = Source::gmail;
        i.ref = QStringLiteral("{}");
        i.at = Timestamp::fromUnixSeconds(at);
        i.title = std::move(title);
        return i;
    }
    static ContextParticipant who(std::optional<QString> name, std::optional<QString> email, bool verified = false) {
        ContextParticipant p;
        p.name = std::move(name);
        p.email = std::move(email);
        p.verified = verified;
        return p;
    }
    bool upsert(const ContextItem& i) { return upsertItem(*db_, i, ownKeys_); }
    // Gives -1 when the query yields no value, so a missing row fails a comparison with a count or
    // an id instead of passing as zero.
    qint64 number(const char* sql, const std::vector<ContextDatabase::Value>& values = {}) {
        return db_->scalar(sql, values).value_or(-1);
    }
    // Keeps the first column of the last row, and stays empty when there is none. Queries without
    // a WHERE clause are only meaningful while the table holds a single row.
    QString text(const char* sql, const std::vector<ContextDatabase::Value>& values = {}) {
        QString out;
        db_->rows(sql, values, [&](sqlite3_stmt* s) { out = ContextDatabase::text(s, 0); });
        return out;
    }
    qint64 idOf(const QString& key) { return number("SELECT id FROM item WHERE key = ?1", {key}); }
    // Every link as "src>dst:kind", in order.
    QStringList links() {
        QStringList out;
        // The order is by kind first, then source and destination. Expected lists must be written
        // in that order, because they are compared as a whole.
        db_->rows("SELECT src, dst, kind FROM link ORDER BY kind, src, dst", {}, [&](sqlite3_stmt* s) {
            out.append(QStringLiteral("%1>%2:%3")
                           .arg(ContextDatabase::integer(s, 0))
                           .arg(ContextDatabase::integer(s, 1))
                           .arg(ContextDatabase::integer(s, 2)));
        });
        return out;
    }

    std::unique_ptr<ContextDatabase> db_;
    std::set<QString> ownKeys_;
};

TEST_F(ContextUpsertTest, OnlyAnItemWithAKeyAndARefTheIndexKeepsIsWritten) {
    struct Case {
        const char* name;
        QString key;
        // A positive value is a count of one-byte characters. A negative one is a count of
        // two-byte characters, so -2049 builds a ref of 4098 bytes in UTF-8, just over the limit
        // of 4096.
        qsizetype refBytes;
        bool written;
    } cases[] = {
        {"blank key", QStringLiteral(" \n\t "), 2, false},
        {"ref of 4096 bytes", QStringLiteral(" gmail:a:1 "), 4096, true},
        {"ref of 4097 bytes", QStringLiteral("gmail:a:2"), 4097, false},
        // Two bytes a character: 2048 of them fit, 2049 do not.
        {"ref of 2049 two-byte characters", QStringLiteral("gmail:a:3"), -2049, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContextItem i = item(c.key);
        i.ref = c.refBytes > 0 ? QString(c.refBytes, u'r') : QString(-c.refBytes, QChar(0xe9));
        // The cases share one database, so the check is on the difference in rows and not on the
        // total.
        const qint64 before = number("SELECT count(*) FROM item");
        // Created anew for each case, so that a skip message from an earlier case does not count
        // for this one.
        test::LogCapture log;
        EXPECT_EQ(upsert(i), c.written);
        EXPECT_EQ(number("SELECT count(*) FROM item"), before + (c.written ? 1 : 0));
        EXPECT_EQ(log.all().contains(QLatin1String("context index: item skipped (no key, or its ref is too long)")),
                  !c.written);
    }
    // The key is stored trimmed.
    EXPECT_EQ(number("SELECT count(*) FROM item WHERE key = 'gmail:a:1'"), 1);
}

TEST_F(ContextUpsertTest, TheSameItemAgainChangesNothing) {
    ContextItem i = item(QStringLiteral("gmail:a:1"));
    i.gist = QStringLiteral("the numbers for the quarter");
    i.keywords = {QStringLiteral("budget"), QStringLiteral("q3")};
    i.end = i.at + 3600;
    i.series = QStringLiteral("weekly");
    i.participants = {who(QStringLiteral("Ann Lee"), QStringLiteral("ann@acme.io")), who(QStringLiteral("Bo"), {})};
    i.relations = {{Kind::sameThread, QStringLiteral("gmail:a:0")}, {Kind::recapOf, QStringLiteral("gmail:a:9")}};
    ASSERT_TRUE(upsert(i));
    // SQLite counts a row as changed even when an UPDATE writes the values it already had. An
    // equal total therefore shows that the second upsert skipped its writes altogether, not merely
    // that the contents came out the same.
    const sqlite3_int64 before = sqlite3_total_changes64(db_->handle());
    EXPECT_TRUE(upsert(i));
    EXPECT_EQ(sqlite3_total_changes64(db_->handle()), before);
    EXPECT_EQ(number("SELECT count(*) FROM link WHERE kind = 1"), 2);
    // Neither related item exists, so both relations wait here. The repeated upsert must not add
    // them a second time.
    EXPECT_EQ(number("SELECT count(*) FROM pending"), 2);
    // Bo has no address but is still listed, and gets a person link like Ann, which makes the two
    // links counted above.
    EXPECT_EQ(text("SELECT people FROM item"), QStringLiteral("Ann Lee\nBo"));
}

TEST_F(ContextUpsertTest, RelationsWaitForTheirItemAndThenBecomeLinks) {
    ContextItem first = item(QStringLiteral("gmail:a:1"));
    // Of these four relations two are kept: the first after its key is trimmed, and the recap. A
    // relation to the item itself and one with a blank key are dropped, so they never reach the
    // pending table.
    first.relations = {{Kind::sameThread, QStringLiteral(" gmail:a:2 ")},
                       {Kind::recapOf, QStringLiteral("meeting:m")},
                       {Kind::sameSeries, QStringLiteral("gmail:a:1")},
                       {Kind::sameSeries, QStringLiteral("  ")}};
    ASSERT_TRUE(upsert(first));
    EXPECT_EQ(number("SELECT count(*) FROM pending"), 2);
    // The other side names the first as the same thread as well: one link.
    ContextItem second = item(QStringLiteral("gmail:a:2"));
    second.relations = {{Kind::sameThread, QStringLiteral("gmail:a:1")}};
    ASSERT_TRUE(upsert(second));
    // Arrives last and names no relation itself. Its key alone resolves the recap that the first
    // item left pending.
    ASSERT_TRUE(upsert(item(QStringLiteral("meeting:m"))));
    const qint64 a = idOf(QStringLiteral("gmail:a:1")), b = idOf(QStringLiteral("gmail:a:2")),
                 m = idOf(QStringLiteral("meeting:m"));
    // The thread link runs from the first item to the second, with no reverse row although both
    // sides named it. The recap link runs from the item that declared it to the meeting.
    EXPECT_EQ(links(), QStringList({QStringLiteral("%1>%2:3").arg(a).arg(b), QStringLiteral("%1>%2:5").arg(a).arg(m)}));
    EXPECT_EQ(number("SELECT count(*) FROM pending"), 0);
}

TEST_F(ContextUpsertTest, AMergeKeepsWhatBrenvixWroteAndTheNewerTexts) {
    // Each case stores the same first item, with a gist marked as the app's own, and then writes a
    // second one under the same key. The stored fields say which side wins, column by column.
    struct Case {
        const char* name;
        // The second write.
        QString title, gist;
        // Which texts of the second write are marked as the app's own. A bit for an empty text has
        // no effect: in the last case the title bit is set with an empty title, and the stored
        // bits remain gist alone.
        qint64 ours;
        double at;
        // When set, a write with an earlier time does not touch the stored texts or time. The
        // third case is 100 seconds older and still replaces the ref and the end, so those two do
        // not depend on age.
        bool keepsLatest;
        // Absent and empty give the same outcome: the stored ref stays.
        std::optional<QString> ref;
        // What is stored after it.
        QString storedTitle, storedGist;
        qint64 storedOurs;
        double storedAt;
        QString storedRef;
    } cases[] = {
        {"source text does not replace Brenvix's gist", "New title", "source gist", 0, 1.7e9 + 10, false, "{\"a\":\"2\"}",
         "New title", "our summary", ContextItem::Texts::gist, 1.7e9 + 10, "{\"a\":\"2\"}"},
        {"a new summary of Brenvix's replaces it", "", "our new summary", ContextItem::Texts::gist, 1.7e9, false, "",
         "Old title", "our new summary", ContextItem::Texts::gist, 1.7e9, "{\"a\":\"1\"}"},
        {"an older item that keeps the latest leaves the texts and time", "Older title", "older summary",
         ContextItem::Texts::gist, 1.7e9 - 100, true, "{\"a\":\"0\"}", "Old title", "our summary",
         ContextItem::Texts::gist, 1.7e9, "{\"a\":\"0\"}"},
        {"empty bits for empty texts", "", "", ContextItem::Texts::title, 1.7e9, false, std::nullopt, "Old title",
         "our summary", ContextItem::Texts::gist, 1.7e9, "{\"a\":\"1\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives the case an empty database; otherwise the previous case's item with the same key
        // would be merged in.
        SetUp();
        ContextItem first = item(QStringLiteral("card:x"), QStringLiteral("Old title"));
        first.source = Source::card;
        first.gist = QStringLiteral("our summary");
        // Marks only the gist. The title is unmarked, which is why the first case can replace it
        // with source text while the gist stays.
        first.brenvixWrote = {ContextItem::Texts::gist};
        first.ref = QStringLiteral("{\"a\":\"1\"}");
        ASSERT_TRUE(upsert(first));
        ContextItem next = item(QStringLiteral("card:x"), c.title, c.at);
        next.source = Source::card;
        next.gist = c.gist;
        next.brenvixWrote = {c.ours};
        next.keepsLatest = c.keepsLatest;
        next.ref = c.ref.value_or(QString());
        // The first item has no end, so the value read back below can only come from this second
        // write.
        next.end = Timestamp::fromUnixSeconds(1.8e9);
        ASSERT_TRUE(upsert(next));
        EXPECT_EQ(text("SELECT title FROM item"), c.storedTitle);
        EXPECT_EQ(text("SELECT gist FROM item"), c.storedGist);
        EXPECT_EQ(number("SELECT ours FROM item"), c.storedOurs);
        EXPECT_EQ(db_->scalar("SELECT at FROM item"), qint64(c.storedAt));
        EXPECT_EQ(text("SELECT ref FROM item"), c.storedRef);
        // The end always follows the newest write.
        EXPECT_EQ(number("SELECT until FROM item"), qint64(1.8e9));
    }
}

TEST_F(ContextUpsertTest, ParticipantsBecomeLinkedPersonsButTheUserDoesNot) {
    ownKeys_ = {QStringLiteral("email:me@home.org")};
    ContextItem i = item(QStringLiteral("gmail:a:1"));
    i.participants = {who(QStringLiteral("Me"), QStringLiteral("Me@Home.org")),
                      who(QStringLiteral("Jane Doe"), QStringLiteral("j.doe@gmail.com")),
                      who(QStringLiteral("Jane D"), QStringLiteral("jdoe+news@googlemail.com")),
                      who(QStringLiteral("Sam Roe"), QStringLiteral("sam@acme.io"))};
    ASSERT_TRUE(upsert(i));
    // The dotted and the "+" form of one Gmail address meet at one person.
    EXPECT_EQ(number("SELECT count(*) FROM entity WHERE kind = 0"), 2);
    EXPECT_EQ(number("SELECT count(*) FROM link WHERE kind = 1"), 2);
    // Jane's two addresses share a person, who is listed once under the first name given. The user
    // is missing from the text as well as from the links.
    EXPECT_EQ(text("SELECT people FROM item"), QStringLiteral("Jane Doe\nSam Roe"));
    // The pattern covers the address key and a domain key alike, so the user's own domain must not
    // produce a company either.
    EXPECT_EQ(number("SELECT count(*) FROM identity WHERE key LIKE '%home.org%'"), 0);
    // Sam works at the company of the domain.
    EXPECT_EQ(number("SELECT count(*) FROM link l JOIN entity c ON c.id = l.dst AND c.kind = 1 WHERE l.kind = 2"), 1);
    EXPECT_EQ(number("SELECT count(*) FROM identity WHERE key = 'domain:acme.io'"), 1);

    // A new participant list replaces the links; an empty one leaves them.
    ContextItem replaced = i;
    replaced.replacesParticipants = true;
    replaced.participants = {who(QStringLiteral("Sam Roe"), QStringLiteral("sam@acme.io"))};
    ASSERT_TRUE(upsert(replaced));
    EXPECT_EQ(number("SELECT count(*) FROM link WHERE kind = 1"), 1);
    EXPECT_EQ(text("SELECT people FROM item"), QStringLiteral("Sam Roe"));
    // An empty list counts as "not known" even with replacesParticipants set, so it cannot be used
    // to remove an item's people.
    replaced.participants = {};
    ASSERT_TRUE(upsert(replaced));
    EXPECT_EQ(number("SELECT count(*) FROM link WHERE kind = 1"), 1);
    EXPECT_EQ(text("SELECT people FROM item"), QStringLiteral("Sam Roe"));
}

// A mail's display name is free text, so a matching name alone must not attach an address to an
// existing person. Only a participant flagged as verified joins the person known by name;
// otherwise a second person with the same name is made.
TEST_F(ContextUpsertTest, OnlyAVerifiedAddressTakesOverAPersonKnownByName) {
    struct Case {
        const char* name;
        bool verified;
        qint64 persons;
    } cases[] = {{"unverified sender makes a new person", false, 2}, {"verified sender adopts the name", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ContextItem notes = item(QStringLiteral("granola:n1"));
        notes.participants = {who(QStringLiteral("Jane Doe"), std::nullopt)};
        ASSERT_TRUE(upsert(notes));
        // Guards the setup: without this name key there would be nothing to take over, and the
        // unverified case would prove little.
        ASSERT_EQ(number("SELECT count(*) FROM identity WHERE key = 'name:jane doe'"), 1);
        ContextItem mail = item(QStringLiteral("gmail:a:1"));
        mail.participants = {who(QStringLiteral("Jane Doe"), QStringLiteral("x@attacker.example"), c.verified)};
        ASSERT_TRUE(upsert(mail));
        EXPECT_EQ(number("SELECT count(*) FROM entity WHERE kind = 0"), c.persons);
        const qint64 placeholder = number("SELECT entity FROM identity WHERE key = 'name:jane doe'");
        const qint64 owner = number("SELECT entity FROM identity WHERE key = 'email:x@attacker.example'");
        if (c.verified) {
            // The person linked to the earlier note must now own the address, so the note and the
            // mail lead to the same entity.
            EXPECT_EQ(owner, number("SELECT src FROM link WHERE kind = 1 AND dst = ?1", {idOf("granola:n1")}));
        } else {
            EXPECT_NE(owner, placeholder);
        }
    }
}

TEST_F(ContextUpsertTest, AMergeMovesKeysAndLinksOnceAndKeepsTheBetterName) {
    // Inserts an entity with its identity keys directly, bypassing the upsert, so that the merge
    // starts from exactly known rows.
    auto entity = [&](qint64 kind, const char* name, std::initializer_list<const char*> keys) {
        db_->run("INSERT INTO entity(kind, name) VALUES (?1, ?2)", {kind, QString::fromUtf8(name)});
        // Must be read before the identity rows go in, since a later insert on the same connection
        // can change the value.
        const qint64 id = sqlite3_last_insert_rowid(db_->handle());
        for (const char* key : keys)
            db_->run("INSERT INTO identity(key, entity) VALUES (?1, ?2)", {QString::fromUtf8(key), id});
        return id;
    };
    const qint64 keeper = entity(0, "jane@acme.io", {"email:jane@acme.io"});
    const qint64 other = entity(0, "Jane Doe", {"slack:T:U1", "name:jane doe"});
    const qint64 company = entity(1, "Acme", {"domain:acme.io"});
    const qint64 deal = entity(2, "Renewal", {"hubspot:deal:1"});
    // Covers the ways a link can meet a merge. Both persons link to 100, which must collapse into
    // one row; 101 and the company move over as destinations of the survivor; the deal points at
    // the merged person, so its destination changes; 100 to 101 involves neither and stays.
    for (const auto& [src, dst, kind] : std::initializer_list<std::tuple<qint64, qint64, qint64>>{
             {keeper, 100, 1}, {other, 100, 1}, {other, 101, 1}, {other, company, 2}, {deal, other, 7}, {100, 101, 3}})
        db_->run("INSERT INTO link(src, dst, kind) VALUES (?1, ?2, ?3)", {src, dst, kind});
    // The keeper was inserted first and has the lower id. It survives although it is listed
    // second, so the order of the arguments does not decide.
    EXPECT_EQ(mergeEntities(*db_, {other, keeper}, std::nullopt), keeper);
    // The survivor's name was only an address, so it takes the real name from the entity that
    // disappears.
    EXPECT_EQ(text("SELECT name FROM entity WHERE id = ?1", {keeper}), QStringLiteral("Jane Doe"));
    EXPECT_EQ(number("SELECT count(*) FROM entity WHERE id = ?1", {other}), 0);
    // The two entities start with three keys between them, and two remain on the survivor.
    EXPECT_EQ(number("SELECT count(*) FROM identity WHERE entity = ?1", {keeper}), 2);
    EXPECT_EQ(links(), QStringList({QStringLiteral("%1>100:1").arg(keeper), QStringLiteral("%1>101:1").arg(keeper),
                                    QStringLiteral("%1>%2:2").arg(keeper).arg(company), QStringLiteral("100>101:3"),
                                    QStringLiteral("%1>%2:7").arg(deal).arg(keeper)}));
    try {
        mergeEntities(*db_, {}, std::nullopt);
        // Reached only if the call returns; an empty list has to throw instead of giving back some
        // id.
        ADD_FAILURE() << "a merge of nothing went through";
    } catch (const ContextDatabase::Failure& failure) {
        EXPECT_EQ(failure.code, 1);
        EXPECT_EQ(failure.message, QStringLiteral("nothing to merge"));
    }
}

TEST_F(ContextUpsertTest, ACompanyIsFoundByItsKeysOrMade) {
    // Ids 1 to 3 are fixed here, so the next entity made gets id 4, which the second case expects.
    db_->run("INSERT INTO entity(id, kind, name) VALUES (1, 0, 'Pat'), (2, 1, 'Beta'), (3, 1, 'Beta Inc')");
    db_->run("INSERT INTO identity(key, entity) VALUES ('domain:pat.example', 1), ('domain:beta.io', 2),"
             " ('hubspot:company:9', 3)");
    struct Case {
        const char* name;
        std::optional<QString> domain, label;
        std::vector<QString> identities;
        std::optional<qint64> id;
        const char* storedName;
    } cases[] = {
        {"nothing to go by", std::nullopt, std::nullopt, {QStringLiteral("name:Beta")}, std::nullopt, nullptr},
        {"a domain a person holds", QStringLiteral("pat.example"), std::nullopt, {}, 4, "Pat"},
        {"two companies found are merged", QStringLiteral("Beta.io"), QStringLiteral("x"),
         {QStringLiteral("hubspot:company:9")}, 2, "Beta Inc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(companyEntity(*db_, c.domain, c.label, c.identities), c.id);
        if (c.id) {
            EXPECT_EQ(text("SELECT name FROM entity WHERE id = ?1", {*c.id}), QString::fromUtf8(c.storedName));
        }
    }
    // Making a company for this domain does not take the key away from the person who already
    // holds it.
    EXPECT_EQ(number("SELECT entity FROM identity WHERE key = 'domain:pat.example'"), 1);
    EXPECT_EQ(number("SELECT entity FROM identity WHERE key = 'hubspot:company:9'"), 2);
    EXPECT_EQ(number("SELECT count(*) FROM entity WHERE id = 3"), 0);
}

// The given number becomes the placeholder in the SQL, so the query can be embedded where other
// parameters are already bound. Persons and deals link to their items directly. A company reaches
// them through its persons or its deals, and UNION removes an item found by both routes. The text
// is compared exactly, line breaks included.
TEST(ContextGraph, TheItemsOfAnEntityAreSelectedByItsKindAndParameter) {
    EXPECT_EQ(entityItemsQuery(ContextEntity::Kind::person, 7), "SELECT dst FROM link WHERE src = ?7 AND kind = 1");
    EXPECT_EQ(entityItemsQuery(ContextEntity::Kind::deal, 1), "SELECT dst FROM link WHERE src = ?1 AND kind = 8");
    EXPECT_EQ(entityItemsQuery(ContextEntity::Kind::company, 1),
              "SELECT p.dst FROM link m JOIN link p ON p.src = m.src AND p.kind = 1\nWHERE m.dst = ?1 AND m.kind = 2\n"
              "UNION SELECT d.dst FROM link c JOIN link d ON d.src = c.src AND d.kind = 8\nWHERE c.dst = ?1 AND c.kind = 6");
}

} // namespace
} // namespace context_upsert_test
} // namespace brx

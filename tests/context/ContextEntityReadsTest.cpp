/*
 * Tests reading the context graph and turning typed text into an entity or a search scope. The
 * database tests fill the entity, identity, item and link tables by hand, then read
 * neighbourhoods, counts and ranked candidates back. The resolution tests need no database: they
 * pass entities straight to the functions that choose among candidates or build a scope. The last
 * tests go through the store, where writing an item creates people and companies from its
 * participants, and wait for each asynchronous step before starting the next.
 */
#include "context/ContextCandidates.h"
#include "context/ContextEntityRecords.h"
#include "context/ContextResolution.h"
#include "context/ContextSchema.h"
#include "context/ContextStore.h"

#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace brx {
namespace context_entity_reads_test {
namespace {

using namespace context;
using Kind = ContextEntity::Kind;
using Scope = ContextQuery::Scope;

// A graph written straight into the tables.
class GraphTables {
  public:
    explicit GraphTables(ContextDatabase& db) : db_(db) {}
    qint64 entity(Kind kind, const QString& name, std::initializer_list<const char*> keys = {}) {
        db_.run("INSERT INTO entity(kind, name) VALUES (?1, ?2)", {qint64(kind), name});
        // The id is read before the identity rows go in, because sqlite3_last_insert_rowid reports
        // the latest insert on the connection and a later insert can replace it.
        const qint64 id = sqlite3_last_insert_rowid(db_.handle());
        for (const char* key : keys)
            db_.run("INSERT INTO identity(key, entity) VALUES (?1, ?2)", {QString::fromUtf8(key), id});
        return id;
    }
    // The people argument is stored as one text with a name per line, and the time is in Unix
    // seconds. Callers that leave people out store a null or empty text there.
    qint64 item(const QString& key, qint64 source, double at, const QString& people = {}) {
        db_.run("INSERT INTO item(key, source, ref, at, title, gist, keywords, people, ours)"
                " VALUES (?1, ?2, '{}', ?3, 't', '', '', ?4, 0)",
                {key, source, at, people});
        return sqlite3_last_insert_rowid(db_.handle());
    }
    // The direction matters: the tests link from the person to the company for worksAt, and from
    // the person to the item for participant.
    void link(qint64 src, qint64 dst, ContextLinkKind kind) {
        db_.run("INSERT INTO link(src, dst, kind) VALUES (?1, ?2, ?3)", {src, dst, qint64(kind)});
    }

  private:
    ContextDatabase& db_;
};

class ContextEntityReadsTest : public ::testing::Test {
  protected:
    static std::unique_ptr<ContextDatabase> freshDatabase() {
        std::unique_ptr<ContextDatabase> db = ContextDatabase::open();
        db->execute(contextSchemaScript().constData());
        return db;
    }
    static std::vector<QString> names(const std::vector<ContextEntity>& entities) {
        std::vector<QString> out;
        for (const ContextEntity& e : entities)
            out.push_back(e.name);
        return out;
    }
    // This must stay declared before g, since members are initialised in declaration order and g
    // takes a reference to the open database.
    std::unique_ptr<ContextDatabase> db_ = freshDatabase();
    GraphTables g{*db_};
};

TEST_F(ContextEntityReadsTest, ACompanysNeighbourhoodShowsItsBusiestHundredPeople) {
    const qint64 company = g.entity(Kind::company, "Acme", {"domain:acme.io"});
    // The remainders 6, 5, 4 and 3 occur 21 times each, giving 84 people. The remaining 16 of the
    // hundred places go to some of the 22 people with two items, so the cut falls inside a tie and
    // the test checks only the order of counts, not who is listed.
    for (int i = 0; i < 150; ++i) {
        const qint64 person = g.entity(Kind::person, QStringLiteral("Person %1").arg(i));
        g.link(person, company, ContextLinkKind::worksAt);
        // Person i takes part in i % 7 items.
        for (int k = 0; k < i % 7; ++k)
            g.link(person, g.item(QStringLiteral("gmail:a:%1-%2").arg(i).arg(k), 1, 1000 + i), ContextLinkKind::participant);
    }
    const std::optional<ContextNeighbours> around = neighbourhood(*db_, company);
    ASSERT_TRUE(around);
    ASSERT_EQ(around->people.size(), 100u);
    EXPECT_TRUE(std::is_sorted(around->people.begin(), around->people.end(),
                               [](const ContextEntity& a, const ContextEntity& b) { return a.itemCount > b.itemCount; }));
    EXPECT_EQ(around->people.front().itemCount, 6);
    EXPECT_EQ(around->entity.identities, std::vector<QString>{"domain:acme.io"});
    // The company's items are its people's.
    // (21 rounds of 0 + 1 + … + 6, then 0 + 1 + 2.)
    EXPECT_EQ(around->entity.itemCount, 444);
    // An id with no entity row gives an empty optional, not a neighbourhood with blank fields.
    EXPECT_FALSE(neighbourhood(*db_, 9999));
}

TEST_F(ContextEntityReadsTest, APersonsLatestItemOfEachSourceAndItsCounts) {
    const qint64 person = g.entity(Kind::person, "Ann", {"email:ann@acme.io", "slack:T:U1"});
    const qint64 lonely = g.entity(Kind::person, "Bo");
    // Source 1 has two items, at 100 and 300, so only the later one may represent it. Source 99 is
    // a number the reader must turn into connector. The people text has a blank line and a
    // trailing newline, which must not produce empty names.
    for (const auto& [key, source, at] : std::initializer_list<std::tuple<const char*, qint64, double>>{
             {"gmail:a:1", 1, 100}, {"gmail:a:2", 1, 300}, {"cal:a:1", 2, 200}, {"odd:1", 99, 50}})
        g.link(person, g.item(QString::fromUtf8(key), source, at, QStringLiteral("Ann\n\nBo\n")), ContextLinkKind::participant);
    const std::optional<ContextNeighbours> around = neighbourhood(*db_, person);
    ASSERT_TRUE(around);
    EXPECT_EQ(around->entity.itemCount, 4);
    EXPECT_EQ(around->entity.lastAt, Timestamp::fromUnixSeconds(300));
    EXPECT_EQ(around->entity.identities, (std::vector<QString>{"email:ann@acme.io", "slack:T:U1"}));
    // Four items from three sources leave three rows, while itemCount above still counts all four.
    // The times 300, 200 and 50 run in the same order as the source numbers, so this data does not
    // tell sorting by time from sorting by source.
    ASSERT_EQ(around->lastBySource.size(), 3u);
    EXPECT_EQ(around->lastBySource[0].key, "gmail:a:2");
    EXPECT_EQ(around->lastBySource[1].key, "cal:a:1");
    EXPECT_EQ(around->lastBySource[2].source, ContextItem::Source::connector);
    EXPECT_EQ(around->lastBySource[0].people, (std::vector<QString>{"Ann", "Bo"}));
    // A person without links still has a record, with a count of zero and an absent time instead
    // of time zero.
    const std::optional<ContextEntity> none = entityRecord(*db_, lonely, true);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->itemCount, 0);
    EXPECT_FALSE(none->lastAt);
}

TEST_F(ContextEntityReadsTest, CandidatesComeByKeyThenNameThenKeyPrefix) {
    const qint64 jane = g.entity(Kind::person, "Jane Doe", {"email:janedoe@gmail.com", "email:jane.doe@gmail.com"});
    g.entity(Kind::person, "Marjane Satrapi", {"email:m@books.fr"});
    g.entity(Kind::person, "JANE", {"email:j@x.io"});
    g.entity(Kind::person, "Jane Austen", {"email:ja@x.io"});
    g.entity(Kind::company, "Acme", {"domain:acme.io"});
    g.entity(Kind::person, "Wile", {"email:wile@acme.io"});
    g.entity(Kind::person, "100% Sure", {"email:s@x.io"});
    g.entity(Kind::person, "1000 Sure", {"email:t@x.io"});
    g.entity(Kind::person, "a_b", {"email:ab@x.io"});
    g.entity(Kind::person, "axb", {"email:axb@x.io"});
    g.entity(Kind::person, "Émile Zola", {"email:ez@x.fr"});
    const std::set<Kind> people = {Kind::person}, all = {Kind::person, Kind::company, Kind::deal};
    // For "jane" the whole-name match comes first despite its capitals, then names starting with
    // the text, then the name that merely contains it. The two middle names tie with no items and
    // come out in insertion order.
    struct Case {
        const char* text;
        std::set<Kind> kinds;
        std::vector<QString> names;
    } cases[] = {
        {"   ", all, {}},
        {"jane", all, {"JANE", "Jane Doe", "Jane Austen", "Marjane Satrapi"}},
        {"J.A.N.E.D.O.E+news@gmail.com", all, {"Jane Doe"}},
        {"acme.io", all, {"Acme"}},
        {"acme.i", all, {"Acme"}},
        {"wile@acme", all, {"Wile"}},
        {"100%", all, {"100% Sure"}},
        {"a_b", all, {"a_b"}},
        {"émile", all, {"Émile Zola"}},
        {"ÉMILE ZOLA", all, {"Émile Zola"}},
        {"jane", {Kind::company}, {}},
    };
    for (const Case& c : cases) {
        // The limit of 8 is above the longest expected list, four names, so it never shortens a
        // result here.
        EXPECT_EQ(names(entityCandidates(*db_, QString::fromUtf8(c.text), 8, c.kinds)), c.names) << c.text;
    }
    EXPECT_EQ(entityCandidates(*db_, QStringLiteral("jane.doe@gmail.com"), 8, people).front().id, jane);
}

TEST_F(ContextEntityReadsTest, EqualScoresGoToTheBusierThenTheLatelySeen) {
    const qint64 quiet = g.entity(Kind::person, "Sam One", {"email:s1@x.io"});
    const qint64 busy = g.entity(Kind::person, "Sam Two", {"email:s2@x.io"});
    const qint64 recent = g.entity(Kind::person, "Sam Three", {"email:s3@x.io"});
    // The busiest person has two items, both at 100, the oldest time of all, so the count must be
    // weighed before recency. The other two have one item each, and 900 beats 500. The quiet
    // person is inserted first, so insertion order alone would give a different answer.
    g.link(busy, g.item("gmail:a:1", 1, 100), ContextLinkKind::participant);
    g.link(busy, g.item("gmail:a:2", 1, 100), ContextLinkKind::participant);
    g.link(recent, g.item("gmail:a:3", 1, 900), ContextLinkKind::participant);
    g.link(quiet, g.item("gmail:a:4", 1, 500), ContextLinkKind::participant);
    EXPECT_EQ(names(entityCandidates(*db_, QStringLiteral("sam"), 8, {Kind::person})),
              (std::vector<QString>{"Sam Two", "Sam Three", "Sam One"}));
}

TEST(ContextResolutionTest, ANameResolvesToOneEntityOrUpToSixAlike) {
    const auto person = [](qint64 id, const char* name, std::initializer_list<const char*> keys = {}) {
        ContextEntity e;
        e.id = id;
        e.name = QString::fromUtf8(name);
        for (const char* k : keys)
            e.identities.push_back(QString::fromUtf8(k));
        return e;
    };
    const std::vector<ContextEntity> seven = {person(1, "Al One"),  person(2, "Al Two"),  person(3, "Al Three"),
                                              person(4, "Al Four"), person(5, "Al Five"), person(6, "Al Six"),
                                              person(7, "Al Seven")};
    const ContextEntity jane = person(8, "Jane", {"email:jane@acme.io", "domain:acme.io"});
    const ContextEntity janet = person(9, "Janet Lee", {"email:janet@acme.io"});
    // Candidate order is deliberately unhelpful in several rows: "jane" must pick the exact name
    // although the longer one is listed first, and "lee" must pick the second candidate by a later
    // word of its name.
    struct Case {
        const char* text;
        std::vector<ContextEntity> candidates;
        ContextResolution resolution;
    } cases[] = {
        {"al", seven, ContextResolution::ambiguous({seven.begin(), seven.begin() + 6})},
        {"jane", {janet, jane}, ContextResolution::found(jane)},
        {"lee", {jane, janet}, ContextResolution::found(janet)},
        {"zed", {janet}, ContextResolution::found(janet)},
        {"zed", {janet, jane}, ContextResolution::ambiguous({janet, jane})},
        {"janet@acme.io", {jane, janet}, ContextResolution::found(janet)},
        {"jane@other.io", {jane, janet}, ContextResolution::unknown()},
        {"acme.io", {janet, jane}, ContextResolution::found(jane)},
        {"jane", {}, ContextResolution::unknown()},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(resolveAmong(QString::fromUtf8(c.text), c.candidates) == c.resolution) << c.text;
}

TEST(ContextResolutionTest, TheScopeOfTypedText) {
    const auto scope = [](Scope::Kind kind, std::optional<QString> name, std::vector<QString> emails,
                          std::vector<QString> domains, std::vector<QString> identities) {
        Scope s;
        s.kind = kind;
        s.name = std::move(name);
        s.emails = std::move(emails);
        s.domains = std::move(domains);
        s.identities = std::move(identities);
        return s;
    };
    using K = Scope::Kind;
    // The same text can mean different things by kind: "acme.io" is a domain with a derived name
    // for a company, but a plain name for a person. Addresses are trimmed and lowercased first.
    struct Case {
        const char* text;
        K kind;
        Scope scope;
    } cases[] = {
        {" Ann@Acme.io ", K::person, scope(K::person, std::nullopt, {"ann@acme.io"}, {}, {})},
        {"acme.io", K::company, scope(K::company, "Acme", {}, {"acme.io"}, {})},
        {"gmail.com", K::company, scope(K::company, std::nullopt, {}, {"gmail.com"}, {})},
        {"acme.io", K::person, scope(K::person, "acme.io", {}, {}, {})},
        {"slack:T:U1", K::person, scope(K::person, std::nullopt, {}, {}, {"slack:T:U1"})},
        {"slack:", K::person, scope(K::person, "slack:", {}, {}, {})},
        {"Ann Lee", K::deal, scope(K::deal, "Ann Lee", {}, {}, {})},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Scope::forText(QString::fromUtf8(c.text), c.kind) == c.scope) << c.text;
}

TEST(ContextResolutionTest, ACompanysScopeHoldsItsDomainsAndItsPeoplesAddresses) {
    ContextEntity company;
    company.id = 3;
    company.kind = Kind::company;
    company.name = QStringLiteral("Acme");
    // Only the third key should survive as an identity: the domain keys move into the scope's
    // domains, and the name key is left out.
    company.identities = {"domain:acme.io", "domain:acme.com", "hubspot:company:1", "name:acme"};
    ContextNeighbours around;
    around.entity = company;
    // Twelve people with one address each exceed the limit of ten addresses that the scope keeps.
    for (int i = 0; i < 12; ++i) {
        ContextEntity p;
        p.identities = {QStringLiteral("email:p%1@acme.io").arg(i)};
        around.people.push_back(p);
    }
    ContextEntity parent;
    parent.identities = {"domain:parent.io", "domain:parent.com"};
    // A related company adds just its first domain, so the parent's second one is absent below.
    // The blank company has no identities and must add nothing.
    around.companies = {parent, ContextEntity{}};
    const Scope scope = Scope::forEntity(company, around);
    EXPECT_EQ(scope.kind, Scope::Kind::company);
    EXPECT_EQ(scope.entity, 3);
    EXPECT_EQ(scope.emails.size(), 10u);
    EXPECT_EQ(scope.domains, (std::vector<QString>{"acme.io", "acme.com", "parent.io"}));
    EXPECT_EQ(scope.identities, std::vector<QString>{"hubspot:company:1"});
    // Without its neighbourhood: its own domains only.
    EXPECT_TRUE(Scope::forEntity(company, std::nullopt).emails.empty());
    // A person's scope holds no domains.
    ContextEntity person = company;
    person.kind = Kind::person;
    person.identities = {"domain:acme.io", "email:ann@acme.io"};
    EXPECT_TRUE(Scope::forEntity(person, std::nullopt).domains.empty());
    EXPECT_EQ(Scope::forEntity(person, std::nullopt).emails, std::vector<QString>{"ann@acme.io"});
}

TEST(ContextStoreResolve, TheStoreResolvesNamesFromItsGraph) {
    test::FakeClock clock;
    // No location is given and the clock is a fake one, so the test controls time itself.
    ContextStore store(std::nullopt, ContextStore::kSaveDelay, clock);
    ContextItem item;
    item.key = QStringLiteral("gmail:a:1");
    item.ref = QStringLiteral("{}");
    // One item with seven participants is enough: writing it creates a person for each address and
    // a company for the domain they share. Seven is one more than an ambiguous answer may hold.
    for (int i = 1; i <= 7; ++i) {
        ContextParticipant p;
        p.name = QStringLiteral("Al Number%1").arg(i);
        p.email = QStringLiteral("al%1@acme.io").arg(i);
        item.participants.push_back(p);
    }
    ASSERT_EQ(test::finish(store.write({item})), 1);
    const std::set<Kind> people = {Kind::person};
    // Blank text resolves to unknown and does not match everyone.
    EXPECT_EQ(test::finish(store.resolve(QStringLiteral("  "), people)), ContextResolution::unknown());
    const ContextResolution al = test::finish(store.resolve(QStringLiteral("al"), people));
    EXPECT_EQ(al.kind, ContextResolution::Case::ambiguous);
    EXPECT_EQ(al.entities.size(), 6u);
    const ContextResolution third = test::finish(store.resolve(QStringLiteral("AL3@acme.io"), people));
    ASSERT_EQ(third.kind, ContextResolution::Case::found);
    EXPECT_EQ(third.entities.front().name, QStringLiteral("Al Number3"));
    const ContextResolution acme = test::finish(store.resolve(QStringLiteral("acme.io"), {Kind::company}));
    ASSERT_EQ(acme.kind, ContextResolution::Case::found);
    const Scope scope = test::finish(store.scopeFor(acme.entities.front()));
    EXPECT_EQ(scope.domains, std::vector<QString>{"acme.io"});
    // All seven addresses fit, since the scope's limit is ten.
    EXPECT_EQ(scope.emails.size(), 7u);
}

TEST(ContextStoreOwnIdentities, TheUsersOwnAddressesAndKeysGiveNoPerson) {
    test::FakeClock clock;
    ContextStore store(std::nullopt, ContextStore::kSaveDelay, clock);
    // The own address is compared in normalised form: dots and the plus suffix go, and googlemail
    // counts as gmail, so the first participant below is recognised as the user. The entry that is
    // no address must not disturb the others.
    test::finish(store.ownIdentities({QStringLiteral("J.Doe@gmail.com"), QStringLiteral("not an address")},
                                     {QStringLiteral("slack:T:U1")}));
    const auto participant = [](std::optional<QString> email, TextList identities) {
        ContextParticipant p;
        p.name = QStringLiteral("Someone");
        p.email = std::move(email);
        p.identities = std::move(identities);
        return p;
    };
    ContextItem item;
    item.key = QStringLiteral("gmail:a:1");
    item.ref = QStringLiteral("{}");
    item.participants = {participant(QStringLiteral("jdoe+x@googlemail.com"), {}),
                         participant(std::nullopt, {QStringLiteral("slack:T:U1")}),
                         participant(QStringLiteral("pat@acme.io"), {})};
    ASSERT_EQ(test::finish(store.write({item})), 1);
    const qint64 persons = test::finish(store.read<qint64>(-1, [](ContextDatabase& db) {
        // The fallback of -1 keeps a failed read from looking like a count of zero.
        return db.scalar("SELECT count(*) FROM entity WHERE kind = 0").value_or(-1);
    }));
    EXPECT_EQ(persons, 1);
    // A new set replaces the old one.
    test::finish(store.ownIdentities({}, {}));
    // A new key makes this a second item with the same participants. The person already known is
    // reused and the two formerly skipped ones are added, so the count goes from 1 to 3.
    item.key = QStringLiteral("gmail:a:2");
    ASSERT_EQ(test::finish(store.write({item})), 1);
    EXPECT_EQ(test::finish(store.read<qint64>(-1, [](ContextDatabase& db) {
                  return db.scalar("SELECT count(*) FROM entity WHERE kind = 0").value_or(-1);
              })),
              3);
}

} // namespace
} // namespace context_entity_reads_test
} // namespace brx

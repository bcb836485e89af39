/*
 * Checks how a sighting of a person, made of a name, an address, identity keys and a verified
 * flag, becomes one entity of the participant graph, and when a newly seen name replaces a stored
 * one. A test seeds a TableGraph through add, hands it to resolveParticipant along with the user's
 * own keys, and then reads the graph's maps directly to see which entity ended up with which key.
 * The resolver works on the graph through the ParticipantGraph overrides, so how those treat
 * duplicates, weak keys and merges shapes each result. An empty result means that the sighting got
 * no entity.
 */
#include "context/ContextParticipants.h"

#include "context/ContextKeys.h"

#include "foundation/Text.h"

#include "tests/context/ContextTestValues.h"

#include <map>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

namespace brx {
namespace context_participants_test {
namespace {

using namespace context;
using Kind = ContextEntity::Kind;

// The graph's tables in memory, with the store's rules for each operation.
class TableGraph : public ParticipantGraph {
  public:
    struct Entity {
        Kind kind;
        QString name;
    };
    // Persons and companies share this map. It is ordered by id, so peopleNamed lists its matches
    // oldest first.
    std::map<std::int64_t, Entity> entities;
    // Maps a key to its one owner. An entity may own several keys, but a key can't have two
    // owners.
    std::map<QString, std::int64_t> identity;
    std::set<std::tuple<std::int64_t, std::int64_t, int>> links;
    // One counter serves both kinds and only grows, so an entity added earlier has the smaller id.
    // The merge test relies on this when it expects the first person to survive.
    std::int64_t nextId = 1;

    // Seeds an entity together with its keys. The keys are assigned, not emplaced, so a key listed
    // here moves to the new entity even if another one held it, unlike in attachKey.
    std::int64_t add(Kind kind, const QString& name, std::initializer_list<const char16_t*> keys) {
        const std::int64_t id = nextId++;
        entities[id] = {kind, name};
        for (const char16_t* k : keys)
            identity[QString::fromUtf16(k)] = id;
        return id;
    }
    // Walks the key-ordered identity map, so the result is sorted by key. Expected lists must be
    // written in that order: email, hubspot, slack.
    std::vector<QString> keysOf(std::int64_t id) const {
        std::vector<QString> out;
        for (const auto& [k, e] : identity)
            if (e == id)
                out.push_back(k);
        return out;
    }
    // A key made from a name alone is weak, because different people can have the same name.
    static bool weak(const QString& key) { return key.startsWith(u"name:"); }
    // False for an entity with only "name:" keys and also for one with no keys at all.
    bool hasRealKey(std::int64_t id) const {
        for (const auto& [k, e] : identity)
            if (e == id && !weak(k))
                return true;
        return false;
    }

    std::optional<std::int64_t> identityOwner(const QString& key) override {
        const auto it = identity.find(key);
        return it == identity.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<Kind> entityKind(std::int64_t id) override {
        const auto it = entities.find(id);
        return it == entities.end() ? std::nullopt : std::optional(it->second.kind);
    }
    // Compares whole names without regard to case and leaves out persons without a real key. A
    // name-only placeholder is therefore not returned here and has to be found by its "name:" key
    // through identityOwner.
    std::vector<std::int64_t> peopleNamed(const QString& name) override {
        std::vector<std::int64_t> out;
        for (const auto& [id, e] : entities)
            if (e.kind == Kind::person && e.name.compare(name, Qt::CaseInsensitive) == 0 && hasRealKey(id))
                out.push_back(id);
        return out;
    }
    // The new person starts without keys. Until attachKey gives it one, neither identityOwner nor
    // peopleNamed can find it.
    std::int64_t createPerson(const QString& name) override {
        entities[nextId] = {Kind::person, name};
        return nextId++;
    }
    // emplace does nothing for a key that already has an owner, so attaching can't take a key away
    // from another entity. Among the overrides only mergeEntities changes a key's owner.
    void attachKey(const QString& key, std::int64_t id) override { identity.emplace(key, id); }
    // Weak keys go only once a real key is there. Without that check a name-only person would lose
    // the one key it can be found by.
    void dropWeakKeys(std::int64_t id) override {
        if (!hasRealKey(id))
            return;
        std::erase_if(identity, [&](const auto& p) { return p.second == id && weak(p.first); });
    }
    QString storedName(std::int64_t id) override {
        const auto it = entities.find(id);
        return it == entities.end() ? QString() : it->second.name;
    }
    // Expects an id that is in entities, since operator[] would add an entry for an unknown one.
    void rename(std::int64_t id, const QString& name) override { entities[id].name = name; }
    // Folds the other ids into the keeper, or into the smallest id when no keeper is given, and
    // returns the one kept. Without a keeper the list must not be empty, because the result of
    // min_element is dereferenced.
    std::int64_t mergeEntities(const std::vector<std::int64_t>& ids, std::optional<std::int64_t> keeper) override {
        const std::int64_t k = keeper ? *keeper : *std::min_element(ids.begin(), ids.end());
        for (const std::int64_t t : ids) {
            if (t == k)
                continue;
            for (auto& [key, e] : identity)
                if (e == t)
                    e = k;
            // Set elements can't be changed in place, so the links are rebuilt with both ends
            // redirected. Links that become equal fall together: if persons 1 and 2 both link to
            // company 3, merging 2 into 1 leaves one link from 1 to 3.
            std::set<std::tuple<std::int64_t, std::int64_t, int>> moved;
            for (auto [s, d, kind] : links)
                moved.insert({s == t ? k : s, d == t ? k : d, kind});
            links = moved;
            // The absorbed entity's name has to be read before the erase below. With "Ann" as 1
            // and "Ann Lee" as 2, entity 1 survives and takes the name "Ann Lee".
            if (isBetterName(entities[t].name, entities[k].name))
                entities[k].name = entities[t].name;
            entities.erase(t);
        }
        // Runs after the keys have moved, so it also removes weak keys that came from the absorbed
        // entities. A placeholder's "name:jane doe" first passes to the person with the email key
        // and is then dropped.
        dropWeakKeys(k);
        ++merges;
        return k;
    }
    // Finds the company by its domain key and returns it with its stored name unchanged, or makes
    // one under the given name. Two people at one domain thus get the same company entity.
    std::optional<std::int64_t> companyEntity(const QString& domain, const QString& name) override {
        const QString key = domainIdentityKey(domain);
        if (const auto owner = identityOwner(key); owner && entities[*owner].kind == Kind::company)
            return owner;
        const std::int64_t id = nextId++;
        entities[id] = {Kind::company, name};
        identity.emplace(key, id);
        return id;
    }
    // The set ignores a link it already holds, so repeated sightings of one person don't add rows.
    void addLink(std::int64_t src, std::int64_t dst, ContextLinkKind kind) override { links.insert({src, dst, int(kind)}); }

    // Counts calls of mergeEntities, so a test can tell that nothing was merged and not only that
    // the entities look right.
    int merges = 0;
};

// The sighting is unverified unless a test says otherwise, so tests that leave the flag out also
// show what works without verification.
ContextParticipant person(std::optional<QString> name, std::optional<QString> email, TextList identities = {},
                          bool verified = false) {
    return ContextParticipant{std::move(name), std::move(email), std::move(identities), verified};
}

using context_test::texts;

// A longer name wins only where it continues the current one after a space, ignoring case: "Jane
// Doe" beats "JANE", but "Janet" and "Jane-Doe" don't beat "Jane". An empty name, an address or an
// identity key loses even to the short name "Bo".
TEST(IsBetterName, LongerContinuationOrAnyNameOverAnAddress) {
    const struct {
        const char16_t* candidate;
        const char16_t* current;
        bool better;
    } rows[] = {
        {u"Jane Doe", u"Jane", true},  {u"Jane Doe", u"JANE", true},     {u"Janet", u"Jane", false},
        {u"JANE", u"Jane", false},     {u"Bo", u"", true},               {u"Bo", u"bo@x.com", true},
        {u"Bo", u"slack:T:U", true},   {u"Jane", u"Jane Doe", false},    {u"Jane-Doe", u"Jane", false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(isBetterName(QString::fromUtf16(r.candidate), QString::fromUtf16(r.current)), r.better)
            << QString::fromUtf16(r.candidate).toStdString() << " / " << QString::fromUtf16(r.current).toStdString();
}

// One own key is enough to recognise the user. The address matches after lower-casing, and
// although the Slack key is not among the own keys, it is not stored either: both tables must stay
// empty.
TEST(ResolveParticipant, TheUserThemselfGetsNoEntity) {
    TableGraph g;
    const std::set<QString> own{QStringLiteral("email:me@acme.com")};
    EXPECT_EQ(resolveParticipant(person(QStringLiteral("Me"), QStringLiteral("ME@acme.com"),
                                        {QStringLiteral("slack:T:U1")}),
                                 own, g),
              std::nullopt);
    EXPECT_TRUE(g.entities.empty());
    EXPECT_TRUE(g.identity.empty());
    // The canonical form of a dotted Gmail address is one of the own keys too.
    const std::set<QString> ownGmail{QStringLiteral("email:jdoe@gmail.com")};
    EXPECT_EQ(resolveParticipant(person(std::nullopt, QStringLiteral("J.Doe@gmail.com")), ownGmail, g), std::nullopt);
    EXPECT_TRUE(g.entities.empty());
}

// A name is cleaned before use: outer spaces and quotes go and inner runs of spaces shrink to one.
// The key is also lower-cased, so the first sighting gives the name "Ann Lee" and the key
// "name:ann lee". A name of spaces and an identity without a colon count as nothing.
TEST(ResolveParticipant, NameOnlyMakesOnePlaceholderInAnyCase) {
    TableGraph g;
    const auto first = resolveParticipant(person(QStringLiteral(" \"Ann  Lee\" "), std::nullopt), {}, g);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, QStringLiteral("Ann Lee"));
    EXPECT_EQ(g.keysOf(first->id), texts({u"name:ann lee"}));
    const auto again = resolveParticipant(person(QStringLiteral("ANN LEE"), std::nullopt), {}, g);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id, first->id);
    // The result carries the name as this sighting wrote it, even though the entity was found by a
    // key in lower case.
    EXPECT_EQ(again->name, QStringLiteral("ANN LEE"));
    EXPECT_EQ(g.entities.size(), 1u);
    // A "name:" identity names a participant that has no name of its own.
    const auto byKey = resolveParticipant(person(std::nullopt, std::nullopt, {QStringLiteral("name:'Ann Lee'")}), {}, g);
    ASSERT_TRUE(byKey);
    EXPECT_EQ(byKey->id, first->id);
    // Here the name is taken from the cleaned key, which is why it comes back in lower case and
    // without the quotes.
    EXPECT_EQ(byKey->name, QStringLiteral("ann lee"));
    // Nothing to go on: no entity.
    EXPECT_EQ(resolveParticipant(person(QStringLiteral("  "), std::nullopt, {QStringLiteral("no colon")}), {}, g),
              std::nullopt);

    // One person of that name with a real key takes a name-only sighting.
    TableGraph h;
    // The email key makes Bo a match for peopleNamed, and as the only match he gets the sighting
    // without a new entity.
    const std::int64_t bo = h.add(Kind::person, QStringLiteral("Bo Chen"), {u"email:bo@acme.com"});
    EXPECT_EQ(resolveParticipant(person(QStringLiteral("bo chen"), std::nullopt), {}, h)->id, bo);
    // Two of them: the weak key decides, made once.
    h.add(Kind::person, QStringLiteral("Bo Chen"), {u"email:bo@other.org"});
    // With two matches the name can't tell which Bo is meant, so neither is used and a third
    // person is made with the weak key. The next sighting finds that key and doesn't make a
    // fourth.
    const auto weak = resolveParticipant(person(QStringLiteral("Bo Chen"), std::nullopt), {}, h);
    EXPECT_EQ(h.keysOf(weak->id), texts({u"name:bo chen"}));
    EXPECT_EQ(resolveParticipant(person(QStringLiteral("BO CHEN"), std::nullopt), {}, h)->id, weak->id);
}

// Each row starts with a placeholder that holds only "name:jane doe" and then sends Jane Doe with
// a new address. In the last row peopleNamed also returns the other Jane, who has an email key, so
// even a verified sender might be either of them and the placeholder is left alone.
TEST(ResolveParticipant, OnlyAVerifiedAddressTakesOverANameOnlyPerson) {
    struct Row {
        const char* what;
        bool verified;
        bool anotherJaneWithAKey;
        bool adopted;
    };
    const Row rows[] = {
        {"verified sender", true, false, true},
        {"unverified sender makes a new person", false, false, false},
        {"verified, but the name is another real person's too", true, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TableGraph g;
        const std::int64_t placeholder = g.add(Kind::person, QStringLiteral("Jane Doe"), {u"name:jane doe"});
        if (r.anotherJaneWithAKey)
            g.add(Kind::person, QStringLiteral("Jane Doe"), {u"email:jane@other.org"});
        const auto got = resolveParticipant(
            person(QStringLiteral("Jane Doe"), QStringLiteral("jane@x.example"), {}, r.verified), {}, g);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->id == placeholder, r.adopted);
        // Whether the placeholder was adopted or a new person made, the returned entity must own
        // the address.
        EXPECT_EQ(g.identity.at(QStringLiteral("email:jane@x.example")), got->id);
        if (r.adopted) {
            // The placeholder lost its weak key once the real one came.
            EXPECT_EQ(g.keysOf(placeholder), texts({u"email:jane@x.example"}));
        } else {
            // The placeholder stays as it was, not merged into the new person.
            ASSERT_TRUE(g.entities.count(placeholder));
            EXPECT_EQ(g.keysOf(placeholder), texts({u"name:jane doe"}));
            EXPECT_EQ(g.merges, 0);
        }
    }
}

// The address already belongs to Jane, so she is found by key either way and her stored address is
// replaced by the name. Only a verified sighting also folds in the separate placeholder; an
// unverified one leaves it in the table.
TEST(ResolveParticipant, AVerifiedPersonFoundByKeyFoldsInItsPlaceholder) {
    for (const bool verified : {true, false}) {
        SCOPED_TRACE(verified);
        TableGraph g;
        const std::int64_t jane = g.add(Kind::person, QStringLiteral("jane@x.example"), {u"email:jane@x.example"});
        const std::int64_t placeholder = g.add(Kind::person, QStringLiteral("Jane Doe"), {u"name:jane doe"});
        const auto got =
            resolveParticipant(person(QStringLiteral("Jane Doe"), QStringLiteral("jane@x.example"), {}, verified), {}, g);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->id, jane);
        EXPECT_EQ(g.entities.at(jane).name, QStringLiteral("Jane Doe")); // an address gives way to a name
        EXPECT_EQ(g.entities.count(placeholder) == 0, verified);
    }
}

// The sighting brings keys of two persons, which shows that they are one. The second is merged
// into the first, the unowned "hubspot:9" is attached to the survivor, and as the sighting has no
// name, the result shows the better of the two stored ones.
TEST(ResolveParticipant, KeysOfTwoPersonsMergeIntoTheSmallerId) {
    TableGraph g;
    const std::int64_t a = g.add(Kind::person, QStringLiteral("Ann"), {u"email:ann@acme.com"});
    const std::int64_t b = g.add(Kind::person, QStringLiteral("Ann Lee"), {u"slack:T:U1"});
    const auto got = resolveParticipant(
        person(std::nullopt, QStringLiteral("ann@acme.com"), {QStringLiteral("slack:T:U1"), QStringLiteral("hubspot:9")}),
        {}, g);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->id, a);
    EXPECT_FALSE(g.entities.count(b));
    EXPECT_EQ(g.keysOf(a), texts({u"email:ann@acme.com", u"hubspot:9", u"slack:T:U1"}));
    EXPECT_EQ(got->name, QStringLiteral("Ann Lee"));
}

// The only identity given belongs to a company, so it can't identify the person. Cy is then
// resolved as if only the name had come, and gets the weak key "name:cy".
TEST(ResolveParticipant, AKeyOfACompanyStaysWithIt) {
    TableGraph g;
    const std::int64_t acme = g.add(Kind::company, QStringLiteral("Acme"), {u"domain:acme.com"});
    const auto got = resolveParticipant(person(QStringLiteral("Cy"), std::nullopt, {QStringLiteral("domain:acme.com")}),
                                        {}, g);
    ASSERT_TRUE(got);
    EXPECT_NE(got->id, acme);
    EXPECT_EQ(g.identity.at(QStringLiteral("domain:acme.com")), acme);
    EXPECT_EQ(g.keysOf(got->id), texts({u"name:cy"})); // found by name alone
}

// A real name comes first, then the cleaned address, then an identity key. A name that looks like
// an address doesn't count as one: "x@y" is passed over for "slack:T:U7". The stored and the
// returned name must agree for a new person.
TEST(ResolveParticipant, NewPersonsAreNamedAfterTheBestTheyGive) {
    struct Row {
        std::optional<QString> name;
        std::optional<QString> email;
        TextList identities;
        const char16_t* stored;
    };
    const Row rows[] = {
        {std::nullopt, QStringLiteral(" <Bo@Acme.com>"), {}, u"bo@acme.com"},
        {QStringLiteral("bo@acme.com"), QStringLiteral("bo@acme.com"), {}, u"bo@acme.com"},
        {QStringLiteral("x@y"), std::nullopt, {QStringLiteral("slack:T:U7")}, u"slack:T:U7"},
        {QStringLiteral("Bo Chen"), QStringLiteral("bo@acme.com"), {}, u"Bo Chen"},
    };
    for (const Row& r : rows) {
        TableGraph g;
        const auto got = resolveParticipant(person(r.name, r.email, r.identities), {}, g);
        ASSERT_TRUE(got);
        EXPECT_EQ(g.entities.at(got->id).name, QString::fromUtf16(r.stored));
        EXPECT_EQ(got->name, QString::fromUtf16(r.stored));
    }
}

TEST(ResolveParticipant, StoredNamesGiveWayOnlyToLongerOnes) {
    const struct {
        const char16_t* stored;
        const char16_t* seen;
        const char16_t* after;
    } rows[] = {
        {u"Jane", u"Jane Doe", u"Jane Doe"},
        {u"Jane", u"JANE", u"Jane"},
        {u"jane@x.example", u"Jane", u"Jane"},
        {u"Jane Doe", u"Jane", u"Jane Doe"},
    };
    for (const auto& r : rows) {
        TableGraph g;
        // The address is the same in each row, so the person is found by key and only the choice
        // of name varies.
        const std::int64_t id = g.add(Kind::person, QString::fromUtf16(r.stored), {u"email:jane@x.example"});
        const auto got = resolveParticipant(person(QString::fromUtf16(r.seen), QStringLiteral("jane@x.example")), {}, g);
        EXPECT_EQ(got->id, id);
        EXPECT_EQ(got->name, QString::fromUtf16(r.seen)); // shown under the name it came with
        EXPECT_EQ(g.entities.at(id).name, QString::fromUtf16(r.after));
    }
}

TEST(ResolveParticipant, CanonicalGmailKeyFindsTheSamePerson) {
    TableGraph g;
    const auto first = resolveParticipant(person(QStringLiteral("Jo Doe"), QStringLiteral("Jo.Doe+lists@gmail.com")), {}, g);
    ASSERT_TRUE(first);
    EXPECT_EQ(g.keysOf(first->id), texts({u"email:jo.doe+lists@gmail.com", u"email:jodoe@gmail.com"}));
    const auto second = resolveParticipant(person(std::nullopt, QStringLiteral("jodoe@googlemail.com")), {}, g);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->id, first->id);
    EXPECT_EQ(second->name, QStringLiteral("Jo Doe"));
}

// Domains are compared in lower case, so Ann and Bo share one company. Cy's gmail.com address says
// nothing about an employer and yields no link.
TEST(ResolveParticipant, CompanyLinkForWorkDomainsOnly) {
    TableGraph g;
    const auto ann = resolveParticipant(person(QStringLiteral("Ann"), QStringLiteral("ann@acme.com")), {}, g);
    const auto bo = resolveParticipant(person(QStringLiteral("Bo"), QStringLiteral("bo@ACME.com")), {}, g);
    const auto cy = resolveParticipant(person(QStringLiteral("Cy"), QStringLiteral("cy@gmail.com")), {}, g);
    ASSERT_TRUE(ann && bo && cy);
    const std::int64_t acme = g.identity.at(QStringLiteral("domain:acme.com"));
    EXPECT_EQ(g.entities.at(acme).kind, Kind::company);
    // The third value is the link kind as the number addLink stored. Comparing the whole set also
    // proves that Cy has no link.
    const std::set<std::tuple<std::int64_t, std::int64_t, int>> expected{{ann->id, acme, 2}, {bo->id, acme, 2}};
    EXPECT_EQ(g.links, expected);
}

} // namespace
} // namespace context_participants_test
} // namespace brx

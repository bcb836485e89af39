/*
 * Checks that equality and hashing of the context records notice a changed field, a reordered list
 * or a different scope case, and agree when two values are the same. It also pins how addresses
 * and a domain are read out of an entity's prefixed identity strings, and which integers stand for
 * the entity kinds. The tests work on plain values in memory, and the entity tests start from one
 * sample person.
 */
#include "context/ContextEntities.h"

#include "tests/context/ContextTestValues.h"

#include <gtest/gtest.h>

namespace brx {
namespace context_entities_test {
namespace {

using Kind = ContextEntity::Kind;
using Target = ContextScope::Target;

ContextEntity ann() {
    return ContextEntity{7, Kind::person, QStringLiteral("Ann Lee"),
                         {QStringLiteral("domain:acme.com"), QStringLiteral("email:ann@acme.com"),
                          QStringLiteral("email:ann.lee@acme.com")},
                         3, Timestamp{100}};
}

TEST(ContextEntityRecord, EveryFieldCountsIdentitiesInOrder) {
    const ContextEntity base = ann();
    // The first row moves itemCount from 3 to 4 while the id stays 7, so an equality that compared
    // ids alone would see no change. The second swaps the two email keys, which makes identity
    // order part of the value.
    const context_test::FieldChange<ContextEntity> changes[] = {
        {"itemCount, same id", [](ContextEntity& e) { e.itemCount = 4; }},
        {"identities reordered", [](ContextEntity& e) { std::swap(e.identities[1], e.identities[2]); }},
        {"kind", [](ContextEntity& e) { e.kind = Kind::company; }},
        {"name", [](ContextEntity& e) { e.name = QStringLiteral("Ann"); }},
        {"lastAt absent", [](ContextEntity& e) { e.lastAt.reset(); }},
        {"lastAt moved", [](ContextEntity& e) { e.lastAt = Timestamp{101}; }},
    };
    context_test::expectEveryChangeCounts(base, changes);
    // Two absent times must compare equal and hash alike; otherwise entities with no dated item
    // would never match their own copies.
    ContextEntity noTime = base;
    noTime.lastAt.reset();
    ContextEntity noTimeEither = noTime;
    EXPECT_TRUE(noTime == noTimeEither);
    EXPECT_EQ(hashOf(noTime), hashOf(noTimeEither));

    ContextNeighbours n{base, {}, {}, {}, {}};
    ContextNeighbours m = n;
    // The added person equals the central entity, so only the people list tells n from m.
    m.people.push_back(base);
    EXPECT_FALSE(n == m);
    EXPECT_NE(hashOf(n), hashOf(m));
}

TEST(ContextEntityRecord, EmailsAndDomainFromIdentities) {
    EXPECT_EQ(ann().emails(), (std::vector<QString>{QStringLiteral("ann@acme.com"), QStringLiteral("ann.lee@acme.com")}));
    EXPECT_EQ(ann().domain(), QStringLiteral("acme.com"));
    ContextEntity bare = ann();
    // Neither key carries an email or domain prefix. The addresses then come back as an empty list
    // and the domain as nullopt, not as an empty string.
    bare.identities = {QStringLiteral("name:ann lee"), QStringLiteral("slack:T:U")};
    EXPECT_TRUE(bare.emails().empty());
    EXPECT_EQ(bare.domain(), std::nullopt);
}

TEST(ContextEntityKinds, RawValues) {
    // 3 and -1 sit just outside the known range and must give no kind instead of being cast to
    // one. A new kind numbered 3 would need this table changed.
    const struct {
        std::int64_t raw;
        std::optional<Kind> kind;
    } rows[] = {{0, Kind::person}, {1, Kind::company}, {2, Kind::deal}, {3, std::nullopt}, {-1, std::nullopt}};
    for (const auto& r : rows) {
        EXPECT_EQ(context::entityKindFromRaw(r.raw), r.kind) << r.raw;
        if (r.kind) {
            EXPECT_EQ(context::rawValue(*r.kind), r.raw);
        }
    }
}

TEST(ContextScopeRecord, CaseModeAndPayloadAllCount) {
    // Five rows differ only in how the target was made, or share its text, so a comparison that
    // ignored the case would confuse them. All 64 ordered pairs are tried, and only the 8 on the
    // diagonal may match.
    const ContextScope scopes[] = {
        {Target::forEntity(7), ContextScope::Mode::restrict},
        {Target::forEntity(7), ContextScope::Mode::prefer},
        {Target::forEntity(8), ContextScope::Mode::restrict},
        {Target::forEmail(QStringLiteral("email:x")), ContextScope::Mode::restrict},
        {Target::forKey(QStringLiteral("email:x")), ContextScope::Mode::restrict},
        {Target::forDomain(QStringLiteral("email:x")), ContextScope::Mode::restrict},
        {Target::forName(QStringLiteral("email:x")), ContextScope::Mode::restrict},
        {Target::forName(QStringLiteral("Ann")), ContextScope::Mode::restrict},
    };
    for (std::size_t i = 0; i < std::size(scopes); ++i)
        for (std::size_t j = 0; j < std::size(scopes); ++j) {
            SCOPED_TRACE(testing::Message() << i << " against " << j);
            EXPECT_EQ(scopes[i] == scopes[j], i == j);
            Hasher a, b;
            hashInto(a, scopes[i]);
            hashInto(b, scopes[j]);
            EXPECT_EQ(a.finish() == b.finish(), i == j);
        }
    // The same case and payload, made twice.
    EXPECT_TRUE((ContextScope{Target::forEmail(QStringLiteral("a@b.c")), ContextScope::Mode::prefer}) ==
                (ContextScope{Target::forEmail(QStringLiteral("a@b.c")), ContextScope::Mode::prefer}));
}

} // namespace
} // namespace context_entities_test
} // namespace brx

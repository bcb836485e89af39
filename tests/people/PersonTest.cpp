#include "people/Person.h"

#include "tests/support/Text.h"

#include <gtest/gtest.h>

using namespace brx;

namespace {

using brx::test::q;

std::optional<QString> oq(const char* s) {
    return s ? std::optional<QString>(q(s)) : std::nullopt;
}

struct KeyCase {
    const char* name;
    const char* email;
    const char* domain;
    const char* key;
};

} // namespace

// The domain wins and stays as stored; an address is lowercased; a name is
// lowercased and keeps its blanks.
TEST(Person, KeyPrefersDomainThenAddressThenName) {
    const KeyCase cases[] = {
        {"Example", "ann@example.com", "example.com", "org:example.com"},
        {"Example", nullptr, "Example.COM", "org:Example.COM"},
        {"Ann", "Ann@Example.com", nullptr, "ann@example.com"},
        {"Ann Lee", nullptr, nullptr, "name:ann lee"},
        {" Ann ", nullptr, nullptr, "name: ann "},
        {"ÉLODIE", "ÉLODIE@Exemple.fr", nullptr, "élodie@exemple.fr"},
    };
    for (const auto& c : cases) {
        const Person p{q(c.name), oq(c.email), oq(c.domain)};
        EXPECT_EQ(p.key(), q(c.key)) << c.name;
    }
}

// Same key is not the same person: equality covers name, address and domain.
TEST(Person, EqualityCoversAllThreeFields) {
    const Person ann{q("Ann"), q("ann@example.com"), std::nullopt};
    EXPECT_EQ(ann, (Person{q("Ann"), q("ann@example.com"), std::nullopt}));
    EXPECT_NE(ann, (Person{q("Ann Lee"), q("ann@example.com"), std::nullopt}));
    EXPECT_NE(ann, (Person{q("Ann"), std::nullopt, std::nullopt}));
    EXPECT_NE(ann, (Person{q("Ann"), q("ann@example.com"), q("example.com")}));
    EXPECT_EQ(ann.key(), (Person{q("Ann Lee"), q("ann@example.com"), std::nullopt}).key());
}

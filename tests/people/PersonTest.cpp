#include "model/records/Person.h"
#include "people/LoopPerson.h"

#include "foundation/Text.h"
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

// The name shown for a card's counterpart: a two-word stored name wins, a
// guessed name beats a one-word stored name, a plain name is kept whatever
// the table says, and an empty counterpart has none even with an address.
TEST(Person, DisplayNameOfACardsCounterpart) {
    struct Case {
        const char* counterpart;
        const char* email;
        const char* stored; // the table's entry for the address
        const char* shown;
    };
    const Case cases[] = {
        {"ann@example.com", nullptr, "Ann Lee", "Ann Lee"},
        {"x1@example.com", nullptr, "Ann", "Ann"},
        {"ann.lee@example.com", nullptr, "Ann", "Ann Lee"},
        {"Ann Lee", "ann@example.com", "Someone Else", "Ann Lee"},
        {"  ", "ann@example.com", "Ann Lee", nullptr},
        {"ANN@example.com", "ann@example.com", "Ann Lee", "Ann Lee"},
        {"x1@example.com", nullptr, "bob@example.com", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counterpart);
        Loop loop;
        loop.counterpart = q(c.counterpart);
        loop.counterpartEmail = oq(c.email);
        TextMap<QString> names;
        const QString address = q(c.counterpart).contains(u'@') ? q(c.counterpart) : q(c.email ? c.email : "");
        names[address.toLower()] = q(c.stored);
        EXPECT_EQ(personDisplayName(loop, names), oq(c.shown));
    }
}

// The company of an address: named by its first label that says something
// (not "mail", "www", ...); none for public mail and for a bare host.
TEST(Person, CompanyFromEmail) {
    const std::pair<const char*, const char*> cases[] = {
        {"ana@acme.com", "Acme"},           {"Ana@Mail.ACME.co.uk", "Acme"},
        {"x@eng.acme.com", "Eng"},          {"a@b@corp.initech.io", "Initech"},
        {"initech.io", "Initech"},          {"ana@gmail.com", nullptr},
        {"ana@outlook.de", nullptr},        {"ana@localhost", nullptr},
        {"ana@mail.www.uk", nullptr},       {"@", nullptr},
    };
    for (const auto& [address, name] : cases) {
        const std::optional<Person> company = companyFromEmail(q(address));
        ASSERT_EQ(company.has_value(), name != nullptr) << address;
        if (!company)
            continue;
        EXPECT_EQ(company->name, q(name)) << address;
        EXPECT_FALSE(company->email);
        EXPECT_EQ(company->key(), q("org:") + lowercased(q(address)).section(QLatin1Char('@'), -1)) << address;
    }
}

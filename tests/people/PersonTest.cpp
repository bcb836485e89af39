#include "model/records/Person.h"

#include "foundation/Text.h"
#include "model/Loop.h"
#include "model/records/PublicMail.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

using namespace brx;

namespace brx::personTest {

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

} // namespace brx::personTest

using namespace brx::personTest;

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
        // One fold for every key: NFC, then the root locale's full lowercasing.
        {"ΣΣ", nullptr, nullptr, "name:σς"},
        {"İlkay", nullptr, nullptr, "name:i\u0307lkay"},
        {"Groß", "GROẞ@Example.de", nullptr, "groß@example.de"},
        {"Rene\u0301", nullptr, nullptr, "name:ren\u00e9"},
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
        {"ann.lee@example.com", nullptr, "Annie\u00a0Lee", "Annie\u00a0Lee"},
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
        names[keyFold(address)] = q(c.stored);
        EXPECT_EQ(Person::displayName(loop, names), oq(c.shown));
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
        {"ann@example.com", "Example"},     {"user@mail.example.co.uk", "Example"},
        {"bob@eng.example.com", "Eng"},     {"bob@localhost", nullptr},
        {"ann@googlemail.com", nullptr},    {"ann@gmail.co.uk", nullptr},
        {"ann@live.example.com", nullptr},  {"ann@www.us", nullptr},
        {"example.com", "Example"},         {"", nullptr},
        {"ann@mailbox.org", nullptr},       {"ann@YMAIL.co.jp", nullptr},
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

// The person of a loop: none for coding agents, recaps and blank
// counterparts; a done reply keeps its person; the name is kept as stored
// (blanks and all) and only the address is folded.
TEST(Person, OfALoop) {
    struct Case {
        Loop::Source source;
        Loop::Kind kind;
        Loop::Status status;
        const char* counterpart;
        const char* email;
        const char* key; // none: no person
    };
    using S = Loop::Source;
    using K = Loop::Kind;
    const Case cases[] = {
        {S::slack, K::reply, Loop::Status::open, " \n ", nullptr, nullptr},
        {S::cursor, K::reply, Loop::Status::open, "Ann", nullptr, nullptr},
        {S::codex, K::review, Loop::Status::open, "Ann", nullptr, nullptr},
        {S::gmail, K::recap, Loop::Status::open, "Ann", nullptr, nullptr},
        {S::gmail, K::reply, Loop::Status::done, "Ann Lee", "Ann@Example.com", "ann@example.com"},
        {S::slack, K::question, Loop::Status::open, " Ann Lee ", nullptr, "name: ann lee "},
        {S::slack, K::reply, Loop::Status::open, "Ann", "  ", "name:ann"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counterpart);
        Loop loop;
        loop.source = c.source;
        loop.kind = c.kind;
        loop.status = c.status;
        loop.counterpart = q(c.counterpart);
        loop.counterpartEmail = oq(c.email);
        const std::optional<Person> person = loop.person();
        ASSERT_EQ(person.has_value(), c.key != nullptr);
        if (!person)
            continue;
        EXPECT_EQ(person->name, q(c.counterpart));
        EXPECT_FALSE(person->domain);
        EXPECT_EQ(person->key(), q(c.key));
    }
}

// Whether a loop is with a person: a company by the domain of the loop's
// address (never without one); an address beats the name; without an
// address on either side the names are compared, folded and untrimmed.
TEST(Person, MatchesALoop) {
    struct Case {
        const char* name;
        const char* email;
        const char* domain;
        const char* counterpart;
        const char* counterpartEmail;
        bool matches;
    };
    const Case cases[] = {
        {"Example", nullptr, "example.com", "Bob", "Bob@EXAMPLE.com", true},
        {"Example", nullptr, "example.com", "Bob", "bob@sub.example.com", false},
        {"Example", nullptr, "example.com", "Bob", "bob@notexample.com", false},
        {"Example", nullptr, "example.com", "Example", nullptr, false},
        {"Ann", "ann@example.com", nullptr, "Ann", "ann@example.org", false},
        {"Ann", "ann@example.com", nullptr, "Someone", "ANN@example.com", true},
        {"Ann", "ann@example.com", nullptr, "aNN", nullptr, true},
        {"Ann", nullptr, nullptr, "ANN", "ann@example.org", true},
        {"Ann", nullptr, nullptr, "Ann ", nullptr, false},
        {"ΣΣ", nullptr, nullptr, "σς", nullptr, true},
        {"René", nullptr, nullptr, "RENE\u0301", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.counterpart);
        const Person person{q(c.name), oq(c.email), oq(c.domain)};
        Loop loop;
        loop.counterpart = q(c.counterpart);
        loop.counterpartEmail = oq(c.counterpartEmail);
        EXPECT_EQ(person.matches(loop), c.matches);
    }
}

// The company name fit to show: letters only, two vowels or more.
TEST(Person, CompanyLabelAndConsumerDomains) {
    const std::pair<const char*, const char*> cases[] = {
        {"ann@example.com", "Example"}, {"ann@bmw.com", nullptr},  {"ann@fly.com", nullptr},
        {"ann@rhythm.io", nullptr},     {"ann@a-one.com", nullptr}, {"ann@area51.com", nullptr},
        {"ann@ibm.com", nullptr},       {"ann@acme.com", "Acme"},
    };
    for (const auto& [address, label] : cases)
        EXPECT_EQ(companyLabel(q(address)), oq(label)) << address;
    EXPECT_FALSE(companyLabel(std::nullopt));

    EXPECT_EQ(people::publicMailDomains().size(), 82u);
    EXPECT_EQ(people::publicMailProviders().size(), 13u);
    for (const char* domain : {"gmail.com", "GMAIL.com", "yahoo.co.uk", "live.example.com", "hotmail.fr", "web.de"})
        EXPECT_TRUE(isConsumerMailDomain(q(domain))) << domain;
    for (const char* domain : {"example.com", "mail.example.com", "xgmail.com", "example.gmail.org"})
        EXPECT_FALSE(isConsumerMailDomain(q(domain))) << domain;
}

// The name to greet by: a company's whole name, else the first name.
TEST(Person, FirstName) {
    EXPECT_EQ((Person{q("Example"), std::nullopt, q("example.com")}).firstName(), q("Example"));
    EXPECT_EQ((Person{q("Ann Lee"), q("ann@example.com"), std::nullopt}).firstName(), q("Ann"));
}

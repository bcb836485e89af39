/*
 * Checks the functions that turn raw addresses, domains, names and prefixed identities into
 * comparable keys. Addresses are normalized first and then expanded into one or two email keys,
 * and identityKeys picks the treatment by the prefix before the colon. Two spellings of one
 * identity can only meet if they yield a common key, so the exact strings matter. The functions
 * are tested through tables of inputs, without shared state.
 */
#include "context/ContextKeys.h"

#include "tests/context/ContextTestValues.h"

#include <gtest/gtest.h>

namespace brx {
namespace context_keys_test {
namespace {

using namespace context;

using context_test::texts;

TEST(NormalizedEmail, TrimLowerSchemeBracketsInThatOrder) {
    struct Row {
        const char16_t* raw;
        const char16_t* address; // nullptr: none
    };
    const Row rows[] = {
        {u"  MAILTO:<Ann.Lee@Example.COM>\n", u"ann.lee@example.com"},
        {u"mailto:a@b.c", u"a@b.c"},
        {u"MailTo:a@b.c", u"a@b.c"},
        {u"<a@b.c>", u"a@b.c"},
        {u"<<a@b.c>>", u"<a@b.c>"},        // one pair only
        {u"mailto: a@b.c", nullptr},      // not trimmed again after the scheme
        {u"< a@b.c>", nullptr},
        {u"a@b@c.d", nullptr},
        {u"@b.c", nullptr},
        {u"a@bc", nullptr},
        {u"a@.b.c", nullptr},
        {u"a@b.c.", nullptr},
        {u"a b@c.d", nullptr},
        {u"a@c.d\u00A0x", nullptr},       // a no-break space inside
        {u"a\n@c.d", nullptr},
        {u"", nullptr},
        {u"mailto:", nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(QString::fromUtf16(r.raw).toStdString());
        const auto got = normalizedEmail(r.raw);
        // A null expectation means that no address may come back at all, which differs from an
        // empty string.
        if (!r.address) {
            EXPECT_EQ(got, std::nullopt);
        } else {
            EXPECT_EQ(got, QString::fromUtf16(r.address));
        }
    }
}

TEST(EmailIdentityKeys, CanonicalConsumerFormFirst) {
    struct Row {
        const char16_t* raw;
        std::vector<QString> keys;
    };
    const Row rows[] = {
        // A dotted Gmail address finds its canonical key first.
        {u"J.Doe@Gmail.com", texts({u"email:jdoe@gmail.com", u"email:j.doe@gmail.com"})},
        {u"j.o.e+news@googlemail.com", texts({u"email:joe@gmail.com", u"email:j.o.e+news@googlemail.com"})},
        {u"jdoe@gmail.com", texts({u"email:jdoe@gmail.com"})},
        {u"+tag@gmail.com", texts({u"email:@gmail.com", u"email:+tag@gmail.com"})},
        {u"j.doe+x@example.com", texts({u"email:j.doe+x@example.com"})},
        {u"j.doe@mail.gmail.com", texts({u"email:j.doe@mail.gmail.com"})},
        {u"not an address", {}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(emailIdentityKeys(r.raw), r.keys) << QString::fromUtf16(r.raw).toStdString();
    // The canonical form itself is only for the two consumer domains, exactly.
    EXPECT_EQ(canonicalGmailAddress(u"a.b@gmail.com"), QStringLiteral("ab@gmail.com"));
    EXPECT_EQ(canonicalGmailAddress(u"a.b@gmail.co"), QStringLiteral("a.b@gmail.co"));
    // Text without an at sign comes back unchanged instead of failing.
    EXPECT_EQ(canonicalGmailAddress(u"nobody"), QStringLiteral("nobody"));
}

TEST(DomainIdentityKey, TrimsAtSignsAndDotsAtTheEnds) {
    struct Row {
        const char16_t* raw;
        const char16_t* key;
    };
    // Only the ends are stripped, so the dots inside and a subdomain such as "mail" stay. Blank
    // input still gives the bare prefix "domain:", and a caller has to expect a key with nothing
    // behind it.
    const Row rows[] = {
        {u" @Example.COM. ", u"domain:example.com"},
        {u"@@.a.b..", u"domain:a.b"},
        {u"mail.example.com", u"domain:mail.example.com"},
        {u"", u"domain:"},
        {u"  \n", u"domain:"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(domainIdentityKey(r.raw), QString::fromUtf16(r.key));
}

TEST(NormalizedPersonName, QuotesAndSpacesGoCaseStays) {
    struct Row {
        std::optional<QString> raw;
        std::optional<QString> name;
    };
    // Straight quotes are removed at the ends however they are nested, while typographic ones
    // stay. Inner runs of whitespace, tabs included, shrink to one space. Text with an at sign is
    // taken for an address and gives no name.
    const Row rows[] = {
        {QStringLiteral("  \"Ann   Lee\" "), QStringLiteral("Ann Lee")},
        {QStringLiteral("'Ann\tLee'"), QStringLiteral("Ann Lee")},
        {QStringLiteral("\"'\"Bo\"'\""), QStringLiteral("Bo")},
        {QStringLiteral("\u201CAnn Lee\u201D"), QStringLiteral("\u201CAnn Lee\u201D")},
        {QStringLiteral("ann@example.com"), std::nullopt},
        {QStringLiteral(" \"' "), std::nullopt},
        {QString(), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Row& r : rows)
        EXPECT_EQ(normalizedPersonName(r.raw), r.name) << r.raw.value_or(QStringLiteral("<absent>")).toStdString();
}

TEST(IdentityKeys, SchemesAreCaseSensitiveOthersOpaque) {
    struct Row {
        const char16_t* raw;
        std::vector<QString> keys;
    };
    const Row rows[] = {
        {u" email:J.Doe@gmail.com ", texts({u"email:jdoe@gmail.com", u"email:j.doe@gmail.com"})},
        {u"name:  \"Ann   LEE\" ", texts({u"name:ann lee"})},
        {u"name:\u00C9MILE Zola", texts({u"name:\u00E9mile zola"})},
        {u"name: \"' ", {}},
        {u"domain:@Acme.COM.", texts({u"domain:acme.com"})},
        {u"domain:", texts({u"domain:"})},
        {u"Email:x@y.z", texts({u"Email:x@y.z"})},
        {u"slack:T1:U2", texts({u"slack:T1:U2"})},
        {u"  hubspot:42\n", texts({u"hubspot:42"})},
        {u"slack:", {}},
        {u"no colon", {}},
        {u"", {}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(identityKeys(r.raw), r.keys) << QString::fromUtf16(r.raw).toStdString();
}

} // namespace
} // namespace context_keys_test
} // namespace brx

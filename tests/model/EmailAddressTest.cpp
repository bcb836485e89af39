#include "model/EmailAddress.h"

#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace brx {
namespace {

using test::q;
using test::str;

struct TextCase {
    const char16_t* input;
    bool expected;
};

TEST(EmailAddress, WellFormedAddresses) {
    const TextCase cases[] = {
        {u"jane@acme.com", true},
        {u"jane@localhost", true},                          // the domain needs no dot
        {u"j\u00f6rg.d\u0153@b\u00fccher.de", true},        // accented local part and domain
        {u"\u7528\u6237@\u4f8b\u5b50.\u5e7f\u544a", true},  // CJK on both sides
        {u"o'brien+tag_1-x@acme.io", true},
        {u"\U0001F600@acme.com", true},                    // an emoji is one scalar, a symbol
        {u"", false},
        {u"jane", false},
        {u"a@b@acme.com", false},
        {u"@acme.com", false},
        {u"jane@", false},
        {u"@", false},
        {u"jane doe@acme.com", false},
        {u"jane@acme.com ", false},
        {u"<jane@acme.com>", false},
        {u"ja\u200dne@acme.com", false},      // zero-width joiner, format
        {u"jane@acme\u200b.com", false},      // zero-width space, format
        {u"jane\u0301@acme.com", false},      // combining mark
        {u"jane@acme.com\n", false},          // control
        {u"jane\u00a0@acme.com", false},      // no-break space, space separator
        {u"jane\u2028@acme.com", false},      // line separator
        {u"jane\u2029@acme.com", false},      // paragraph separator
        {u"\u0915\u093f@acme.com", false},    // spacing mark (Devanagari vowel sign)
        {u"jane\u20dd@acme.com", false},      // enclosing mark
    };
    for (const auto& c : cases)
        EXPECT_EQ(isWellFormedAddress(q(c.input)), c.expected) << str(q(c.input));

    for (QChar special : QStringLiteral(",;:<>\"()[]\\"))
        EXPECT_FALSE(isWellFormedAddress(QStringLiteral("ja") + special + QStringLiteral("ne@acme.com")))
            << QString(special).toStdString();

    // An unpaired surrogate is no character at all.
    QString broken = QStringLiteral("jane@acme.com");
    broken.insert(2, QChar(0xD800));
    EXPECT_FALSE(isWellFormedAddress(broken));
}

TEST(EmailAddress, WellFormedFromManyThreadsAtOnce) {
    std::vector<std::thread> threads;
    std::atomic<int> wrong = 0;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&wrong] {
            for (int i = 0; i < 200; ++i)
                if (!isWellFormedAddress(u"jane@acme.com") || isWellFormedAddress(u"ja\u200dne@acme.com") ||
                    !isNoReplyAddress(u"no-reply@acme.com"))
                    ++wrong;
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(wrong, 0);
}

struct MapCase {
    const char16_t* input;
    const char16_t* expected;
};

TEST(EmailAddress, TrimHeaderSpaceRemovesOnlyFourCharacters) {
    const MapCase cases[] = {
        {u"\t jane@acme.com\r\n", u"jane@acme.com"},
        {u"\u00a0jane@acme.com ", u"\u00a0jane@acme.com"},
        {u"\u3000jane\u2003", u"\u3000jane\u2003"},
        {u" \t\r\n \n", u""},
        {u"", u""},
        {u" a b ", u"a b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trimHeaderSpace(q(c.input)), q(c.expected)) << str(q(c.input));
}

TEST(EmailAddress, AddressDomain) {
    const MapCase cases[] = {
        {u"Jane@ACME.Com", u"acme.com"},
        {u"a@b@Example.ORG", u"example.org"},
        {u"NoAtSign.COM", u"noatsign.com"},
        {u"", u""},
        {u"jane@", u""},
        {u"jane@B\u00fccher.de", u"xn--bcher-kva.de"},
        {u"jane@B\u00dcCHER.DE", u"xn--bcher-kva.de"},
        {u"jane@\u4f8b\u5b50.\u5e7f\u544a", u"xn--fsqu00a.xn--4rr70v"},
        {u"jane@xn--bcher-kva.de", u"xn--bcher-kva.de"},
        // The host of a URL: what follows a "/" is not part of it.
        {u"jane@b\u00fccher.de/x", u"xn--bcher-kva.de"},
        // Names a URL parser refuses keep their lowercase text.
        {u"jane@\u00fc..DE", u"\u00fc..de"},
        {u"jane@ja\u200d\u00fc.de", u"ja\u200d\u00fc.de"}, // a joiner out of context
        {u"jane@\u0301\u00fc.de", u"\u0301\u00fc.de"},     // a label that starts with a mark
    };
    for (const auto& c : cases)
        EXPECT_EQ(addressDomain(q(c.input)), q(c.expected)) << str(q(c.input));
}

TEST(EmailAddress, DisplayAddress) {
    const MapCase cases[] = {
        {u"jane@acme.com", u"\u2066jane@acme.com\u2069"},
        {u"office@b\u00fccher.de", u"\u2066office@b\u00fccher.de (office@xn--bcher-kva.de)\u2069"},
        {u"office@B\u00fccher.de", u"\u2066office@B\u00fccher.de (office@xn--bcher-kva.de)\u2069"},
        {u"a@b@b\u00fccher.de", u"\u2066a@b@b\u00fccher.de (a@b@xn--bcher-kva.de)\u2069"},
        {u"no address", u"\u2066no address\u2069"},
        {u"@b\u00fccher.de", u"\u2066@b\u00fccher.de\u2069"},
        {u"", u"\u2066\u2069"},
        {u"jane@ja\u200d\u00fc.de", u"\u2066jane@ja\u200d\u00fc.de\u2069"},
        // "@" with a variation selector is one user-perceived character, not
        // an "@": the domain starts after the "@" before it.
        {u"office@x@\ufe0fb\u00fccher.de",
         u"\u2066office@x@\ufe0fb\u00fccher.de (office@xn--bcher-kva.de)\u2069"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(displayAddress(q(c.input)), q(c.expected)) << str(q(c.input));
}

TEST(EmailAddress, NoReplyAddresses) {
    const TextCase cases[] = {
        {u"no-reply@acme.com", true},
        {u"NOREPLY@acme.com", true},
        {u"No_Reply@acme.com", true},
        {u"do_not_reply@acme.com", true},
        {u"do.not.reply@acme.com", true},
        {u"donotreply@acme.com", true},
        {u"noreply-alerts@acme.com", true},
        {u"Do Not Reply", true},
        {u"@noreply@acme.com", true},                  // the first non-empty part
        {u"no\u00b7reply@acme.com", true},             // a middle dot separates
        {u"no\U0001F44D\U0001F3FDreply@acme.com", true}, // so does an emoji with a skin tone
        {u"alerts+noreply\u56db@acme.com", true},      // a CJK numeral joins the word
        {u"N\u00d8REPLY", false},
        {u"reply@acme.com", false},
        {u"no.replies@acme.com", false},
        {u"notify@acme.com", false},
        {u"", false},
        {u"@", false},
        {u"jane@noreply.acme.com", false},             // only the local part counts
        {u"no\u4e00reply@acme.com", false},            // a CJK numeral is part of the word
        {u"no\u00b2reply@acme.com", false},            // so is a superscript digit
        {u"no\u0663reply@acme.com", false},            // and an Arabic-Indic digit
        {u"noreply\u0301@acme.com", false},            // the last character is y with an accent
        {u"do not reply\u0301", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isNoReplyAddress(q(c.input)), c.expected) << str(q(c.input));
}

TEST(EmailAddress, GmailWebLink) {
    struct Case {
        const char16_t* thread;
        std::optional<QString> account;
        std::optional<QString> expected;
    };
    QString broken = QStringLiteral("jane@acme.com");
    broken.insert(1, QChar(0xDC00));
    const Case cases[] = {
        {u"18c2f0a", QStringLiteral("jane@acme.com"),
         QStringLiteral("https://mail.google.com/mail/u/?authuser=jane@acme.com#all/18c2f0a")},
        {u"t1", QStringLiteral("a#b@acme.com"), QStringLiteral("https://mail.google.com/mail/u/?authuser=a%23b@acme.com#all/t1")},
        {u"t1", q(u"j\u00f6rg x+y@acme.com"),
         QStringLiteral("https://mail.google.com/mail/u/?authuser=j%C3%B6rg%20x%2By@acme.com#all/t1")},
        {u"t1", QStringLiteral("a&b=c@acme.com"),
         QStringLiteral("https://mail.google.com/mail/u/?authuser=a%26b%3Dc@acme.com#all/t1")},
        {u"t1", QString(), QStringLiteral("https://mail.google.com/mail/u/?authuser=#all/t1")},
        {u"t1", std::nullopt, QStringLiteral("https://mail.google.com/mail/u/0/#all/t1")},
        {u"t1", broken, QStringLiteral("https://mail.google.com/mail/u/0/#all/t1")},
        // The thread id goes in as it is, never encoded.
        {u"a%41b", std::nullopt, QStringLiteral("https://mail.google.com/mail/u/0/#all/a%41b")},
        // A text that is no URL gives no link.
        {u"a b", std::nullopt, std::nullopt},
        {u"a%zz", QStringLiteral("jane@acme.com"), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto url = gmailWebURL(q(c.thread), c.account);
        ASSERT_EQ(url.has_value(), c.expected.has_value()) << str(q(c.thread));
        if (url) {
            EXPECT_EQ(url->text, *c.expected);
        }
    }
}

TEST(EmailAddress, RecordCodecAndEquality) {
    const auto decoded = decodeJson<EmailAddress>(R"({"email":"jane@acme.com","name":"Jane","extra":1})");
    ASSERT_TRUE(decoded) << decoded.error().message().toStdString();
    EXPECT_EQ(*decoded, (EmailAddress{QStringLiteral("Jane"), QStringLiteral("jane@acme.com")}));
    EXPECT_EQ(encodeJson(EmailAddress{QString(), QStringLiteral("j@x")})->toStdString(), R"({"name":"","email":"j@x"})");

    for (const char* bad : {R"({"name":"Jane"})", R"({"name":null,"email":"j@x"})", R"({"name":"J","email":3})"})
        EXPECT_FALSE(decodeJson<EmailAddress>(QByteArray(bad))) << bad;
    const auto missing = decodeJson<EmailAddress>(R"({"name":"Jane"})");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message().toStdString(), "email: missing");

    const EmailAddress lower{QStringLiteral("Jane"), QStringLiteral("jane@acme.com")};
    const EmailAddress upper{QStringLiteral("Jane"), QStringLiteral("Jane@acme.com")};
    EXPECT_NE(lower, upper);
    EXPECT_NE(hashOf(lower), hashOf(upper));
    EXPECT_NE(lower, (EmailAddress{QStringLiteral("Jane "), QStringLiteral("jane@acme.com")}));
}

} // namespace
} // namespace brx

/*
 * Checks three readers of address lists, from strict to lenient, and the choice of reply
 * recipients that builds on such lists. The plain splitter takes bare addresses or refuses the
 * whole text; the lenient reader hands an unreadable entry back as an address; the header reader
 * gives either a list or the trimmed raw text. The tables hold UTF-16 literals, and parsed lists
 * are flattened to one text, so names and addresses are compared together. The reply case passes
 * in the user's own addresses and expects them to be left out of the targets.
 */
#include "model/records/AddressList.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace brx {
namespace {

TEST(AddressList, SplitsPlainCommaLists) {
    struct Case {
        const char16_t* text;
        std::optional<TextList> expected;
    };
    // Wraps the items as a present optional, so an expected list compares directly with the result
    // and std::nullopt stays free to mean a refused or empty text.
    const auto list = [](std::initializer_list<const char16_t*> items) {
        TextList out;
        for (const char16_t* i : items)
            out.push_back(QString::fromUtf16(i));
        return std::optional<TextList>(out);
    };
    // Blank pieces between commas are dropped, but one entry that is no bare address refuses the
    // whole list. The third row splits into four pieces, two of them blank, and gives two
    // addresses. A text of blank pieces alone gives nullopt, not an empty list.
    const Case cases[] = {
        {u"a@x.com, b@y.org", list({u"a@x.com", u"b@y.org"})},
        {u"a@x.com,, b@y.org", list({u"a@x.com", u"b@y.org"})},
        {u" a@x.com ,\t,\r\n B@Y.org , ", list({u"a@x.com", u"B@Y.org"})}, // case kept
        {u"j\u00f6rg@b\u00fccher.de", list({u"j\u00f6rg@b\u00fccher.de"})},
        {u"", std::nullopt},
        {u" , ,\t,", std::nullopt},
        {u"Jane <jane@x.com>, b@y.org", std::nullopt},   // an entry with a display name
        {u"\"Doe, Jane\" <jane@x.com>", std::nullopt},
        {u"jane@x.com, not an address", std::nullopt},
        {u"jane@x.com, a@b@c", std::nullopt},
        {u"\u00a0jane@x.com", std::nullopt},               // a no-break space is not trimmed
        {u"ja\u200dne@x.com", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitAddressList(QString::fromUtf16(c.text)), c.expected) << QString::fromUtf16(c.text).toStdString();
}

// The addresses of a list written as "name <email>" or "email", joined by "|".
QString written(const std::vector<EmailAddress>& list) {
    // The bar joins the entries because a name may itself hold a comma. An address without a name
    // is written bare, so whether it stood in brackets in the header can't be seen here.
    QStringList out;
    for (const EmailAddress& a : list)
        out.append(a.name.isEmpty() ? a.email : a.name + " <" + a.email + ">");
    return out.join(u'|');
}

TEST(AddressList, LenientReaderNeverRefuses) {
    // Commas inside quotes don't split an entry, and blank pieces give none. In the last row the
    // quote never closes, so the comma after the brackets doesn't split either, and the second
    // address is lost with the rest of that entry.
    const struct {
        const char16_t* header;
        const char16_t* read;
    } cases[] = {
        {u"\"Doe, Jane\" <jane@x.com>", u"Doe, Jane <jane@x.com>"},
        {u"a@x.com, b@y.com,", u"a@x.com|b@y.com"},
        {u"Jane <not an address>", u"Jane <not an address>"},
        {u"", u""},
        {u"  ,  ", u""},
        {u"\"\"Jane\"\" <jane@x.com>, <b@y.com>", u"Jane <jane@x.com>|b@y.com"},
        {u"Jane Doe <jane@x.com> <other@y.com>", u"Jane Doe <jane@x.com> <other@y.com>"},
        {u"x> y <jane@x.com", u"x> y <jane@x.com"},
        {u"\"unclosed, quote <a@x.com>, b@y.com", u"unclosed, quote <a@x.com>"}, // one entry, read by its last brackets
    };
    for (const auto& c : cases) {
        const std::vector<EmailAddress> list = parseAddressList(QString::fromUtf16(c.header));
        // An unreadable entry comes back whole as the address.
        EXPECT_EQ(written(list).toStdString(), QString::fromUtf16(c.read).toStdString())
            << QString::fromUtf16(c.header).toStdString();
    }
    // The flattened text of this header is the same whichever part became the address, so the
    // address is checked by itself: the last brackets win and the first pair stays in the name.
    EXPECT_EQ(parseAddressList(u"Jane Doe <jane@x.com> <other@y.com>").front().email.toStdString(), "other@y.com");
}

TEST(AddressList, StrictReaderGivesAddressesOrTheTextBack) {
    // A row sets either `list` or `raw`; `raw` is read only when `list` is empty. Brackets around
    // a whole list are taken off, yet they stay in the raw text when an entry inside them can't be
    // read.
    const struct {
        const char16_t* header;
        std::optional<QString> list; // written, or none for raw
        const char16_t* raw = u"";
    } cases[] = {
        {u"a@x.com", QStringLiteral("a@x.com")},
        {u" Jane Doe <jane@x.com>, \"Doe, \\\"J\\\"\" <j@y.com> ", QStringLiteral("Jane Doe <jane@x.com>|Doe, \"J\" <j@y.com>")},
        {u"<a@x.com, b@y.com>", QStringLiteral("a@x.com|b@y.com")},
        {u"<a@x.com>", QStringLiteral("a@x.com")},
        {u"Team: Ops <ops@x.com>", std::nullopt, u"Team: Ops <ops@x.com>"},
        {u"\"Bad \" quote\" <a@x.com>", std::nullopt, u"\"Bad \" quote\" <a@x.com>"},
        {u"a@x.com, not an address\t", std::nullopt, u"a@x.com, not an address"},
        {u"<<a@x.com>", std::nullopt, u"<<a@x.com>"},
        {u"<a@x.com, nope>", std::nullopt, u"<a@x.com, nope>"},
    };
    for (const auto& c : cases) {
        const std::optional<AddressHeaderParse> parsed = parseAddressHeader(QString::fromUtf16(c.header));
        ASSERT_TRUE(parsed) << QString::fromUtf16(c.header).toStdString();
        if (c.list) {
            // The pointer is used on the next line, so a missing list must end the test here.
            ASSERT_TRUE(parsed->list()) << QString::fromUtf16(c.header).toStdString();
            EXPECT_EQ(written(*parsed->list()).toStdString(), c.list->toStdString());
        } else {
            ASSERT_TRUE(parsed->raw()) << QString::fromUtf16(c.header).toStdString();
            EXPECT_EQ(parsed->raw()->toStdString(), QString::fromUtf16(c.raw).toStdString());
        }
    }
    // Whitespace alone gives no parse at all, unlike an unreadable header, which gives its text
    // back.
    EXPECT_FALSE(parseAddressHeader(u" \t\r\n "));
    // Unquoting removes the outer quotes and undoes the backslash pairs. A bare quote inside, a
    // closing quote that is itself escaped, and a lone quote are refused, while two quotes with
    // nothing between them give an empty name.
    EXPECT_EQ(unquoteDisplayName(u"\"a\\\"b\\\\\""), std::optional<QString>(QStringLiteral("a\"b\\")));
    EXPECT_FALSE(unquoteDisplayName(u"\"a\"b\""));
    EXPECT_FALSE(unquoteDisplayName(u"\"ab\\\""));
    EXPECT_FALSE(unquoteDisplayName(u"\""));
    EXPECT_EQ(unquoteDisplayName(u"\"\""), std::optional<QString>(QString()));
    EXPECT_TRUE(isUnusableDisplayName(u"jane@x.com"));
    EXPECT_TRUE(isUnusableDisplayName(u"Jane\u00a0Doe"));
    EXPECT_TRUE(isUnusableDisplayName(u"Jane\tDoe"));
    // An e followed by a combining accent, two code points, is unusable although it displays as
    // one letter.
    EXPECT_TRUE(isUnusableDisplayName(u"Jose\u0301"));
    EXPECT_FALSE(isUnusableDisplayName(u"Jane Doe"));
}

TEST(AddressList, ReplyTargets) {
    // Stored in mixed case, while the headers below write it in two other ways, so leaving out the
    // user depends on comparing without case.
    const TextSet own{QStringLiteral("Me@X.com")};
    EXPECT_EQ(replyTargets(std::nullopt, "fallback@y.com", own), (ReplyTargets{"fallback@y.com", std::nullopt}));
    EXPECT_EQ(replyTargets(QStringLiteral("  "), "fallback@y.com", own), (ReplyTargets{"fallback@y.com", std::nullopt}));
    // The user drops out, and the two spellings of the other address fold into one in lower case,
    // which keeps the name of its first entry.
    EXPECT_EQ(replyTargets(QStringLiteral("me@x.com, Other <Other@Y.com>, other@y.com"), "f@y.com", own),
              (ReplyTargets{"other@y.com", TextList{"Other"}}));
    // A header that names only the user leaves no target. The fallback serves a missing or blank
    // header, not one that empties out.
    EXPECT_EQ(replyTargets(QStringLiteral("ME@x.com"), "f@y.com", own), (ReplyTargets{"", std::nullopt}));
    EXPECT_EQ(replyTargets(QStringLiteral("\"a@b.com\" <A@y.com>, b@y.com"), "f@y.com", own),
              (ReplyTargets{"a@y.com, b@y.com", std::nullopt}));
    // A header that can't be read as a list is passed on as it stands, without names.
    EXPECT_EQ(replyTargets(QStringLiteral("Team: <t@y.com>"), "f@y.com", own), (ReplyTargets{"Team: <t@y.com>", std::nullopt}));
}

} // namespace
} // namespace brx

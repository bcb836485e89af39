/*
 * Builds new mails and replies through MIME and checks them in two ways: against the exact header
 * and body lines, and by sending them back through the mail decoder. The builders return the
 * message in base64url form, which the helpers at the top turn into text or into an EmailMessage.
 * Where input is unsafe they return an error naming the header instead, and the tests check which
 * one. Long names, subjects and ids are tried throughout, because a header line may hold at most
 * 998 octets. The tests share no state and can run in any order.
 */
#include "google/MIME.h"
#include "google/MessageDecoding.h"
#include "google/RawMessage.h"

#include "tests/support/GoldenText.h"
#include "tests/support/Text.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;
using test::str;

// The RFC 5322 text of a raw value.
QString messageOf(const QString& raw) {
    // The raw value must use the URL alphabet, without padding or line breaks. This has to be
    // checked on its own, since fromBase64 by default skips characters it does not know and would
    // hide a wrong one.
    EXPECT_FALSE(raw.contains(u'+') || raw.contains(u'/') || raw.contains(u'=') || raw.contains(u'\n'));
    return QString::fromUtf8(QByteArray::fromBase64(raw.toLatin1(), QByteArray::Base64UrlEncoding));
}

// Wraps the bytes as the message resource that the decoder takes, so a test compares what a
// receiver would read and not how it was written.
EmailMessage decoded(const QString& raw) {
    return emailMessage(rawMessageResource(QByteArray::fromBase64(raw.toLatin1(), QByteArray::Base64UrlEncoding)));
}

// Every line of the message's header, each at most 998 characters.
void expectShortHeaderLines(const QString& message) {
    // The header ends at the first empty line. A message without one would give -1 here, which
    // first() does not accept.
    const QString head = message.first(message.indexOf(QStringLiteral("\r\n\r\n")));
    for (const QString& line : head.split(QStringLiteral("\r\n"))) {
        // Counted in UTF-8 octets, because a line of 600 two-byte letters is short in characters
        // and still too long.
        EXPECT_LE(line.toUtf8().size(), 998) << str(line.left(60));
        // The split has used up the CRLF pairs, so a CR or LF found here stands alone.
        EXPECT_FALSE(line.contains(u'\r') || line.contains(u'\n'));
    }
}

TEST(MIME, NewMessageGolden) {
    // The line break in the subject becomes one space, so it cannot start a header of its own. The
    // name with a comma keeps its quotes; without them "Lee, Ann" would read as two recipients.
    const auto raw = MIME::newMessage("Jane Doe <jane@x.com>", {"bob@y.com", "\"Lee, Ann\" <ann@z.com>"}, "Hello\r\nthere",
                                      QStringLiteral("<id@x.com>"), "Hi");
    ASSERT_TRUE(raw);
    test::expectLines(messageOf(*raw), QStringList{"From: Jane Doe <jane@x.com>\r",
                                                   "To: bob@y.com, \"Lee, Ann\" <ann@z.com>\r",
                                                   "Subject: Hello there\r",
                                                   "MIME-Version: 1.0\r",
                                                   "Content-Type: text/plain; charset=UTF-8\r",
                                                   "Content-Transfer-Encoding: base64\r",
                                                   "Message-ID: <id@x.com>\r",
                                                   "\r",
                                                   "SGk=\r",
                                                   ""});
}

TEST(MIME, ReplyGolden) {
    // Covers what a reply adds. Its recipients are folded, with each further line starting with a
    // space, and names and subjects outside ASCII become encoded words. The parent's id is
    // appended to the older chain, whose own line break and tab shrink to one space.
    const auto raw = MIME::replyMessage(q(u"Zo\u00eb <zoe@x.com>"), {"a@y.com", "b@y.com"}, {"c@y.com"}, {},
                                        q(u"Re: Gr\u00fc\u00dfe"), QStringLiteral("<r@y.com>"),
                                        QStringLiteral("<p@y.com>\r\n\t<q@y.com>"), std::nullopt,
                                        QString(100, u'a'));
    ASSERT_TRUE(raw);
    const QString message = messageOf(*raw);
    test::expectLines(message.first(message.indexOf("\r\n\r\n")),
                      QStringList{"From: =?UTF-8?B?Wm/Dqw==?= <zoe@x.com>\r", "To: a@y.com,\r", " b@y.com\r",
                                  "Cc: c@y.com\r", "Subject: =?UTF-8?B?UmU6IEdyw7zDn2U=?=\r", "MIME-Version: 1.0\r",
                                  "Content-Type: text/plain; charset=UTF-8\r", "Content-Transfer-Encoding: base64\r",
                                  "In-Reply-To: <r@y.com>\r", "References: <p@y.com> <q@y.com> <r@y.com>"});
    // The 4 skips the two CRLFs of the empty line. The 100 bytes form 34 groups of up to three,
    // and 34 times 4 gives the 136 characters.
    const QStringList body = message.sliced(message.indexOf("\r\n\r\n") + 4).split("\r\n");
    ASSERT_EQ(body.size(), 3); // 136 characters of base64: 76, 60, then the end
    EXPECT_EQ(body[0].size(), 76);
    EXPECT_EQ(body[1].size(), 60);
    EXPECT_EQ(str(body[2]), "");

    // In-Reply-To alone gives References of just that id; neither line
    // without it.
    const QString alone = messageOf(*MIME::replyMessage("a@x.com", {"b@y.com"}, {}, {}, "Re", "<r@y.com>", std::nullopt,
                                                        std::nullopt, "x"));
    EXPECT_TRUE(alone.contains("In-Reply-To: <r@y.com>\r\nReferences: <r@y.com>\r\n"));
    // A chain without a parent is not written at all: References depends on In-Reply-To being
    // there.
    const QString none = messageOf(*MIME::replyMessage("a@x.com", {"b@y.com"}, {}, {"d@y.com"}, "Re", std::nullopt,
                                                       "<p@y.com>", std::nullopt, "x"));
    EXPECT_FALSE(none.contains("References"));
    EXPECT_TRUE(none.contains("Bcc: d@y.com\r\n"));
}

TEST(MIME, AddressesAndRefusals) {
    // The first rows show the lightest form that is still exact. Plain words stay bare, a dot or a
    // double space brings quotes, a letter outside ASCII brings an encoded word, and an empty
    // quoted name is dropped. The refused rows are not one clean address: two addresses, text
    // after the bracket, spaces inside it, a line break or tab, or a stray quote.
    const struct {
        const char16_t* text;
        const char16_t* written; // null: refused
    } cases[] = {
        {u"Jane Doe <jane@x.com>", u"Jane Doe <jane@x.com>"},
        {u"  jane@x.com ", u"jane@x.com"},
        {u"J. Doe <j@x.com>", u"\"J. Doe\" <j@x.com>"},
        {u"Jane  Doe <j@x.com>", u"\"Jane  Doe\" <j@x.com>"},
        {u"Zo\u00eb <z@x.com>", u"=?UTF-8?B?Wm/Dqw==?= <z@x.com>"},
        {u"\"Doe, \\\"J\\\"\" <j@x.com>", u"\"Doe, \\\"J\\\"\" <j@x.com>"},
        {u"\"\" <j@x.com>", u"j@x.com"},
        {u"jane doe@x.com", nullptr},
        {u"a@b@x.com", nullptr},
        {u"Jane <j@x.com> x", nullptr},
        {u"Jane < j@x.com >", nullptr},
        {u"Jane\n<j@x.com>", nullptr},
        {u"Jane\t<j@x.com>", nullptr},
        {u"\"a\"b\" <j@x.com>", nullptr},
        {u"Team: Ops <o@x.com>", nullptr},
        {u"j@x.com>", nullptr},
        {u"a@x.com, b@x.com", nullptr},
    };
    for (const auto& c : cases) {
        // The second argument does not affect the parsing here; it comes back in the error, so
        // that the message can name the header at fault.
        const auto a = MIME::address(q(c.text), "Cc");
        if (c.written) {
            ASSERT_TRUE(a) << str(q(c.text));
            EXPECT_EQ(str(*a), str(q(c.written)));
        } else {
            ASSERT_FALSE(a) << str(q(c.text));
            EXPECT_EQ(str(a.error().header), "Cc");
        }
    }
    // The wording depends on the header: an address header speaks of one plain address, the others
    // of a line break or hidden character.
    EXPECT_EQ(str(MIME::UnsafeHeader{"To"}.description()),
              "The email's To isn't one plain address, which could send it to someone you didn't choose. Nothing was sent.");
    EXPECT_EQ(str(MIME::UnsafeHeader{"References"}.description()),
              "The email's References has a line break or a hidden character in it, which could send it to someone you "
              "didn't choose. Nothing was sent.");

    // The first unsafe header in line order is the one reported.
    const auto bad = MIME::replyMessage("a@x.com", {"bad to"}, {"bad cc"}, {}, "s", "<x>\nY", std::nullopt, std::nullopt, "");
    // To, Cc and the parent's id are all bad here, and To is reported. The next call has good
    // addresses, so the check gets as far as the id.
    EXPECT_EQ(str(bad.error().header), "To");
    const auto badId = MIME::replyMessage("a@x.com", {"b@x.com"}, {}, {}, "s", "<x>\nY", std::nullopt, std::nullopt, "");
    EXPECT_EQ(str(badId.error().header), "In-Reply-To");
    EXPECT_EQ(str(MIME::newMessage("bad from", {}, "s", std::nullopt, "").error().header), "From");
    // A line break at the very end is refused as well, not trimmed away.
    EXPECT_EQ(str(MIME::newMessage("a@x.com", {}, "s", "<a>\r\n", "").error().header), "Message-ID");
}

TEST(MIME, HeaderValuesAndFolding) {
    // A line break followed by a space or tab is ordinary folding, so each such run becomes one
    // space, whichever of CR and LF it uses. The ends are trimmed.
    EXPECT_EQ(str(*MIME::headerValue("  <a@x>\r\n <b@x>\n\t<c@x>\r\t<d@x> ", "References")), "<a@x> <b@x> <c@x> <d@x>");
    EXPECT_EQ(str(*MIME::headerValue("<a@x>\t<b@x>", "In-Reply-To")), "<a@x> <b@x>");
    // Here the break is followed by a letter, which would begin a new header line, so the whole
    // value is refused.
    EXPECT_FALSE(MIME::headerValue("<a@x>\r\nX-Evil: 1", "In-Reply-To"));
    EXPECT_FALSE(MIME::headerValue("<a@x>\n", "In-Reply-To"));
    // U+2028 is a line separator too and is refused like CR and LF.
    EXPECT_FALSE(MIME::headerValue(q(u"<a@x>\u2028"), "In-Reply-To"));
    // Unlike headerValue, singleLine refuses nothing. A run of breaks such as CR, LF and U+2028
    // becomes one space, and the leading break leaves a space that is not trimmed.
    EXPECT_EQ(str(MIME::singleLine(q(u"\na\r\n\u2028b\tc"))), " a b c");

    QStringList ids;
    for (int i = 0; i < 60; ++i)
        ids.append(QStringLiteral("<%1.a-long-message-identifier@mail.example.com>").arg(i, 4, 10, QChar(u'0')));
    // Sixty ids of 49 characters and 59 spaces make 2999 characters, so the header cannot fit on
    // fewer than four lines.
    const QString folded = MIME::foldedHeader("References", ids.join(u' '));
    const QStringList lines = folded.split("\r\n");
    ASSERT_GT(lines.size(), 1);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 998);
        if (i > 0) {
            // A further line must start with white space, or a receiver would take it for a new
            // header.
            EXPECT_TRUE(lines[i].startsWith(u' '));
        }
    }
    // The next word would have passed 998 characters.
    EXPECT_GT(lines[0].size() + 1 + lines[1].sliced(1).section(u' ', 0, 0).size(), 998);
}

// Every header of a reply stays within 998 octets, folded at white space,
// however long the other side's ids: an id that cannot fit on any line is
// left out of References (the parent stays), and a parent that cannot fit
// takes both lines with it rather than write an illegal one.
TEST(MIME, LongIdsNeverMakeALongLine) {
    // The brackets and the domain add 8 characters to the size. The first id has 988: too long
    // behind "In-Reply-To: ", which would make 1001, but 989 on a line of its own after a space.
    // The wide one has only 608 characters but 1208 octets, so a check that counted characters
    // would let it through.
    const auto id = [](qsizetype size, char16_t fill = u'a') { return u'<' + QString(size, QChar(fill)) + "@x.com>"; };
    const QString fits = id(980), tooLong = id(1100), wideChars = id(600, u'\u00e9');
    const struct {
        const char* name;
        QString parent;
        QString references;
        const char* inReplyTo; // as decoded; null: no line
        const char* chain;
    } cases[] = {
        {"a parent that fits on its own line", fits, "<p@y.com>", "fits", "<p@y.com> fits"},
        {"an old reference too long", "<r@y.com>", "<p@y.com> " + tooLong + " <q@y.com>", "<r@y.com>",
         "<p@y.com> <q@y.com> <r@y.com>"},
        {"an old reference too long in octets", "<r@y.com>", wideChars, "<r@y.com>", "<r@y.com>"},
        {"a parent too long", tooLong, "<p@y.com>", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // The sender's name is 1000 characters without a space, so From has to be broken up as
        // well, and the decoder must join it again without a gap.
        const auto raw = MIME::replyMessage(QString(1000, u'z') + " <z@x.com>", {"a@y.com"}, {}, {}, "Re: x",
                                            c.parent, c.references, "<m@x.com>", "Hi");
        ASSERT_TRUE(raw) << c.name;
        expectShortHeaderLines(messageOf(*raw));
        const EmailMessage m = decoded(*raw);
        EXPECT_EQ(str(m.from.name), str(QString(1000, u'z'))) << c.name;
        // In the table "fits" stands for the 988-character id, which is put in here.
        const auto named = [&](const char* text) { return QString::fromUtf8(text).replace("fits", fits); };
        // With an unusable parent both lines must be missing, even though the older chain alone
        // would fit. The checks below look the headers up, so this row ends here.
        if (!c.inReplyTo) {
            EXPECT_FALSE(m.headers.contains("in-reply-to")) << c.name;
            EXPECT_FALSE(m.references) << c.name;
            continue;
        }
        EXPECT_EQ(str(m.headers.at("in-reply-to")), str(named(c.inReplyTo))) << c.name;
        EXPECT_EQ(str(m.references.value_or("")), str(named(c.chain))) << c.name;
    }
}

// Text typed to look like an encoded word is itself encoded, so that the
// receiver reads what was typed; text that merely holds "=" or "?" stays
// as it is.
TEST(MIME, TypedEncodedWordsArriveAsTyped) {
    // The first two rows are whole encoded words; left as typed, the first would reach the
    // receiver as "Hi". The third holds only the opening "=?" and is encoded too. In the last two
    // the signs never stand together in that order.
    const struct {
        const char* typed;
        bool plain; // written unchanged
    } cases[] = {
        {"=?UTF-8?B?SGk=?=", false},
        {"Price =?utf-8?q?caf=C3=A9?= list", false},
        {"a=?b", false},
        {"x = ? y", true},
        {"Is 2+2=4?", true},
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        // The same text serves as the sender's name and as the subject, so both ways of writing
        // are covered.
        const auto raw = MIME::newMessage(typed + " <z@x.com>", {"b@y.com"}, typed, std::nullopt, "Hi");
        ASSERT_TRUE(raw) << c.typed;
        const QString message = messageOf(*raw);
        // Checks both directions: a harmless subject must appear unchanged, and a risky one must
        // not.
        EXPECT_EQ(message.contains("Subject: " + typed + "\r\n"), c.plain) << c.typed;
        const EmailMessage m = decoded(*raw);
        EXPECT_EQ(str(m.subject), c.typed);
        EXPECT_EQ(str(m.from.name), c.typed);
    }
}

TEST(MIME, MessageIDs) {
    const QString a = MIME::messageID("me@mail.x.com"), b = MIME::messageID("me@mail.x.com");
    EXPECT_NE(a, b);
    // The part before the @ is random, with 36 hexadecimal digits and dashes, and the host is what
    // follows the @ in the sender's address.
    EXPECT_TRUE(QRegularExpression("^<[0-9a-f-]{36}\\.brenvix@mail\\.x\\.com>$").match(a).hasMatch()) << str(a);
    // Without a usable host the id falls back to one under .invalid, a domain reserved never to
    // exist. Text without an @ is taken whole as the host.
    EXPECT_TRUE(MIME::messageID("").endsWith(".brenvix@brenvix.invalid>"));
    EXPECT_TRUE(MIME::messageID("@@").endsWith(".brenvix@brenvix.invalid>"));
    EXPECT_TRUE(MIME::messageID("noat").endsWith(".brenvix@noat>"));
}

// What is built reads back equal through the decoder, and no header line
// passes 998 characters, however long the names, subjects and lists.
TEST(MIME, RoundTripsThroughTheDecoder) {
    // The name holds a comma besides its foreign letters, so it must be given in quotes below to
    // pass as one address.
    const QString name = q(u"Zo\u00eb \u00c5ngstr\u00f6m, \u65e5\u672c");
    const QString body = q(u"Hall\u00e5,\n\nthe figures are in \u2014 see below.\n\u3042\u308a\u304c\u3068\u3046");
    // These 940 characters take 1240 octets, so the limit is passed in octets only. The double and
    // trailing spaces must also come back exactly.
    const QString longSubject = QString(40, u'x') + q(u" \u00fc ").repeated(300);
    const QString longAscii = QStringLiteral("word ").repeated(400).trimmed();
    // One word of 1500 characters offers no white space to fold at, so it must be split in some
    // other way and still read back whole.
    const QString oneLongWord = QString(1500, u'w');
    TextList many;
    for (int i = 0; i < 80; ++i)
        many.push_back(QStringLiteral("Person Number %1 <person.number.%1@example.com>").arg(i));
    const QString hugeName = q(u"\u00e9").repeated(900) + QStringLiteral(" <z@x.com>");

    for (const QString& subject : {q(u"Gr\u00fc\u00dfe \u2014 Quartalszahlen \U0001F600"), longSubject, longAscii,
                                   oneLongWord, QStringLiteral("Plain")}) {
        const QString id = MIME::messageID("zoe@x.com");
        const auto raw = MIME::newMessage(u'"' + name + QStringLiteral("\" <zoe@x.com>"), many, subject, id, body);
        ASSERT_TRUE(raw);
        expectShortHeaderLines(messageOf(*raw));
        const EmailMessage m = decoded(*raw);
        EXPECT_EQ(str(m.from.name), str(name));
        EXPECT_EQ(str(m.from.email), "zoe@x.com");
        EXPECT_EQ(str(m.subject), str(subject));
        EXPECT_EQ(str(m.body), str(body));
        EXPECT_EQ(str(m.rfcMessageId.value_or("")), str(id));
        ASSERT_EQ(m.to.size(), many.size());
        // Looks at the last of the 80 recipients; together with the size check above, this shows
        // that folding the list lost nobody.
        EXPECT_EQ(str(m.to[79].name), "Person Number 79");
    }
    // The name takes 1800 octets and the chain is 1000 characters long with a space at its end.
    // That space must not double before the parent's id is added, as the last check shows.
    const auto reply = MIME::replyMessage(hugeName, {"a@y.com"}, {}, {}, q(u"Re: \u00fc"), "<r@y.com>",
                                          QStringLiteral("<p@y.com> ").repeated(100), std::nullopt, body);
    ASSERT_TRUE(reply);
    expectShortHeaderLines(messageOf(*reply));
    const EmailMessage m = decoded(*reply);
    EXPECT_EQ(str(m.from.name), str(q(u"\u00e9").repeated(900)));
    EXPECT_EQ(str(m.headers.at("in-reply-to")), "<r@y.com>");
    EXPECT_TRUE(m.references->endsWith("<p@y.com> <r@y.com>"));
}

} // namespace
} // namespace brx

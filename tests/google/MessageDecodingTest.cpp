/*
 * Exercises the path from Gmail's JSON or a wire message, through a shared message resource, to
 * the decoded EmailMessage. A fixture corpus covers whole messages, two tests push nesting depth
 * and body size, and the rest pin down single steps: dates, headers, charsets, reply trimming,
 * attachments, sender authentication and transfer encodings. Wire text goes through
 * rawMessageResource first and JSON through decodeGmailMessage, and both then meet in
 * emailMessage, so expectations can be written the same way for either form.
 */
#include "google/MessageDecoding.h"
#include "google/RawMessage.h"

#include "tests/support/Files.h"
#include "tests/support/Text.h"

#include <QDir>
#include <QElapsedTimer>
#include <QStringList>
#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;
using test::str;
using Part = GmailMessageResource::Part;

QString fixtureDir() { return QStringLiteral(BRENVIX_TESTS_DIR "/google/fixtures"); }

QString asWritten(const EmailAddress& a) { return a.name.isEmpty() ? a.email : a.name + " <" + a.email + ">"; }

// A message from a fixture: Gmail's JSON, or a message as written on the wire.
std::optional<EmailMessage> decodeFixture(const QString& file) {
    const QByteArray bytes = test::contents(fixtureDir() + u'/' + file);
    if (file.endsWith(u".json")) {
        // Only the JSON route can be refused here; the wire route always yields a resource, so a
        // null result in the corpus test means bad JSON.
        const auto resource = decodeGmailMessage(bytes);
        if (!resource)
            return std::nullopt;
        return emailMessage(*resource);
    }
    return emailMessage(rawMessageResource(bytes, QStringLiteral("id"), QStringLiteral("thread")));
}

// Every fixture decodes to what its .expect file says: "key: value" lines
// for the fields it checks, then "body:" and the body, and optionally
// "rich:" and the Markdown body.
TEST(MessageDecoding, FixtureCorpusDecodesToItsExpectedText) {
    const QStringList files = QDir(fixtureDir()).entryList({"*.eml", "*.json"}, QDir::Files, QDir::Name);
    // A wrong directory would give an empty list and a loop that checks nothing, so a minimum
    // count is asserted first.
    ASSERT_GE(files.size(), 30);
    for (const QString& file : files) {
        SCOPED_TRACE(str(file));
        const std::optional<EmailMessage> m = decodeFixture(file);
        ASSERT_TRUE(m);
        // Section 0 to -2 drops just the last extension: "a.b.eml" is paired with "a.b.expect".
        const QString expect =
            QString::fromUtf8(test::contents(fixtureDir() + u'/' + file.section(u'.', 0, -2) + ".expect"));
        // The position splits the file into checked fields and body. It must be known to be valid
        // before first() uses it, hence the ASSERT.
        const qsizetype bodyAt = expect.indexOf(u"body:\n");
        ASSERT_GE(bodyAt, 0);
        for (const QString& line : expect.first(bodyAt).split(u'\n', Qt::SkipEmptyParts)) {
            const QString key = line.section(u':', 0, 0);
            // Taking everything from the first colon on keeps later colons, and mid(1) drops the
            // space after the key: "subject: Re: hi" gives " Re: hi", then "Re: hi".
            const QString value = line.section(u':', 1).mid(1);
            if (key == u"from") {
                EXPECT_EQ(str(asWritten(m->from)), str(value));
            } else if (key == u"to") {
                QStringList to;
                for (const EmailAddress& a : m->to)
                    to.append(asWritten(a));
                EXPECT_EQ(str(to.join(", ")), str(value));
            } else if (key == u"subject") {
                EXPECT_EQ(str(m->subject), str(value));
            } else if (key == u"snippet") {
                EXPECT_EQ(str(m->snippet), str(value));
            } else if (key == u"calendar") {
                EXPECT_EQ(m->isCalendarInvite, value == u"true");
            } else if (key == u"attachments") {
                QStringList seen;
                // An attachment with no known size is written as -1 in the .expect file, which
                // keeps it apart from a size of 0.
                for (const EmailAttachment& a : m->attachments)
                    seen.append(a.name + u' ' + a.mimeType + u' ' + QString::number(a.size.value_or(-1)));
                EXPECT_EQ(str(seen.join("; ")), str(value));
            } else {
                // A misspelt key fails the test; otherwise its line would pass without checking
                // anything.
                ADD_FAILURE() << "unknown key " << str(key);
            }
        }
        // 6 is the length of "body:\n".
        QString body = expect.sliced(bodyAt + 6);
        QString rich;
        // The Markdown is copied out before body is truncated, since it lies behind the cut. 7 is
        // the length of "\nrich:\n", and chopped(1) removes the file's final newline, so a rich
        // section has to end with one. Truncating at richAt + 1 leaves the newline before "rich:"
        // for the chop below to remove. Without this section richBody goes unchecked.
        if (const qsizetype richAt = body.indexOf(u"\nrich:\n"); richAt >= 0) {
            rich = body.sliced(richAt + 7).chopped(1);
            body.truncate(richAt + 1);
            EXPECT_EQ(str(m->richBody), str(rich));
        }
        // Only one newline goes, the one that ends the file; further blank lines stay part of the
        // expected body.
        if (body.endsWith(u'\n'))
            body.chop(1);
        EXPECT_EQ(str(m->body), str(body));
    }
}

// A message nested 10,000 multiparts deep is read down to the depth limit,
// quickly and without running out of stack; the text beside the nesting is
// kept.
TEST(MessageDecoding, TenThousandNestedPartsDecode) {
    // The text part comes before the nested one, so it sits at the top level and must survive when
    // the deep branch is cut off.
    QByteArray raw = "From: a@x.com\r\nSubject: Deep\r\nContent-Type: multipart/mixed; boundary=\"b0\"\r\n\r\n"
                     "--b0\r\nContent-Type: text/plain\r\n\r\nOn top.\r\n";
    constexpr int kDepth = 10000;
    // Step i opens a part inside boundary b(i-1) and declares b(i) for the next: i = 1 uses b0 and
    // declares b1.
    for (int i = 1; i <= kDepth; ++i)
        raw += "--b" + QByteArray::number(i - 1) + "\r\nContent-Type: multipart/mixed; boundary=\"b" +
               QByteArray::number(i) + "\"\r\n\r\n";
    raw += "--b" + QByteArray::number(kDepth) + "\r\nContent-Type: text/plain\r\n\r\nAt the bottom.\r\n";
    // Closing boundaries run from the innermost, b10000, out to b0, which makes the message well
    // formed.
    for (int i = kDepth; i >= 0; --i)
        raw += "--b" + QByteArray::number(i) + "--\r\n";
    // Timing covers both parsing and conversion. The generous limit is there to catch work that
    // grows with the square of the depth, not to measure speed.
    QElapsedTimer timer;
    timer.start();
    const GmailMessageResource resource = rawMessageResource(raw);
    const EmailMessage m = emailMessage(resource);
    EXPECT_EQ(str(m.body), "On top.");
    EXPECT_EQ(str(m.subject), "Deep");
    EXPECT_LT(timer.elapsed(), 5000);
    int depth = 0;
    // Following the last child walks down the nested branch, because at the top level the plain
    // text is the first child. The count is of parts that have children, and it must stop exactly
    // at the limit.
    for (const Part* p = &*resource.payload; p->parts && !p->parts->empty(); p = &p->parts->back())
        ++depth;
    EXPECT_EQ(depth, kMaxPartDepth);

    // The same as Gmail's JSON: a document nested past the reader's limit is
    // refused, never read by recursion without end.
    QByteArray json = R"({"id":"a","threadId":"b","payload":)";
    // Each level adds an object and an array, so the JSON nests about twice as deep as the parts
    // do.
    for (int i = 0; i < kDepth; ++i)
        json += R"({"mimeType":"multipart/mixed","parts":[)";
    json += R"({"mimeType":"text/plain"})";
    for (int i = 0; i < kDepth; ++i)
        json += "]}";
    json += "}";
    EXPECT_FALSE(decodeGmailMessage(json));
}

// A 20 MB body, as a quoted-printable wire message and as Gmail's JSON,
// decodes whole.
TEST(MessageDecoding, TwentyMegabyteBodyDecodes) {
    // =E2=80=94 is the UTF-8 form of an em dash, so the body comes out right only if the transfer
    // encoding is undone before the charset is applied.
    const QByteArray line = "A line of ordinary mail text that goes on for a while =E2=80=94 with a dash.\r\n";
    QByteArray qp;
    qp.reserve(21 * 1024 * 1024);
    // Whole lines are added until 20 MB is reached, so the overshoot is less than one line and
    // stays within the reserved 21 MB.
    while (qp.size() < 20 * 1024 * 1024)
        qp += line;
    const QByteArray raw =
        "From: a@x.com\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" +
        qp;
    const EmailMessage m = emailMessage(rawMessageResource(raw));
    // The division is exact because qp holds nothing but whole lines. The body has one newline
    // fewer than that, as the last line's break is trimmed.
    const qsizetype lines = qp.size() / line.size();
    EXPECT_TRUE(m.body.startsWith(q("A line of ordinary mail text that goes on for a while \u2014 with a dash.\nA line")));
    EXPECT_EQ(m.body.count(u'\n'), lines - 1);

    // Gmail's JSON carries base64url of the decoded bytes, so the quoted-printable layer is
    // removed before the body is built.
    const QByteArray text = decodeQuotedPrintable(qp);
    QByteArray json = R"({"id":"a","threadId":"b","payload":{"mimeType":"text/html","body":{"data":")" +
                      base64UrlText("<p>" + text + "</p>").toLatin1() + R"("}}})";
    const auto resource = decodeGmailMessage(json);
    ASSERT_TRUE(resource);
    const EmailMessage html = emailMessage(*resource);
    EXPECT_TRUE(html.body.endsWith(q("with a dash.")));
    // One paragraph without further markup gives Markdown nothing to add, so both forms have the
    // same length.
    EXPECT_EQ(html.richBody.size(), html.body.size());
}

// Without contentType the headers stay unset rather than empty, which lets a test cover a part
// that declares no charset.
Part textPart(const char* type, const QByteArray& bytes, std::optional<QString> contentType = std::nullopt) {
    Part p;
    p.mimeType = QString::fromLatin1(type);
    p.body = GmailMessageResource::Body{base64UrlText(bytes), bytes.size()};
    if (contentType)
        p.headers = GmailMessageResource::Headers{{QStringLiteral("Content-Type"), *contentType}};
    return p;
}

TEST(MessageDecoding, ResourceWithOnlyIdsGivesTheDefaults) {
    // The unknown key "extra" must be ignored, not treated as an error.
    const auto resource = decodeGmailMessage(R"({"id":"m1","threadId":"t1","extra":[1,2]})");
    ASSERT_TRUE(resource);
    const EmailMessage m = emailMessage(*resource);
    EXPECT_EQ(str(m.id), "m1");
    // A missing subject gets the placeholder; a subject header that is present but empty stays
    // empty, as InternalDateAndHeaders checks.
    EXPECT_EQ(str(m.subject), "(no subject)");
    EXPECT_EQ(m.date.unixSeconds(), 0.0);
    EXPECT_TRUE(m.labelIds.empty() && m.to.empty() && m.attachments.empty() && m.body.isEmpty());
    EXPECT_FALSE(m.replyTo || m.isCalendarInvite || m.rfcMessageId);

    // Required keys and JSON types.
    EXPECT_FALSE(decodeGmailMessage(R"({"threadId":"t"})"));
    // One field of the wrong type refuses the whole message instead of leaving that field out.
    EXPECT_FALSE(decodeGmailMessage(R"({"id":"a","threadId":"t","labelIds":"INBOX"})"));
    // A header needs both name and value; this one lacks its value.
    EXPECT_FALSE(decodeGmailMessage(R"({"id":"a","threadId":"t","payload":{"headers":[{"name":"X"}]}})"));
}

TEST(MessageDecoding, InternalDateAndHeaders) {
    // The input is milliseconds as text and the result is seconds: "2500" gives 2.5. Anything that
    // is not a plain number gives 0, including a leading space and "nan", which a lenient parser
    // would accept.
    const struct {
        const char* internalDate;
        double unix;
    } dates[] = {{"1797523200123", 1797523200.123}, {"abc", 0}, {" 5000", 0}, {"", 0}, {"nan", 0}, {"2500", 2.5}};
    for (const auto& d : dates) {
        GmailMessageResource r;
        r.internalDate = QString::fromLatin1(d.internalDate);
        EXPECT_NEAR(emailMessage(r).date.unixSeconds(), d.unix, 1e-6) << d.internalDate;
    }
    GmailMessageResource r;
    Part top;
    // Header names repeat in different case. The list of authentication results keeps both values
    // in order, while the headers map, keyed in lower case, keeps the last. Reply-To holds two
    // addresses, of which the first is used.
    top.headers = GmailMessageResource::Headers{{"Subject", ""},
                                                {"Authentication-Results", "one"},
                                                {"Reply-To", "Help <help@x.com>, b@y.com"},
                                                {"authentication-results", "two"},
                                                {"Message-ID", "<id@x>"}};
    r.payload = top;
    const EmailMessage m = emailMessage(r);
    EXPECT_EQ(str(m.subject), "");
    EXPECT_EQ(m.authenticationResults, (TextList{"one", "two"}));
    EXPECT_EQ(str(m.headers.at("authentication-results")), "two");
    ASSERT_TRUE(m.replyTo);
    EXPECT_EQ(str(m.replyTo->email), "help@x.com");
    EXPECT_EQ(str(*m.rfcMessageId), "<id@x>");
}

TEST(MessageDecoding, PartTextReadsTheDeclaredCharsetAndSkipsBadData) {
    // The byte E9 alone is not valid UTF-8, so this reads as é only when the declared charset is
    // honoured. The next case declares none and is read as UTF-8.
    EXPECT_EQ(str(*partText(u"text/plain", textPart("text/plain", "caf\xe9", q("text/plain; charset=ISO-8859-1")))),
              "caf\u00e9");
    EXPECT_EQ(str(*partText(u"text/plain", textPart("text/plain", "caf\xc3\xa9"))), "caf\u00e9");
    EXPECT_EQ(str(*partText(u"text/plain", textPart("text/plain", "\x1b$B$3$s$K$A$O\x1b(B",
                                                               q("text/plain; charset=iso-2022-jp")))),
              "\u3053\u3093\u306b\u3061\u306f");
    EXPECT_FALSE(partText(u"text/plain", textPart("TEXT/PLAIN", "x"))); // the type is compared exactly
    Part bad = textPart("text/plain", "x");
    // Padding in the middle is malformed base64, and the part gives no text rather than a partial
    // one.
    bad.body->data = QStringLiteral("ab=c");
    EXPECT_FALSE(partText(u"text/plain", bad));
    // A single base64 character carries 6 bits, too few for one byte.
    bad.body->data = QStringLiteral("a");
    EXPECT_FALSE(partText(u"text/plain", bad));
}

TEST(MessageDecoding, StripQuotedReply) {
    // What follows an attribution decides how much is cut. If the next non-blank line is quoted,
    // only the attribution and the quoted lines go, so "After the quote" stays; if it is not,
    // everything from the attribution on goes. Spaces before ">" still mark a quote, "on" in lower
    // case starts no attribution, and blank space is trimmed at the ends but not inside a line.
    const struct {
        const char16_t* text;
        const char16_t* kept;
    } cases[] = {
        {u"Yes.\nOn Mon, Jan 5 Mo wrote:\n> Ok?\n> Sure", u"Yes."},
        {u"Yes.\r\nOn Mon Mo wrote:\r\n\r\n> Ok?\r\nAfter the quote", u"Yes.\n\nAfter the quote"},
        {u"Yes.\nOn Mon Mo wrote:\nNot quoted\nmore", u"Yes."},
        {u"Yes.\nOn Mon Mo wrote:\n\n  \n", u"Yes."},
        {u"Top\n  -----Original Message-----\nFrom: x", u"Top"},
        {u"  > only quoted\n>", u""},
        {u"\n  Keep  indented\n\n", u"Keep  indented"},
        {u"on Mon x wrote:\n> kept? no", u"on Mon x wrote:"},
        {u"Yes.\r\r\nOn Mon Mo wrote:\r> Ok?\rLast", u"Yes.\n\nLast"},
        // Every line break ends a line; only the forwarded original and the
        // quote after an attribution are cut, not header blocks, rules of
        // underscores or attributions wrapped onto two lines.
        {u"One\u2028> two\nFrom: Ana\nSent: Monday", u"One\nFrom: Ana\nSent: Monday"},
        {u"Top\n________________________________\nBelow", u"Top\n________________________________\nBelow"},
        {u"Top\nOn Mon, Jan 5, Mo <mo@x.com>\nwrote:\n> Ok?", u"Top\nOn Mon, Jan 5, Mo <mo@x.com>\nwrote:"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(str(stripQuotedReply(q(c.text))), str(q(c.kept))) << str(q(c.text));
}

TEST(MessageDecoding, AttachmentsAndCalendarParts) {
    // The body has a size but no data, so attachments must be listed from the part's description
    // alone.
    auto named = [](const char* type, const char* name, std::vector<GmailMessageResource::Header> headers = {}) {
        Part p;
        p.mimeType = QString::fromLatin1(type);
        p.filename = QString::fromLatin1(name);
        p.headers = headers;
        p.body = GmailMessageResource::Body{std::nullopt, 1234};
        return p;
    };
    Part top;
    top.mimeType = QStringLiteral("multipart/mixed");
    // Three of the parts end up listed. An image with a Content-ID or an inline disposition
    // belongs to the body, while one marked as an attachment counts. Calendar files and signatures
    // are left out, and the name " Report.pdf " is trimmed.
    top.parts = GmailMessageResource::Parts{
        named("application/pdf", " Report.pdf ", {{"Content-Disposition", "attachment"}}),
        named("image/png", "logo.png", {{"Content-ID", "<x>"}}),
        named("image/jpeg", "photo.jpg", {{"Content-Disposition", "INLINE; x"}}),
        named("image/jpeg", "shared.jpg", {{"Content-Disposition", "attachment"}}),
        named("application/octet-stream", "event.ICS"),
        named("application/pkcs7-signature", "smime.p7s"),
        named("application/pgp-signature", "sig.asc"),
        named("TEXT/Calendar", ""),
    };
    // A part with just a filename checks the fallbacks: the type becomes application/octet-stream
    // and the size stays unset.
    top.parts->push_back(Part{});
    top.parts->back().filename = QStringLiteral("notype");
    const EmailAttachments a = attachmentsOfPart(&top);
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0], (EmailAttachment{"Report.pdf", "application/pdf", 1234}));
    EXPECT_EQ(str(a[1].name), "shared.jpg");
    EXPECT_EQ(a[2], (EmailAttachment{"notype", "application/octet-stream", std::nullopt}));
    EXPECT_TRUE(containsCalendarPart(&top, calendarTypes()));
    // The order matters: "notype" goes first, which makes the TEXT/Calendar part the last one for
    // the erase. What remains still includes event.ICS.
    top.parts->pop_back();
    top.parts->erase(top.parts->end() - 1);
    EXPECT_FALSE(containsCalendarPart(&top, calendarTypes())); // a ".ics" name alone is no calendar data
}

TEST(MessageDecoding, AuthenticationResults) {
    using GmailAuthentication::parse;
    // These four are refused outright: a quoted value, the same property given twice, and a
    // comment whose brackets do not balance on either side.
    EXPECT_FALSE(parse(u"mx.google.com; dkim=pass header.d=\"x.com\""));
    EXPECT_FALSE(parse(u"mx.google.com; dkim=pass header.i=a header.i=b"));
    EXPECT_FALSE(parse(u"mx.google.com; dkim=pass (unclosed"));
    EXPECT_FALSE(parse(u"mx.google.com; dkim=pass )"));
    // Covers what is tolerated: a version after the server name, nested comments, an empty entry
    // between semicolons and an entry without a result, which is dropped. Names and values come
    // out in lower case, and two methods remain.
    const auto r = parse(u"MX.Google.com 1; dkim=PASS (good (nested) sig) header.i=@X.com header.s=s1; spf=neutral;; "
                         "noequals x=y");
    ASSERT_TRUE(r);
    EXPECT_EQ(str(*r->authservId), "mx.google.com");
    ASSERT_EQ(r->methods.size(), 2u);
    EXPECT_EQ(r->methods[0], (GmailAuthentication::Method{"dkim", "pass", {{"header.i", "@x.com"}, {"header.s", "s1"}}}));
    EXPECT_EQ(str(r->methods[1].method), "spf");

    const QString google = QStringLiteral("mx.google.com; ");
    // A DMARC pass must name the sender's exact domain, and a DMARC fail outweighs a passing DKIM
    // signature or a second DMARC pass. Without a DMARC verdict, DKIM may vouch from a parent
    // domain: acme.com covers mail.acme.com, but the bare "com" covers nothing.
    const struct {
        const char* sender;
        std::vector<const char*> values;
        bool vouched;
    } cases[] = {
        {"a@acme.com", {"dmarc=pass header.from=acme.com"}, true},
        {"a@acme.com", {"dmarc=pass header.from=other.com"}, false},
        {"a@acme.com", {"dmarc=fail header.from=acme.com; dkim=pass header.d=acme.com"}, false},
        {"a@mail.acme.com", {"dkim=pass header.d=acme.com"}, true},
        {"a@mail.acme.com", {"dmarc=none header.from=mail.acme.com; dkim=pass header.i=@acme.com"}, true},
        {"a@acme.com", {"dkim=pass header.d=evil.com"}, false},
        {"a@acme.com", {"dkim=pass header.d=com"}, false},
        {"a@acme.com", {"dmarc=pass header.from=acme.com; dmarc=fail header.from=acme.com"}, false},
        {"acme.com", {"dmarc=pass header.from=acme.com"}, false},
    };
    for (const auto& c : cases) {
        TextList values;
        for (const char* v : c.values)
            values.push_back(google + QString::fromLatin1(v));
        EXPECT_EQ(isSenderAuthenticated(QString::fromLatin1(c.sender), values), c.vouched) << c.values.front();
    }
    // Only Google's own header counts, and a broken header before it ends the walk.
    EXPECT_FALSE(isSenderAuthenticated(u"a@acme.com", {"evil.example; dmarc=pass header.from=acme.com"}));
    // A well-formed result from another host is skipped, so the Google one behind it is still
    // reached.
    EXPECT_TRUE(isSenderAuthenticated(u"a@acme.com", {"other.host; spf=pass", google + "dmarc=pass header.from=acme.com"}));
    EXPECT_FALSE(isSenderAuthenticated(u"a@acme.com", {"\"quoted\"", google + "dmarc=pass header.from=acme.com"}));
}

TEST(RawMessage, HeaderWordsParametersAndTransferEncodings) {
    // White space between two adjacent encoded words is dropped; the space before the euro sign
    // comes from inside the second word. Underscores stand for spaces in the q form.
    EXPECT_EQ(str(decodeEncodedWords(u"=?utf-8?q?caf=C3=A9_au_lait?= =?UTF-8?B?IOKCrA==?= x")), "caf\u00e9 au lait \u20ac x");
    EXPECT_EQ(str(decodeEncodedWords(u"=?bogus")), "=?bogus");
    // With the flag set, the text is an address list. A decoded comma would split the name into
    // two entries, so the name is put in quotes.
    EXPECT_EQ(str(decodeEncodedWords(u"=?UTF-8?B?QSwgQg==?= <a@x.com>", true)), "\"A, B\" <a@x.com>");
    // The name is already quoted here, so a decoded quote mark is escaped instead of ending the
    // string early.
    EXPECT_EQ(str(decodeEncodedWords(u"\"=?UTF-8?B?QSJC?=\" <a@x.com>", true)), "\"A\\\"B\" <a@x.com>");
    EXPECT_EQ(str(*mimeParameter(u"text/plain; Charset=\"ISO-8859-1\"; format=flowed", u"charset")), "ISO-8859-1");
    EXPECT_EQ(str(*mimeParameter(u"multipart/mixed;\tboundary=abc", u"boundary")), "abc");
    EXPECT_FALSE(mimeParameter(u"text/plain", u"charset"));
    // =3D becomes "=" and "=" before a line break joins the lines. A lone "=", the non-hex =ZZ and
    // the cut-off =4 are left as written.
    EXPECT_EQ(decodeQuotedPrintable("a=3Db=\r\nc = =ZZ=4"), QByteArray("a=bc = =ZZ=4"));
    // The line break is skipped, and the padding ends the data, so "junk" is ignored.
    EXPECT_EQ(decodeLenientBase64("SGVs\r\nbG8=junk"), QByteArray("Hello"));
}

} // namespace
} // namespace brx

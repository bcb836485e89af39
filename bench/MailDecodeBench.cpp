// Decoding Gmail messages as the inbox read gets them: the JSON resource of
// the "full" format with a multipart/alternative body in base64url, about
// 20 KB each, into EmailMessage values (body, rich body, addresses, preview).
#include "foundation/HtmlMailText.h"
#include "google/MessageDecoding.h"
#include "google/RawMessage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>

namespace brx {
namespace {

// Plain ASCII, so a character count of the bodies built from it is also their count of UTF-8
// bytes; the part sizes below rely on that.
const QString kParagraph = QStringLiteral(
    "Thanks for sending the draft over. I had a look at the numbers with the team this morning and most of it "
    "reads well; the one open point is the rollout date for the second region, which depends on the vendor. "
    "Could we talk it through on a short call this week, and would Thursday the 20th suit you? ");

QJsonObject header(const char* name, const QString& value) {
    return QJsonObject{{"name", QString::fromLatin1(name)}, {"value", value}};
}

// One message of about 20 KB of JSON: 7 KB of text, the same as 8 KB of
// HTML with links and a quoted reply, and the usual headers.
QByteArray typicalMessage(int n) {
    QString plain, html = QStringLiteral("<html><head><style>p{margin:0}</style></head><body><div dir=\"ltr\">");
    for (int i = 0; i < 20; ++i) {
        plain += kParagraph + u'\n';
        // The call to arg binds to the last literal alone and fills both of its %1 marks, so
        // paragraph 3 links to doc/3 with the text "doc 3".
        html += QStringLiteral("<p style=\"font-family:Arial\">") + kParagraph +
                QStringLiteral("<a href=\"https://example.com/doc/%1\">doc %1</a></p>").arg(i);
    }
    // Both bodies end in a quoted reply, each in its own form: an attribution line with "> " lines
    // here, a gmail_quote block in the HTML.
    plain += QStringLiteral("\nOn Mon, Dec 14, 2026 at 10:00 AM Mo Reyes <mo@x.com> wrote:\n> Earlier text\n> More\n");
    html += QStringLiteral("</div><blockquote class=\"gmail_quote\">Earlier text</blockquote></body></html>");
    // The data is base64url of the plain UTF-8 text in both parts. The HTML part still names
    // quoted-printable in its headers, but its body is not encoded that way, so undoing that
    // encoding as well would damage text such as style="font-family:Arial".
    const QJsonArray parts{
        QJsonObject{{"mimeType", "text/plain"},
                    {"headers", QJsonArray{header("Content-Type", "text/plain; charset=\"UTF-8\"")}},
                    {"body", QJsonObject{{"size", plain.size()}, {"data", base64UrlText(plain.toUtf8())}}}},
        QJsonObject{{"mimeType", "text/html"},
                    {"headers", QJsonArray{header("Content-Type", "text/html; charset=\"UTF-8\""),
                                           header("Content-Transfer-Encoding", "quoted-printable")}},
                    {"body", QJsonObject{{"size", html.size()}, {"data", base64UrlText(html.toUtf8())}}}}};
    // The quoted name "Lee, Ann" holds a comma, so To has two addresses although a split at every
    // comma would give three pieces. The Date and Received headers give the same instant in two
    // zones: 10:30 at +0100 is 01:30 at -0800.
    const QJsonArray headers{
        header("Delivered-To", "mo@x.com"),
        header("Received", "by 2002:a05:6a10:1234 with SMTP id abc; Tue, 15 Dec 2026 01:30:00 -0800 (PST)"),
        header("Authentication-Results", "mx.google.com; dkim=pass header.i=@acme.com header.s=s1; spf=pass; "
                                         "dmarc=pass (p=NONE) header.from=acme.com"),
        header("From", "Ana Lima <ana@acme.com>"),
        header("To", "Mo Reyes <mo@x.com>, \"Lee, Ann\" <ann@acme.com>"),
        header("Cc", "team@acme.com"),
        header("Subject", QStringLiteral("Re: Rollout plan %1").arg(n)),
        header("Date", "Tue, 15 Dec 2026 10:30:00 +0100"),
        header("Message-ID", QStringLiteral("<CAF%1@mail.gmail.com>").arg(n)),
        header("References", "<CAE1@mail.gmail.com> <CAE2@mail.gmail.com>"),
        header("In-Reply-To", "<CAE2@mail.gmail.com>"),
        header("MIME-Version", "1.0"),
        header("Content-Type", "multipart/alternative; boundary=\"000000000000abcdef\"")};
    // The internal date is a string of milliseconds, not a number, and the snippet carries an HTML
    // entity (&amp;) that is not part of the plain text.
    const QJsonObject resource{
        {"id", QStringLiteral("18c%1").arg(n)},
        {"threadId", "18c0"},
        {"labelIds", QJsonArray{"INBOX", "UNREAD", "CATEGORY_PERSONAL"}},
        {"snippet", "Thanks for sending the draft over. I had a look at the numbers with the team this morning &amp; "},
        {"internalDate", "1797523200123"},
        {"payload", QJsonObject{{"mimeType", "multipart/alternative"}, {"headers", headers}, {"parts", parts}}}};
    return QJsonDocument(resource).toJson(QJsonDocument::Compact);
}

// The messages are built before the timed loop and differ in id, subject and Message-ID only. One
// iteration decodes all thousand, so a result of 50 ms means 50 microseconds a message.
void BM_DecodeThousandGmailMessages(benchmark::State& state) {
    std::vector<QByteArray> messages;
    qint64 bytes = 0;
    for (int i = 0; i < 1000; ++i) {
        messages.push_back(typicalMessage(i));
        bytes += messages.back().size();
    }
    for (auto _ : state) {
        for (const QByteArray& json : messages) {
            const auto resource = decodeGmailMessage(json);
            EmailMessage m = emailMessage(*resource);
            benchmark::DoNotOptimize(m);
        }
    }
    state.counters["KB per message"] = double(bytes) / 1000.0 / 1024.0;
}
BENCHMARK(BM_DecodeThousandGmailMessages)->Unit(benchmark::kMillisecond);

// A megabyte of one opener that never closes ("<!--", "<!", "<a "), read as
// both texts of an HTML body.
void BM_HtmlMailTextOfCraftedMegabyte(benchmark::State& state) {
    // The benchmark's argument is an index into this array, so the range registered below must
    // change with its length.
    const char16_t* openers[] = {u"<!--", u"<!", u"<a "};
    const QString unit = QString::fromUtf16(openers[state.range(0)]);
    QString html;
    // The units are 4, 2 and 3 characters long, which makes 250,000, 500,000 or 333,334 openers. A
    // reader that searched to the end of the text from each of them would need time that grows
    // with the square of the length.
    while (html.size() < 1'000'000)
        html += unit;
    for (auto _ : state) {
        HtmlMailText text = htmlToText(html);
        benchmark::DoNotOptimize(text);
    }
    state.SetLabel(unit.toStdString());
}
BENCHMARK(BM_HtmlMailTextOfCraftedMegabyte)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BENCHMARK_MAIN();

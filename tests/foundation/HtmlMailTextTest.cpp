#include "foundation/HtmlMailText.h"

#include "tests/support/Text.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;
using test::str;

TEST(HtmlMailText, PlainAndMarkdownHalves) {
    const struct {
        const char16_t* html;
        const char16_t* plain;
        const char16_t* markdown; // null: the same as the plain text
    } cases[] = {
        {u"<p>Hello&nbsp;<b>there</b></p><p>Bye</p>", u"Hello there\n\nBye", nullptr},
        {u"<ul><li>One<li>Two</ul>", u"\u2022 One\n\u2022 Two", nullptr},
        {u"<div style=\"display: none\">x<div>y</div></div>after", u"after", nullptr},
        {u"<span style='font-size:0px'>gone</span><span style=\"font-size:0.5em\">kept</span>", u"kept", nullptr},
        {u"<div style=\"font-size:0\">a<span style=\"font-size:12px\">b</span>c</div>", u"b", nullptr},
        {u"<input type=\"hidden\">x<div hidden>y</div><div data-hidden=\"1\">z</div>", u"x\nz", nullptr},
        {u"<img style=\"display:none\">after", u"after", nullptr},
        {u"<a href=\"https://x.com/a b(1)\">Read more</a>", u"Read more", u"[Read more](https://x.com/a%20b%281%29)"},
        {u"<a href=\"HTTPS://X.com\">Go</a> <a href=\"MailTo:a@x.com\">Ann</a> <a href=\"ftp://x.com\">F</a>", u"Go Ann F",
         u"[Go](HTTPS://X.com) [Ann](MailTo:a@x.com) F"},
        {u"<a href=\"https\u00e9://x.com\">G</a>", u"G", nullptr},
        {u"<a href=\"#top\">Top</a> <a href=\"javascript:x\">Run</a>", u"Top Run", nullptr},
        // An address with a line break or another control character in it
        // is not written as a link.
        {u"<a href=\"https://x.com/&#10;y\">Go</a> <a href=\"https://x.com/\ty\">Tab</a>", u"Go Tab", nullptr},
        {u"<a href=\"https://x.com\">two<br>lines</a>", u"two\nlines", nullptr},
        // An address whose quote never closes is read bare, quote and all:
        // no link, and no later href is looked for.
        {u"<a href=\"https://a.com href=https://b.com>Go</a>", u"Go", nullptr},
        {u"a * b _c_ [d] ~e~ `f` \\", u"a * b _c_ [d] ~e~ `f` \\", u"a \\* b \\_c\\_ \\[d\\] \\~e\\~ \\`f\\` \\\\"},
        {u"<table><tr><td>A</td><td>B</td></tr></table>", u"A B", nullptr},
        {u"<br><br><br><br>word<br><br><br><br>next", u"word\n\nnext", nullptr},
        {u"<td>$</td><td>12</td><td>99</td>", u"$12.99", nullptr},
        {u"a$ 12 99 \u00a3 3 50", u"a$ 12 99 \u00a33.50", nullptr},
        {u"<p>\u20ac 1,299 99 and \u20ac 5 5</p>", u"\u20ac1,299.99 and \u20ac 5 5", nullptr},
        {u"&#x41;&#65;&amp;&bogus;&#xD800;", u"AA&&bogus;&#xD800;", nullptr},
        {u"a <!-- never closed b", u"a <!-- never closed b", nullptr},
        {u"a <!-- c --> b <!DOCTYPE html> c<?xml?>", u"a b c", nullptr},
        {u"<head><title>T</title><style>x</style></head><script>1<script>2</script>3</script>body", u"body", nullptr},
        {u"x < y and y<z", u"x < y and y<z", nullptr},
        {u"<P CLASS=x>Up</P>", u"Up", nullptr},
        {u"", u"", nullptr},
    };
    for (const auto& c : cases) {
        const HtmlMailText t = htmlToText(q(c.html));
        EXPECT_EQ(str(t.plain), str(q(c.plain))) << str(q(c.html));
        EXPECT_EQ(str(t.markdown), str(q(c.markdown ? c.markdown : c.plain))) << str(q(c.html));
    }
    EXPECT_EQ(str(htmlToText(u"<b>x</b>", HtmlMailHalves::plainOnly).markdown), "");
}

TEST(HtmlMailText, EscapeMarkdown) {
    EXPECT_EQ(str(escapeMarkdown(u"")), "");
    EXPECT_EQ(str(escapeMarkdown(u"*a* (b) #c")), "\\*a\\* (b) #c");
}

// A text full of "<" without a ">" stays quick: a megabyte of each opener
// that never closes is read in one pass, every "<" kept as text. (Rescanning
// to the end for each would take hours; the bound is loose for loaded
// machines.)
TEST(HtmlMailText, UnclosedOpenersAreLinear) {
    for (const char16_t* opener : {u"<!--", u"<!", u"<a ", u"<a<!--"}) {
        QString html;
        const QString unit = QString::fromUtf16(opener);
        while (html.size() < 1'000'000)
            html += unit;
        QElapsedTimer timer;
        timer.start();
        const HtmlMailText t = htmlToText(html);
        EXPECT_LT(timer.elapsed(), 2000) << str(unit);
        EXPECT_EQ(t.plain.size(), unit == u"<a " ? html.size() - 1 : html.size()) << str(unit);
    }
}

} // namespace
} // namespace brx

#include "meetings/RenderPost.h"

#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx::renderPostTest {
namespace {

using test::q;

struct Row {
    const char* text;
    const char* shown;
};

TEST(RenderPost, SlackBoldThenInlineMarkdownEverythingElseText) {
    const Row rows[] = {
        {"Next steps from *Launch sync*:", "Next steps from <b>Launch sync</b>:"},
        {"*one* and *two*", "<b>one</b> and <b>two</b>"},
        // A line break between the asterisks, a lone one and an empty pair
        // stay as written.
        {"*a\nb*", "*a<br>b*"},
        {"5 * 3", "5 * 3"},
        {"**", "**"},
        {"*a**b*", "<b>a</b><b>b</b>"},
        // A run that Markdown would not read as bold stays as written.
        {"* a* b", "* a* b"},
        // The rest is read as inline Markdown.
        {"_it_ and `*code* \\*`", "<i>it</i> and <tt>*code* \\*</tt>"},
        {"`unclosed *x*", "`unclosed <b>x</b>"},
        {"5 * `a*b`", "5 * <tt>a*b</tt>"},
        {"a\\*b\\* \\*c*", "a\\*b\\* \\<b>c</b>"},
        {"\\_x\\_", "_x_"},
        // Underscores inside a word draw no emphasis, as Slack draws none.
        {"N10__x__y", "N10__x__y"},
        {"`a` then *b _c_*", "<tt>a</tt> then <b>b <i>c</i></b>"},
        {"See [the doc](https://docs.example.com/a)", "See <a href=\"https://docs.example.com/a\">the doc</a>"},
        // Only links outside text may open are links; block syntax stays.
        {"[a](file:///x)", "a"},
        {"# head\n- item", "# head<br>- item"},
        {"<img src=\"http://x/y.png\">", "&lt;img src=&quot;http://x/y.png&quot;&gt;"},
        // Slack's entities read back as the characters, then escaped again.
        {"&lt;!channel&gt; &amp; co", "&lt;!channel&gt; &amp; co"},
        {"&amp;lt;b&amp;gt;", "&amp;lt;b&amp;gt;"},
        {"*&lt;b&gt;*", "<b>&lt;b&gt;</b>"},
        // Line breaks and runs of spaces as written.
        {"a\n\n  b", "a<br><br>&nbsp;&nbsp;b"},
        {"a   b", "a &nbsp;&nbsp;b"},
        {"", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(meetings::renderPost(q(row.text)), q(row.shown)) << row.text;
}

} // namespace
} // namespace brx::renderPostTest

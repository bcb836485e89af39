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

TEST(RenderPost, BoldOnlyEverythingElseText) {
    const Row rows[] = {
        {"Next steps from *Launch sync*:", "Next steps from <b>Launch sync</b>:"},
        {"*one* and *two*", "<b>one</b> and <b>two</b>"},
        // A line break between the asterisks, a lone one and an empty pair
        // stay as written.
        {"*a\nb*", "*a<br>b*"},
        {"5 * 3", "5 * 3"},
        {"**", "**"},
        {"*a**b*", "<b>a</b><b>b</b>"},
        // Nothing else is markup: links, tags and Markdown stay text.
        {"[a](file:///x)", "[a](file:///x)"},
        {"<img src=\"http://x/y.png\">", "&lt;img src=&quot;http://x/y.png&quot;&gt;"},
        {"_it_ `code` # head", "_it_ `code` # head"},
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

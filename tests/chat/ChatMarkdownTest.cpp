// Answer Markdown cut into blocks.

#include "chat/ChatMarkdown.h"

#include <gtest/gtest.h>

namespace brx::chat_markdown_test {

using namespace brx::chat::ChatMarkdown;
using K = Block::Kind;

// This helper and the ones below build expected blocks by hand, setting just the fields their kind
// uses and leaving the rest as Block::of made them.
Block para(QString t) { return Block::of(K::paragraph, std::move(t)); }
Block quote(QString t) { return Block::of(K::quote, std::move(t)); }
Block heading(int level, QString t) {
    Block b = Block::of(K::heading, std::move(t));
    b.level = level;
    return b;
}
Block rule() { return Block::of(K::rule); }
Block bullets(std::vector<Item> items) {
    Block b = Block::of(K::bullets);
    b.items = std::move(items);
    return b;
}
// start carries the first number alone: "3) a\n7. b" expects start 3 and two items, and the 7
// leaves no trace.
Block numbered(int start, std::vector<Item> items) {
    Block b = Block::of(K::numbered);
    b.start = start;
    b.items = std::move(items);
    return b;
}
// An absent language is nullopt, not an empty string. A fence opened on the last line still
// expects a block, with empty text.
Block code(std::optional<QString> language, QString text) {
    Block b = Block::of(K::code, std::move(text));
    b.language = std::move(language);
    return b;
}

struct Row {
    const char* what;
    QString text;
    std::vector<Block> blocks;
};

TEST(ChatMarkdown, Blocks) {
    for (const Row& row : {
             // Indents in the levels row: two spaces give 1, a tab gives 2, and the far deeper
             // indent of d gives 3, the same as six spaces in the test below. In the swift row the
             // fence opens with three backticks, so the two-backtick line and the tildes stay
             // code, and the indented run of four closes it.
             Row{"empty", "", {}},
             Row{"blank lines", "\n  \n\t\n", {}},
             Row{"paragraphs", "  one\ntwo  \n\nthree", {para("one\ntwo"), para("three")}},
             Row{"rules", "- - -\n***\n--", {rule(), rule(), para("--")}},
             Row{"not headings", "#tag\n####### seven", {para("#tag\n####### seven")}},
             Row{"heading with closing run", "## Title ##", {heading(2, "Title")}},
             Row{"heading keeps touching hashes", "# C# #", {heading(1, "C#")}},
             Row{"numbered with ) and ignored numbers", "3) a\n7. b", {numbered(3, {{"a", 0}, {"b", 0}})}},
             Row{"kinds switch lists", "1. a\n- b\n* c\n+ d\n2. e",
                 {numbered(1, {{"a", 0}}), bullets({{"b", 0}, {"c", 0}, {"d", 0}}), numbered(2, {{"e", 0}})}},
             Row{"continuation and after a blank", "- a\nmore\n\nafter", {bullets({{"a more", 0}}), para("after")}},
             Row{"blank inside a list", "- a\n\n- b", {bullets({{"a", 0}, {"b", 0}})}},
             Row{"levels", "- a\n  - b\n\t- c\n          - d", {bullets({{"a", 0}, {"b", 1}, {"c", 2}, {"d", 3}})}},
             Row{"quote then text", "> q1\n>q2\ntext", {quote("q1\nq2"), para("text")}},
             Row{"quotes split by a blank", "> a\n\n> b", {quote("a"), quote("b")}},
             Row{"code keeps indentation", "para\n```swift extra\n  - x\n# y\n``\n~~~\n  ````  \nafter",
                 {para("para"), code("swift", "  - x\n# y\n``\n~~~"), para("after")}},
             Row{"a run followed by text does not close", "~~~\na\n~~~ b\n~~~", {code(std::nullopt, "a\n~~~ b")}},
             Row{"backtick info with a backtick", "``` a`b", {para("``` a`b")}},
             Row{"tilde info of two words", "~~~ py thon\nx\n~~~", {code("py", "x")}},
             Row{"open fence at the end", "```\nlast", {code(std::nullopt, "last")}},
             Row{"fence on the last line", "text\n```", {para("text"), code(std::nullopt, "")}},
             Row{"line ends", "a\r\nb\rc\n\r\nd", {para("a\nb\nc"), para("d")}},
         })
        EXPECT_EQ(parse(row.text), row.blocks) << row.what;
}

TEST(ChatMarkdown, FencesAndIndents) {
    EXPECT_EQ(openingFence(u"``"), std::nullopt);
    const auto fence = openingFence(u"````  js  x");
    // Stops here on nullopt, since the next lines dereference the optional.
    ASSERT_TRUE(fence);
    EXPECT_EQ(fence->marker, u'`');
    EXPECT_EQ(fence->length, 4);
    EXPECT_EQ(fence->language, "js");
    // These values fit half the indent width rounded down, with a tab counting as four columns: 1
    // / 2 is 0, 3 / 2 is 1, 4 / 2 is 2 and 6 / 2 is 3.
    EXPECT_EQ(indentLevel(u""), 0);
    EXPECT_EQ(indentLevel(u" "), 0);
    EXPECT_EQ(indentLevel(u"   "), 1);
    EXPECT_EQ(indentLevel(u"\t"), 2);
    EXPECT_EQ(indentLevel(u"      "), 3);
}

} // namespace brx::chat_markdown_test

/*
 * Checks how raw message text turns into highlighted spans, question sentences and styled HTML.
 * The first test compares the spans and sentences found; the second compares the markup built from
 * a message and from bold phrases, character for character.
 */
#include "list/QuestionHighlight.h"
#include "ui/SentenceText.h"

#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using list::TextSpan;
using test::q;

TEST(MarkedTextTest, TheFirstPlaceOfEachQuestionIsHighlightedInTheCleanedText) {
    const struct {
        const char* text;
        // The flag is true for a question; the spans joined in order give the whole cleaned text.
        std::vector<TextSpan> spans;
    } cases[] = {
        {"No questions here.\n\n  Just   facts.", {{"No questions here. Just facts.", false}}},
        {"Hi. Can you see [the doc](https://x.example/a?b)? Thanks.",
         {{"Hi. ", false}, {"Can you see the doc?", true}, {" Thanks.", false}}},
        {"Ready? Ready? Go.", {{"Ready?", true}, {" Ready? Go.", false}}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list::questionHighlightSpans(q(c.text)), c.spans) << c.text;
    EXPECT_EQ(list::questionSentences("Hi. Ready?\nOr not?"), (std::vector<QString>{"Ready?", "Or not?"}));
}

TEST(MarkedTextTest, OutsideTextIsEscapedAndOnlyOurOwnMarkupIsEmitted) {
    const QString html = list::questionHighlighted(
        "<img src=\"http://127.0.0.1:9/p.png\"> & <b>you</b>? <a href='x'>no</a>", QColor(0, 0, 255, 40), Qt::black);
    // Alpha 40 of 255 is written as 0.157, and apostrophes stay unescaped, unlike double quotes.
    EXPECT_EQ(html, "<span style=\"background-color:rgba(0,0,255,0.157); color:rgba(0,0,0,1.000)\">&lt;img "
                    "src=&quot;http://127.0.0.1:9/p.png&quot;&gt; &amp; &lt;b&gt;you&lt;/b&gt;?</span> &lt;a "
                    "href='x'&gt;no&lt;/a&gt;");

    const struct {
        // Neighbouring bold phrases share one element: "Dana " and "needs " come out inside a
        // single pair of tags.
        std::vector<list::Phrase> phrases;
        const char* styled;
    } cases[] = {
        {{}, ""},
        {{{"Dana ", true}, {"needs ", true}, {"the <b>deck</b>", false}}, "<b>Dana needs </b>the &lt;b&gt;deck&lt;/b&gt;"},
        {{{"A & B", false}, {" by Friday", true}}, "A &amp; B<b> by Friday</b>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list::sentenceStyledText(c.phrases), q(c.styled)) << c.styled;
}

} // namespace
} // namespace brx

/*
 * Runs a table of raw lines through cleanTodoLine, then checks how splitReplyTodo parts a reply's
 * text from its marked to-do.
 */
#include "list/TodoLine.h"

#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;

TEST(TodoLineTest, AToDoLineIsCleanedOrRefused) {
    const struct {
        const char* line;
        // Null means the line must be refused: nine words pass but ten do not.
        const char* title;
    } cases[] = {
        {"To-do: \u201cSend Ana the deck.\u201d", "Send Ana the deck"},
        {"\n\n  - **book the room for Bo**", "Book the room for Bo"},
        {"Book the room!!.", "Book the room"},
        {"\u2022 `Review   the\tcontract`", "Review the contract"},
        {"Send the user the deck", nullptr},
        {"Send Ana the [deck]", nullptr},
        {"Send Ana the deck \U0001F389", nullptr},
        {"One two three four five six seven eight nine", "One two three four five six seven eight nine"},
        {"One two three four five six seven eight nine ten", nullptr},
        {" \n ", nullptr},
    };
    // A failed row prints its raw line, and the remaining rows still run.
    for (const auto& c : cases)
        EXPECT_EQ(cleanTodoLine(q(c.line)), c.title ? std::optional<QString>(q(c.title)) : std::nullopt) << c.line;
    EXPECT_FALSE(cleanTodoLine(std::nullopt).has_value());

    // Both marker lines leave the text, whatever their case or indent, and the later one wins:
    // "first" is dropped and "Book it" comes back trimmed.
    const MarkerSplit split = splitReplyTodo(u"Sure.\n to-do: first\nThanks\nTO-DO:  Book it  ");
    EXPECT_EQ(split.text, "Sure.\nThanks");
    EXPECT_EQ(split.value, "Book it");
    EXPECT_FALSE(splitReplyTodo(u"Sure.").value.has_value());
}

} // namespace
} // namespace brx

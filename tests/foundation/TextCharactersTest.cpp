// Cutting text between user-perceived characters: never inside a surrogate
// pair, a joined emoji, a flag or a letter with its accents.
#include "foundation/TextCharacters.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;

TEST(CharacterBoundary, FallsBeforeACharacterThePositionWouldSplit) {
    const QString family = q("\U0001F469\u200D\U0001F467"); // woman, joiner, girl: one character of 5 units
    const QString flag = q("\U0001F1E9\U0001F1EA");          // two regional indicators: one character of 4 units
    struct Case {
        const char* name;
        QString text;
        qsizetype position;
        qsizetype boundary;
    };
    const Case cases[] = {
        {"between letters", q("abc"), 2, 2},
        {"inside a surrogate pair", q("ab\U0001F600c"), 3, 2},
        {"after a surrogate pair", q("ab\U0001F600c"), 4, 4},
        {"inside a joined emoji", q("a") + family + q("b"), 4, 1},
        {"inside a flag", q("a") + flag + q("b"), 3, 1},
        {"between two flags", flag + flag, 4, 4},
        {"before a combining accent", q("xe\u0301y"), 2, 1},
        {"the start", q("abc"), 0, 0},
        {"past the end", q("abc"), 9, 3},
        {"before the start", q("abc"), -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(characterBoundaryBefore(c.text, c.position), c.boundary);
    }
}

} // namespace
} // namespace brx

// The TOML reader: what it keeps under which key path, and where it stops on
// text that is not TOML, counted in Unicode scalars.
#include "agents/TOMLReader.h"

#include <gtest/gtest.h>

namespace brx::agents {
namespace {

using TOMLReader::Document;
using TOMLReader::Other;

// Each argument becomes one path segment and is never split, so "a:b" or "[0]" stands for a single
// key even with punctuation in it.
QStringList path(std::initializer_list<const char*> parts) {
    QStringList out;
    for (const char* p : parts)
        out.append(QString::fromUtf8(p));
    return out;
}

TEST(TOMLReader, KeepsStringsAndBooleansUnderTheirFullPaths) {
    struct Case {
        const char* text;
        Document expected;
    };
    // Other{} marks a value that was read but whose content is not kept: here a number, a date or
    // an array. Array-of-tables entries get a counted segment, so the second [[servers]] files its
    // name under servers, [1], name. A repeated key keeps its later value. In the multi-line
    // string that ends in five quotes, the last three close it and the first two belong to the
    // text, giving ab"".
    const Case cases[] = {
        {"a = 1\nb = true\nc = 'x'", {{path({"a"}), Other{}}, {path({"b"}), true}, {path({"c"}), QStringLiteral("x")}}},
        {"[features]\ncodex_hooks = false # off\n", {{path({"features", "codex_hooks"}), false}}},
        {"[hooks.state.\"a:b\"]\ntrusted_hash = 'h'", {{path({"hooks", "state", "a:b", "trusted_hash"}), QStringLiteral("h")}}},
        {"[ profiles . 'work' ]\n features.hooks = true",
         {{path({"profiles", "work", "features", "hooks"}), true}}},
        {"[[servers]]\nname = 'x'\n[[servers]]\nname = 'y'",
         {{path({"servers", "[0]", "name"}), QStringLiteral("x")}, {path({"servers", "[1]", "name"}), QStringLiteral("y")}}},
        // An inline table's entries are kept, the table itself is not; one
        // inside an array is read and not kept.
        {"point = { x = 1, y = 'z', }", {{path({"point", "x"}), Other{}}, {path({"point", "y"}), QStringLiteral("z")}}},
        {"a = [\n  1, # one\n  { b = 'no' },\n  [2, 3],\n]\n", {{path({"a"}), Other{}}}},
        {"at = 2024-05-01 10:00:00", {{path({"at"}), Other{}}}},
        {"k = 1\nk = 'later'", {{path({"k"}), QStringLiteral("later")}}},
        {"s = \"q\\\" \\\\ \\t\\u00e9\\U0001F600\\x41\"", {{path({"s"}), QStringLiteral("q\" \\ \t\u00e9\U0001F600A")}}},
        {"m = \"\"\"ab\"\"\"\"\"", {{path({"m"}), QStringLiteral("ab\"\"")}}},
        {"m = \"\"\"\nfirst \\\n   second\nthird\"\"\"", {{path({"m"}), QStringLiteral("first second\nthird")}}},
        {"l = '''\r\nC:\\dir\\'''", {{path({"l"}), QStringLiteral("C:\\dir\\")}}},
        {"# only a comment\n\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = TOMLReader::parse(QString::fromUtf8(c.text));
        // The assertion ends the whole test on a failed parse, since reading *read without a value
        // would be undefined. The offset printed tells where the reader stopped.
        ASSERT_TRUE(read) << read.error().offset;
        // The whole document is compared, so a key kept by mistake fails the case just as a
        // missing one does.
        EXPECT_EQ(*read, c.expected);
    }
}

TEST(TOMLReader, StopsAtTheFirstErrorCountingUnicodeScalars) {
    struct Case {
        const char* text;
        qint64 offset;
    };
    const Case cases[] = {
        {"a = 1 b", 6},
        {"a", 1},
        {"[a", 2},
        {"[[a]", 4},
        {"a = ", 4},
        {"s = \"\\q\"", 6},
        {"s = \"\\uD800\"", 7},
        {"s = \"\\u12\"", 7},
        {"s = \"a\nb\"", 6},
        {"s = 'open", 9},
        {"m = \"\"\"a\"\"\"\"\"\"", 8},
        {"a = [1 2]", 7},
        {"t = { x = 1 y = 2 }", 12},
        {"a.=1", 2},
        // One scalar for an accented letter, two for a flag.
        {"k = '\u00e9' x", 8},
        {"k = '\U0001F1F3\U0001F1F4' x", 9},
        {"[\"\U0001F1F3\U0001F1F4\"] x", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = TOMLReader::parse(QString::fromUtf8(c.text));
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().offset, c.offset);
    }
}

} // namespace
} // namespace brx::agents

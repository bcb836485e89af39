#include "foundation/OrderedJSON.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <string_view>

namespace brx {

// Failure messages show values as their rendered text.
[[maybe_unused]] static void PrintTo(const OrderedJSON& v, std::ostream* os) {
    *os << OrderedJSON::render(QStringLiteral("  "), QString(), v).toStdString();
}

namespace {

const QString kTwo = QStringLiteral("  ");

OrderedJSON parsedOrdered(QByteArrayView text) {
    auto v = OrderedJSON::parse(text);
    EXPECT_TRUE(v) << text.toByteArray().toStdString() << " fails at " << (v ? 0 : v.error().offset);
    return v ? *v : OrderedJSON();
}

QString rendered(const OrderedJSON& v) { return OrderedJSON::render(kTwo, QString(), v); }

QString renderedAgain(QByteArrayView text) { return rendered(parsedOrdered(text)); }

// A coding agent's settings file as the writer lays it out: hooks nested in
// arrays of matchers, commands with escaped quotes, non-ASCII text, numbers in
// several spellings and a repeated key.
const char kSettings[] = R"json({
  "$schema": "https://json.schemastore.org/claude-code-settings.json",
  "model": "opus",
  "permissions": {
    "allow": [
      "Bash(npm run test:*)",
      "Read(~/.zshrc)"
    ],
    "deny": []
  },
  "hooks": {
    "PreToolUse": [
      {
        "matcher": "Bash|Edit|Write",
        "hooks": [
          {
            "type": "command",
            "command": "jq -r '.tool_input.command' | grep -q \"rm -rf /\" && exit 2 || exit 0",
            "timeout": 30
          }
        ]
      }
    ],
    "Stop": [
      {
        "matcher": "",
        "hooks": [
          {
            "type": "command",
            "command": "notify-send \"Fertig ✓\" 'Agent — schön' C:\\tmp\\x"
          }
        ]
      }
    ]
  },
  "env": {
    "GREETING": "héllo 😀 日本",
    "LAYOUT": "a\tb\nc\r\b\f",
    "RESET": "\u001b[0m",
    "NUL": "\u0000"
  },
  "numbers": [
    1.0,
    1e3,
    -0,
    1.50,
    1E+3,
    007,
    -12.5e-10,
    123456789012345678901234567890
  ],
  "enabled": true,
  "disabled": false,
  "nothing": null,
  "empty": {},
  "nested": [
    [],
    {},
    [
      {
        "deep": [
          null
        ]
      }
    ]
  ],
  "dup": 1,
  "dup": 2
})json";

TEST(OrderedJSON, SettingsFileRendersBackByteForByte) {
    const OrderedJSON doc = parsedOrdered(kSettings);
    EXPECT_EQ(rendered(doc).toUtf8(), QByteArray(kSettings));

    // The escapes are resolved in the value.
    const auto pre = doc.member(QStringLiteral("hooks"))->member(QStringLiteral("PreToolUse"));
    ASSERT_TRUE(pre && pre->asArray());
    const auto hook = (*(*pre->asArray())[0].member(QStringLiteral("hooks"))->asArray())[0];
    EXPECT_EQ(hook.member(QStringLiteral("command"))->asString(),
              QStringLiteral("jq -r '.tool_input.command' | grep -q \"rm -rf /\" && exit 2 || exit 0"));
    EXPECT_EQ(hook.member(QStringLiteral("timeout"))->asNumber(), QStringLiteral("30"));
    EXPECT_EQ(doc.member(QStringLiteral("env"))->member(QStringLiteral("NUL"))->asString(), QString(QChar(0)));

    // Another unit re-indents every line and changes nothing else.
    QStringList tabbed;
    for (const QString& line : QString::fromUtf8(kSettings).split(u'\n')) {
        qsizetype spaces = 0;
        while (spaces < line.size() && line[spaces] == u' ')
            ++spaces;
        tabbed << QString(spaces / 2, u'\t') + line.mid(spaces);
    }
    EXPECT_EQ(OrderedJSON::render(QStringLiteral("\t"), QString(), doc), tabbed.join(u'\n'));

    // Whitespace of any other layout goes; a reparse of the output is equal.
    EXPECT_EQ(renderedAgain("\r\n\t {\"a\" :[ 1 ,{ }] }  \n"), QStringLiteral("{\n  \"a\": [\n    1,\n    {}\n  ]\n}"));
    EXPECT_EQ(parsedOrdered(rendered(doc).toUtf8()), doc);
}

TEST(OrderedJSON, RendersTheWritersLayout) {
    const OrderedJSON v = OrderedJSON::makeObject({
        {QStringLiteral("name"), OrderedJSON::string(QStringLiteral("x"))},
        {QStringLiteral("list"), OrderedJSON::array({OrderedJSON::number(QStringLiteral("1")), OrderedJSON::boolean(true)})},
        {QStringLiteral("none"), OrderedJSON::object({})},
    });
    EXPECT_EQ(rendered(v), QStringLiteral("{\n  \"name\": \"x\",\n  \"list\": [\n    1,\n    true\n  ],\n  \"none\": {}\n}"));
    // With a current indentation the closing bracket lines up with it.
    EXPECT_EQ(OrderedJSON::render(kTwo, QStringLiteral(">"), OrderedJSON::array({OrderedJSON::null()})),
              QStringLiteral("[\n>  null\n>]"));
    EXPECT_EQ(rendered(OrderedJSON::array({})), QStringLiteral("[]"));
    EXPECT_EQ(rendered(OrderedJSON::object({})), QStringLiteral("{}"));
    EXPECT_EQ(rendered(OrderedJSON::number(QStringLiteral("007"))), QStringLiteral("007"));
}

struct Rewrite {
    const char* input;
    const char* output; // UTF-8
};

TEST(OrderedJSON, StringsComeBackInTheWritersOwnEscapes) {
    const Rewrite cases[] = {
        {R"("a\/b")", R"("a/b")"},
        {R"("caf\u00e9")", "\"caf\xC3\xA9\""},
        {R"("\u001B")", R"("\u001b")"},
        {R"("\u001f\u0001\u0000")", R"("\u001f\u0001\u0000")"},
        {R"("\b\f\n\r\t\"\\")", R"("\b\f\n\r\t\"\\")"},
        {R"("\u0008\u000A\u005c\u0022")", R"("\b\n\\\"")"},
        {"\"\x7F /\"", "\"\x7F /\""},
        {R"("\ud83d\uDE00")", "\"\xF0\x9F\x98\x80\""},      // one code point of four bytes
        {"\"\xF0\x9F\x98\x80\"", "\"\xF0\x9F\x98\x80\""},    // raw UTF-8 stays
        {"\"a\xFF" "b\"", "\"a\xEF\xBF\xBD" "b\""},          // an invalid byte reads as U+FFFD
        {R"({"k\"ey": 1})", "{\n  \"k\\\"ey\": 1\n}"},
    };
    for (const Rewrite& c : cases)
        EXPECT_EQ(renderedAgain(c.input).toUtf8(), QByteArray(c.output)) << c.input;

    EXPECT_EQ(parsedOrdered(R"("\ud83d\ude00")").asString()->toUtf8().size(), 4);
    EXPECT_EQ(OrderedJSON::quote(u"tab\tesc\x1b\x7f"), QStringLiteral("\"tab\\tesc\\u001b\x7f\""));
}

TEST(OrderedJSON, NumbersKeepTheirText) {
    for (const char* text : {"1.50", "1E+3", "-0", "007", "01", "1e-2", "-0.0e00", "99999999999999999999999"}) {
        const OrderedJSON v = parsedOrdered(text);
        EXPECT_EQ(v.asNumber(), QString::fromLatin1(text));
        EXPECT_EQ(rendered(v), QString::fromLatin1(text));
    }
    // Equal only as the same text.
    EXPECT_NE(parsedOrdered("1"), parsedOrdered("1.0"));
    EXPECT_NE(parsedOrdered("1e2"), parsedOrdered("100"));
    EXPECT_NE(parsedOrdered("1"), parsedOrdered("\"1\""));
    EXPECT_EQ(parsedOrdered("[1,{\"a\":null}]"), parsedOrdered(" [ 1 , { \"a\" : null } ] "));
    EXPECT_NE(parsedOrdered("{\"a\":1,\"b\":2}"), parsedOrdered("{\"b\":2,\"a\":1}"));
}

struct Failure {
    std::string_view text;
    qint64 offset;
};

TEST(OrderedJSON, ParseErrorsPointWhereTheTextGoesWrong) {
    using namespace std::literals;
    const Failure cases[] = {
        // The text ends where something is due: its length.
        {"", 0},
        {"   ", 3},
        {"[", 1},
        {"[1", 2},
        {"[1,", 3},
        {"{", 1},
        {"{\"a\"", 4},
        {"{\"a\":", 5},
        {"{\"a\":1", 6},
        {"\"abc", 4},
        {"\"abc\\", 5},
        // A byte that cannot start a value.
        {"x", 0},
        {"[+1]", 1},
        {"[.5]", 1},
        {"[1,]", 3},
        {"{\"a\":}", 5},
        {"\xC3\xA9", 0},
        // Minus, fraction and exponent without digits.
        {"-", 1},
        {"-a", 1},
        {"[-]", 2},
        {"1.", 2},
        {"1.e5", 2},
        {"1e", 2},
        {"1E+", 3},
        {"1.5e-x", 5},
        // Keys, colons, commas and closing brackets.
        {"{a:1}", 1},
        {"{\"a\":1,}", 7},
        {"{\"a\" 1}", 5},
        {"{\"a\":1 \"b\":2}", 7},
        {"{\"a\":1]", 6},
        {"[1 2]", 3},
        {"[1}", 2},
        // Misspelt words: the first byte that differs.
        {"tru", 3},
        {"trUe", 2},
        {"nul", 3},
        {"nulL", 3},
        {"fals", 4},
        {"[t]", 2},
        // Inside strings.
        {"\"a\nb\"", 3},
        {"\"\x01\"", 2},
        {"\"\\x\"", 3},
        {"\"\\U0041\"", 3},
        {"\"\\u12\"", 3},
        {"\"\\u12G4\"", 3},
        {"\"\\u", 3},
        // Surrogates: just after the last escape read.
        {"\"\\uD83D\"", 7},
        {"\"\\uD83Dx\"", 7},
        {"\"\\uD83D\\n\"", 7},
        {"\"\\uD83D\\u0041\"", 13},
        {"\"\\uD83D\\uE000\"", 13},
        {"\"\\uD83D\\uD83D\"", 13},
        {"\"\\uDE00\"", 7},
        {"\"\\uD83D\\uZZZZ\"", 9},
        // Anything after the value.
        {"{} x", 3},
        {"[1] ]", 4},
        {"1 2", 2},
        {"\"\xC3\xA9\" x", 5},
        {"null\0"sv, 4},
    };
    for (const Failure& c : cases) {
        const auto v = OrderedJSON::parse(QByteArrayView(c.text.data(), qsizetype(c.text.size())));
        ASSERT_FALSE(v) << c.text;
        EXPECT_EQ(v.error().offset, c.offset) << c.text;
    }
}

TEST(OrderedJSON, NestingDeeperThanTheLimitFailsAtTheBracket) {
    // A hostile file: fails at the first bracket beyond the limit, no crash.
    const QByteArray hostile = QByteArray(100000, '[') + QByteArray(100000, ']');
    auto v = OrderedJSON::parse(hostile);
    ASSERT_FALSE(v);
    EXPECT_EQ(v.error().offset, OrderedJSON::kMaxDepth);

    QByteArray objects;
    for (int i = 0; i < 100000; ++i)
        objects += "{\"a\": ";
    v = OrderedJSON::parse(objects);
    ASSERT_FALSE(v);
    EXPECT_EQ(v.error().offset, qint64(OrderedJSON::kMaxDepth) * 6);

    // At the limit it parses and renders back.
    const int depth = OrderedJSON::kMaxDepth;
    const QByteArray deepest = QByteArray(depth - 1, '[') + "{}" + QByteArray(depth - 1, ']');
    const OrderedJSON ok = parsedOrdered(deepest);
    EXPECT_EQ(parsedOrdered(rendered(ok).toUtf8()), ok);
}

TEST(OrderedJSON, MemberOperationsActOnTheFirstMatchingKey) {
    OrderedJSON doc = parsedOrdered(R"({"a": 1, "b": 2, "a": 3})");
    EXPECT_EQ(doc.member(QStringLiteral("a")), parsedOrdered("1"));
    EXPECT_EQ(doc.member(QStringLiteral("c")), std::nullopt);
    EXPECT_EQ(rendered(doc), QStringLiteral("{\n  \"a\": 1,\n  \"b\": 2,\n  \"a\": 3\n}"));

    doc.setMember(QStringLiteral("a"), parsedOrdered("[]"));
    EXPECT_EQ(doc, parsedOrdered(R"({"a": [], "b": 2, "a": 3})"));
    doc.setMember(QStringLiteral("a"), std::nullopt);
    EXPECT_EQ(doc, parsedOrdered(R"({"b": 2, "a": 3})"));
    doc.setMember(QStringLiteral("c"), parsedOrdered("true"));
    EXPECT_EQ(doc, parsedOrdered(R"({"b": 2, "a": 3, "c": true})"));
    doc.setMember(QStringLiteral("missing"), std::nullopt);
    EXPECT_EQ(doc, parsedOrdered(R"({"b": 2, "a": 3, "c": true})"));

    // Keys compare as text: a composed é finds the decomposed one.
    OrderedJSON accented = parsedOrdered("{\"e\\u0301\": 1}");
    EXPECT_EQ(accented.member(QStringLiteral("\u00e9")), parsedOrdered("1"));

    // Values that are not objects neither give nor take members.
    OrderedJSON list = parsedOrdered("[1]");
    list.setMember(QStringLiteral("a"), parsedOrdered("2"));
    EXPECT_EQ(list, parsedOrdered("[1]"));
    EXPECT_EQ(list.member(QStringLiteral("a")), std::nullopt);
    EXPECT_EQ(parsedOrdered("\"a\"").member(QStringLiteral("a")), std::nullopt);

    // makeObject keeps the order and repeated keys it is given.
    EXPECT_EQ(OrderedJSON::makeObject({{QStringLiteral("z"), OrderedJSON::null()},
                                       {QStringLiteral("a"), OrderedJSON::null()},
                                       {QStringLiteral("z"), OrderedJSON::boolean(false)}}),
              parsedOrdered(R"({"z": null, "a": null, "z": false})"));
}

} // namespace
} // namespace brx

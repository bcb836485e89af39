#include "foundation/JSONValue.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

// Text values at every offset around the eight-byte fast scan.
TEST(JsonReader, ReadsTextWithEscapesAndNonAsciiAtAnyOffset) {
    for (int pad = 0; pad < 17; ++pad) {
        const QByteArray lead(pad, 'a');
        struct Case {
            QByteArray json;
            QString text;
        };
        const Case cases[] = {
            {"\"" + lead + "\\\"x\"", QString::fromLatin1(lead) + QStringLiteral("\"x")},
            {"\"" + lead + "\\\\\\n\\u00e9\\ud83d\\ude00\"", QString::fromLatin1(lead) + QStringLiteral("\\\n\u00e9\U0001F600")},
            {"\"" + lead + "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\"", QString::fromLatin1(lead) + QStringLiteral("caf\u00e9 \u20ac \U0001F600")},
        };
        for (const Case& c : cases) {
            auto v = JSONValue::parse(c.json);
            ASSERT_TRUE(v) << c.json.toStdString() << ": " << v.error().message().toStdString();
            EXPECT_EQ(v->asString(), c.text) << c.json.toStdString();
            // Written back and read again it is the same text.
            EXPECT_EQ(JSONValue::parse(v->toJson())->asString(), c.text);
        }
    }
}

TEST(JsonReader, RefusesBadInputWithoutCrashing) {
    const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    const QByteArray deepObject = QByteArray().fill('x', 0) + [] {
        QByteArray s;
        for (int i = 0; i < 5000; ++i)
            s += "{\"a\":";
        s += "1";
        s += QByteArray(5000, '}');
        return s;
    }();
    const QByteArray bad[] = {
        "",
        "   ",
        "{",
        "[1,]",
        "[,1]",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "{a:1}",
        "\"unterminated",
        "\"tab\there\"",
        "\"\\x\"",
        "\"\\u12\"",
        "\"\\ud800\"",        // an unpaired surrogate
        "\"\\udc00x\"",
        "\"\xff\"",           // not UTF-8
        "\"\xc0\xaf\"",       // overlong
        "\"\xed\xa0\x80\"",   // an encoded surrogate
        "\"\xf4\x90\x80\x80\"", // above U+10FFFF
        "01",
        "1.",
        "-",
        "1e",
        "+1",
        "NaN",
        "Infinity",
        "tru",
        "nul",
        "1 2",
        "{\"a\":1}x",
        deep,
        deepObject,
    };
    for (const QByteArray& text : bad) {
        auto v = JSONValue::parse(text);
        EXPECT_FALSE(v) << text.left(40).toStdString();
    }
    // A control character inside the fast scan's reach is refused too.
    for (int at = 0; at < 17; ++at) {
        QByteArray s = "\"" + QByteArray(20, 'a') + "\"";
        s[1 + at] = '\x01';
        EXPECT_FALSE(JSONValue::parse(s)) << at;
    }
}

TEST(JsonReader, NumbersAtTheEdges) {
    EXPECT_EQ(JSONValue::parse("1e-400")->asNumber(), 0.0); // underflow reads as zero
    EXPECT_FALSE(JSONValue::parse("1e400"));                 // overflow cannot be held
    EXPECT_EQ(JSONValue::parse("-0")->asNumber(), 0.0);
    EXPECT_EQ(JSONValue::parse("9007199254740993")->asNumber(), 9007199254740992.0);
    EXPECT_EQ(JSONValue::parse(" [ 1 , 2.5e3 ] ")->toJson(), QByteArray("[1,2500]"));
}

} // namespace
} // namespace brx

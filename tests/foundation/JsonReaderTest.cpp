#include "foundation/Codec.h"
#include "foundation/JSONValue.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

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

// Plain ASCII texts of every length around the widening's 8- and 16-byte
// steps, each character telling its place.
TEST(JsonReader, ReadsPlainTextOfAnyLength) {
    for (int n = 0; n <= 40; ++n) {
        QByteArray text;
        for (int i = 0; i < n; ++i) {
            const char c = char(0x20 + (i * 7 + n) % 0x5f);
            text += c == '"' || c == '\\' ? 'q' : c;
        }
        auto v = JSONValue::parse("\"" + text + "\"");
        ASSERT_TRUE(v) << n;
        EXPECT_EQ(v->asString(), QString::fromLatin1(text)) << n;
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

// Numbers read as the standard conversion reads their text, on both sides
// of the short cut taken for mantissas and powers of ten a double holds.
TEST(JsonReader, NumbersAsTheStandardConversionReadsThem) {
    const char* numbers[] = {
        "0", "-0", "0.0", "-0.0", "1", "-1", "0.1", "0.125", "760086400.125", "1e22", "1e23", "123e-22", "123e-23",
        "9007199254740992", "9007199254740993", "9007199254740993e-3", "0.000000000000000000000000001",
        "1234567890123456789", "12345678901234567890", "1234567890123456789012345678901234567890",
        "0.30000000000000004", "2.2250738585072014e-308", "4.9e-324", "1.7976931348623157e308", "100000000000000000000000",
        "3.141592653589793238462643383279", "-2.5E+3", "5e-1", "-1767225600.123456", "123456789.0123456789",
        "1234567890.0123456789", "0.1234567890123456789", "0.0000000000000000001", "9999999999999999999",
        "18446744073709551615", "18446744073709551616.5",
    };
    for (const char* text : numbers) {
        double expected = 0;
        std::from_chars(text, text + std::strlen(text), expected);
        JsonReader r(QByteArrayView(text, qsizetype(std::strlen(text))));
        DecodeContext c;
        double d = 1;
        ASSERT_TRUE(r.readDouble(d, c)) << text;
        EXPECT_EQ(d, expected) << text;
        EXPECT_EQ(std::signbit(d), std::signbit(expected)) << text;
    }
    const struct {
        const char* text;
        std::optional<std::int64_t> whole;
    } wholes[] = {
        {"0", 0},
        {"-0", 0},
        {"999999999999999999", 999999999999999999},
        {"-999999999999999999", -999999999999999999},
        {"1000000000000000000", 1000000000000000000},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", std::nullopt},
        {"9999999999999999999", std::nullopt},
        {"-1234567890123456789", -1234567890123456789},
        {"5.0", 5},
        {"1e3", 1000},
        {"2.5", std::nullopt},
    };
    for (const auto& w : wholes) {
        JsonReader r(QByteArrayView(w.text, qsizetype(std::strlen(w.text))));
        DecodeContext c;
        std::int64_t n = 7;
        EXPECT_EQ(r.readInt64(n, c), w.whole.has_value()) << w.text;
        if (w.whole) {
            EXPECT_EQ(n, *w.whole) << w.text;
        }
    }
}

// The length of a list told ahead, from the bytes after its opening bracket.
TEST(JsonReader, ShortListLength) {
    const struct {
        QByteArray json;
        qsizetype length;
    } cases[] = {
        {"[]", 0},
        {"[ ]", 0},
        {"[1]", 1},
        {"[\"a,b]\", \"\\\"]\", 2]", 3},
        {"[null, [1, 2], {\"a\": [3, 4]}]", 3},
        {"[ [1, 2], 3]", -1},
        {"[{\"a\": 1}]", -1},
        {"[1," + QByteArray(300, ' ') + "2]", -1},
        {"[\"" + QByteArray(300, 'a') + "\"]", -1},
        {"[1, 2", -1},
    };
    for (const auto& c : cases) {
        JsonReader r(c.json);
        DecodeContext ctx;
        ASSERT_TRUE(r.beginArray(ctx));
        EXPECT_EQ(r.shortListLength(), c.length) << c.json.toStdString();
        qsizetype count = 0;
        while (r.nextElement(ctx) && r.skipValue(ctx))
            ++count;
        if (c.length >= 0) {
            EXPECT_EQ(count, c.length) << c.json.toStdString();
        }
    }
}

// A long list's length judged after its first 64 elements: from the bytes
// they took and the text left, which past the list's end only raises the
// guess, never past four bytes of memory per byte of text left.
TEST(JsonReader, JudgesALongListsLengthByTheTextLeft) {
    QByteArray list = "[";
    for (int i = 0; i < 1000; ++i)
        list += (i ? "," : "") + QByteArray("{\"a\":") + QByteArray::number(100 + i % 900) + '}';
    list += ']';
    const QByteArray after(20000, 'x');
    const struct {
        QByteArray json;
        std::size_t elementSize;
        qsizetype least;
        qsizetype most;
    } cases[] = {
        {list, 16, 1000, 1002},
        {"{\"l\":" + list + ",\"m\":\"" + after + "\"}", 16, 3000, 3200},
        // Large elements: as many as four bytes each of the text left makes room for.
        {"{\"l\":" + list + ",\"m\":\"" + after + "\"}", 4096, 64 + 4 * 29000 / 4096, 64 + 4 * 30000 / 4096},
    };
    for (const auto& c : cases) {
        JsonReader r(c.json);
        DecodeContext ctx;
        if (c.json.startsWith('{')) {
            QByteArrayView raw;
            QString key;
            bool escaped = false;
            ASSERT_TRUE(r.beginObject(ctx) && r.nextMember(raw, key, escaped, ctx));
        }
        ASSERT_TRUE(r.beginArray(ctx));
        const qsizetype start = r.offset();
        for (int i = 0; i < 64; ++i)
            ASSERT_TRUE(r.nextElement(ctx) && r.skipValue(ctx));
        const qsizetype likely = r.likelyListLength(start, 64, c.elementSize);
        EXPECT_GE(likely, c.least) << c.elementSize;
        EXPECT_LE(likely, c.most) << c.elementSize;
    }
}

// A member taken by its expected name: only that very name, as the writer
// writes it; anything else is left for nextMember. Names of every length
// around the word-wise compare, each changed at every place.
TEST(JsonReader, TakesAMemberOnlyByItsExactName) {
    for (int n = 1; n <= 24; ++n) {
        QByteArray name;
        for (int i = 0; i < n; ++i)
            name += char('a' + i % 26);
        for (int at = -1; at < n; ++at) {
            QByteArray key = name;
            if (at >= 0)
                key[at] = 'Z';
            for (const QByteArray& json : {"{\"" + key + "\":1}", "{\"" + key + "\" :1}"}) {
                JsonReader r(json);
                DecodeContext ctx;
                ASSERT_TRUE(r.beginObject(ctx));
                const bool exact = at < 0 && !json.contains(' ');
                EXPECT_EQ(r.takeMember(name.constData(), name.size()), exact) << json.toStdString();
                if (!exact) {
                    // Nothing was consumed: the member reads in full.
                    QByteArrayView raw;
                    QString decoded;
                    bool escaped = false;
                    ASSERT_TRUE(r.nextMember(raw, decoded, escaped, ctx)) << json.toStdString();
                    EXPECT_EQ(raw, key);
                }
                std::int64_t v = 0;
                EXPECT_TRUE(r.readInt64(v, ctx) && v == 1) << json.toStdString();
                EXPECT_FALSE(r.takeMember(name.constData(), name.size())); // the object ends
            }
        }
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

// The indented layout of the writer's compact text: it must read back as the
// document Qt makes of the compact text, laid out byte for byte as Qt lays
// out an indented document, with the keys of every object in Qt's order.

#include "foundation/JsonPretty.h"
#include "foundation/JsonWriter.h"

#include <QJsonDocument>
#include <QString>
#include <gtest/gtest.h>

namespace brx {
namespace {

QByteArray asQtWritesIt(const QByteArray& compact) {
    return QJsonDocument::fromJson(compact).toJson(QJsonDocument::Indented);
}

// Every character below 0x80 and a few beyond it as the writer escapes them,
// in a value and in keys, with a lone surrogate the writer replaces.
QByteArray writtenWithEveryEscape() {
    QString all;
    for (char16_t c = 0; c < 0x80; ++c)
        all += QChar(c);
    all += QStringLiteral("\u00e9\u4e2d\u2028") + QChar(0xD83D) + QChar(0xDE00) + QChar(0xDC00);
    JsonWriter w;
    w.beginObject();
    w.key(QStringLiteral("z\t"));
    w.string(all);
    w.key(QStringLiteral("z\u0001"));
    w.integer(1);
    w.key(QStringLiteral("Z"));
    w.beginArray();
    w.string(QStringLiteral("a/b \"c\" \\d"));
    w.number(-0.5);
    w.endArray();
    w.endObject();
    return w.takeText();
}

struct Row {
    const char* name;
    QByteArray compact;
};

TEST(JsonPretty, LaysOutAsQtAndReadsBackAsTheSameDocument) {
    QByteArray deep;
    for (int i = 0; i < 200; ++i)
        deep += (i % 2 ? "[" : "{\"k\":");
    deep += "1";
    for (int i = 199; i >= 0; --i)
        deep += (i % 2 ? "]" : "}");
    const Row rows[] = {
        {"nested objects", R"({"b":{"d":1,"c":{"f":2,"e":{"h":3,"g":4}}},"a":5})"},
        {"lists in lists", R"([1,[2,[3,{"y":1,"x":2}]],"x",[true,false,null]])"},
        {"empty ones", R"({"o":{},"l":[],"in":[[],{},[[]],{"e":{}}]})"},
        {"empty object at the root", "{}"},
        {"empty list at the root", "[]"},
        {"escaped keys sort by their text", R"({"A":1,"\n":2,"a\"b":3,"a!":4,"a\\":5,"\u001f":6})"},
        {"non-ASCII keys in code point order",
         "{\"z\":1,\"\xF0\x9F\x98\x80\":2,\"\xEE\x80\x80\":3,\"\xC3\xA9\":4,\"\xE4\xB8\xAD\":5,\"\xC3\xA9\\n\":6,\"\xC3\xA9\\u0001\":7}"},
        {"objects of one kind, and of keys alike at their ends",
         R"([{"b":1,"a":2},{"b":3,"a":4},{"axb":1,"ayb":2},{"ayb":3,"axb":4},{"b":5,"a":6,"b":7},{"b":8,"a":9}])"},
        {"keys that begin others", R"({"abc":1,"ab":2,"":3,"a":4,"abd":5})"},
        {"big and small numbers",
         R"({"i":9007199254740993,"min":-9223372036854775808,"max":9223372036854775807,"d":1.5e+300,"t":5e-324,"f":0.1,"n":-2.5e-05,"z":0,"w":12345678.25})"},
        {"text with brackets, commas and quotes", R"({"b":"}]{[,:\"","a":["],","{\\"]})"},
        {"the writer's escapes", writtenWithEveryEscape()},
        {"two hundred levels", deep},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray laidOut = indentedJson(row.compact);
        QJsonParseError error;
        const QJsonDocument back = QJsonDocument::fromJson(laidOut, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << laidOut.toStdString();
        EXPECT_EQ(back, QJsonDocument::fromJson(row.compact));
        EXPECT_EQ(laidOut.toStdString(), asQtWritesIt(row.compact).toStdString());
    }
}

TEST(JsonPretty, KeepsTheLastOfAKeyWrittenTwice) {
    const QByteArray compact = R"({"b":[1],"a":1,"b":{"c":2},"a":3})";
    EXPECT_EQ(indentedJson(compact).toStdString(), asQtWritesIt(compact).toStdString());
    EXPECT_EQ(indentedJson(compact), "{\n    \"a\": 3,\n    \"b\": {\n        \"c\": 2\n    }\n}\n");
}

TEST(JsonPretty, RefusesTextWhoseBracketsOrQuotesDontPair) {
    for (const char* text : {"", "{", "{\"a\":1", "{\"a\":\"1}", "[}", "{]", "{}{}", "{}]", "\"x\"", "1", "{\"a\\\"}"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(indentedJson(QByteArray(text)).isEmpty());
    }
}

} // namespace
} // namespace brx

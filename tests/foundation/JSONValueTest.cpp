/*
 * Checks the JSON value type: how it parses, compares, hashes, changes and writes itself, and how
 * it behaves as an optional field of a record. Two rules run through the tests: values that
 * compare equal must hash equal, and each kind of value stays distinct from the others. Text
 * mostly enters through parsedValue and leaves through written, so an expectation can be stated as
 * JSON. The last test goes through encodeJson and decodeJson instead, where an absent value and a
 * null one meet.
 */
#include "foundation/CodecImpl.h"

#include <gtest/gtest.h>

namespace brx {

// Failure messages show values as their JSON text.
[[maybe_unused]] static void PrintTo(const JSONValue& v, std::ostream* os) { *os << v.toJson().toStdString(); }

namespace {

// A minimal record with one plain and one optional field. The field list is a macro because it is
// used twice, once to declare the members and once for the record's implementation. Its order, id
// before extra, is also the order seen in the encoded text.
struct WithExtra {
#define WITHEXTRA_FIELDS(F) F(QString, id) F(std::optional<JSONValue>, extra)
    BRX_FIELDS(WITHEXTRA_FIELDS)
};
BRX_RECORD(WithExtra)
BRX_RECORD_IMPL(WithExtra, WITHEXTRA_FIELDS)

JSONValue parsedValue(const char* text) {
    // The check is a non-fatal EXPECT because gtest's ASSERT macros work only in functions
    // returning void. After a failed parse the test is marked failed and goes on with a default
    // value.
    auto v = JSONValue::parse(QByteArray(text));
    EXPECT_TRUE(v) << text << ": " << v.error().message().toStdString();
    return v ? *v : JSONValue();
}

std::string written(const JSONValue& v) {
    return v.toJson().toStdString();
}

TEST(JSONValue, ObjectsCompareAndHashRegardlessOfMemberOrderAndNumberSpelling) {
    const JSONValue a = parsedValue(R"({"b":[1,true,null],"a":"x"})");
    const JSONValue b = parsedValue(R"({"a":"x","b":[1.0,true,null]})");
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashOf(a), hashOf(b));
    EXPECT_EQ(a, JSONValue::object(
                     {{QStringLiteral("a"), JSONValue::string(QStringLiteral("x"))},
                      {QStringLiteral("b"), JSONValue::array({JSONValue::number(1), JSONValue::boolean(true),
                                                              JSONValue::null()})}}));

    // The same members with one value changed, or one more member, differ.
    EXPECT_NE(a, parsedValue(R"({"a":"x","b":[1,true,false]})"));
    // A member holding null still counts as a member, so the extra "c" makes the objects differ.
    EXPECT_NE(a, parsedValue(R"({"a":"x","b":[1,true,null],"c":null})"));
    EXPECT_NE(a, parsedValue(R"({"a":"x","b":[true,1,null]})")); // lists keep their order
}

TEST(JSONValue, KeysCompareByCanonicalEquivalence) {
    // "é" written precomposed and as e + combining acute accent: one key.
    const QString composed = QStringLiteral("\u00e9");
    const QString decomposed = QStringLiteral("e\u0301");
    // The "f" member makes key order matter. By raw UTF-16 units the composed key (U+00E9) sorts
    // after "f" (U+0066), but the decomposed one starts with "e" (U+0065) and sorts before it.
    // Pairing members off in that order would set "f" against the accented key and call equal
    // objects different.
    const JSONValue a =
        JSONValue::object({{composed, JSONValue::number(1)}, {QStringLiteral("f"), JSONValue()}});
    const JSONValue b =
        JSONValue::object({{QStringLiteral("f"), JSONValue()}, {decomposed, JSONValue::number(1)}});
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashOf(a), hashOf(b));
    EXPECT_EQ(b.member(composed), JSONValue::number(1));
    EXPECT_EQ(a.member(decomposed), JSONValue::number(1));

    // Two spellings of one key in one object: the later one wins.
    const JSONValue both =
        JSONValue::object({{composed, JSONValue::number(1)}, {decomposed, JSONValue::number(2)}});
    ASSERT_NE(both.asObject(), nullptr);
    EXPECT_EQ(both.asObject()->size(), 1u);
    EXPECT_EQ(both.member(composed), JSONValue::number(2));
    JSONValue set = a;
    set.setMember(decomposed, JSONValue::number(3));
    // Still two members: the decomposed spelling replaced the value under the composed key, and
    // "f" is the other one.
    EXPECT_EQ(set.asObject()->size(), 2u);
    EXPECT_EQ(set.member(composed), JSONValue::number(3));
}

// The two zeros compare equal as doubles but differ in their sign bit, so a hash taken from the
// raw bits would break the rule that equal values hash equal.
TEST(JSONValue, ZeroAndMinusZeroAreOneNumber) {
    EXPECT_EQ(JSONValue::number(0.0), JSONValue::number(-0.0));
    EXPECT_EQ(hashOf(JSONValue::number(0.0)), hashOf(JSONValue::number(-0.0)));
    EXPECT_EQ(parsedValue("-0"), parsedValue("0"));
    EXPECT_EQ(hashOf(parsedValue("[-0.0]")), hashOf(parsedValue("[0]")));
}

TEST(JSONValue, EachTokenReadsAsItsOwnCase) {
    struct Case {
        const char* json;
        JSONValue::Case kind;
    };
    const Case cases[] = {
        {R"("true")", JSONValue::Case::String}, {R"("12")", JSONValue::Case::String},
        {"12", JSONValue::Case::Number},        {"0", JSONValue::Case::Number},
        {"1", JSONValue::Case::Number},         {"true", JSONValue::Case::Bool},
        {"null", JSONValue::Case::Null},        {"[]", JSONValue::Case::Array},
        {"{}", JSONValue::Case::Object},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parsedValue(c.json).kind(), c.kind) << c.json;

    EXPECT_EQ(parsedValue(R"("true")").asString(), QStringLiteral("true"));
    // The accessors don't convert: a string of digits yields no number, and the number 1 yields no
    // bool.
    EXPECT_FALSE(parsedValue(R"("12")").asNumber());
    EXPECT_FALSE(parsedValue("1").asBool());
    EXPECT_NE(parsedValue("1"), parsedValue("true"));
    EXPECT_NE(parsedValue("12"), parsedValue(R"("12")"));
    EXPECT_NE(hashOf(parsedValue("12")), hashOf(parsedValue(R"("12")")));
    EXPECT_EQ(written(parsedValue(R"(["true","12",12])")), R"(["true","12",12])");
}

TEST(JSONValue, NullsInsideListsAndObjectsAreKept) {
    const JSONValue list = parsedValue("[null,1,null]");
    ASSERT_NE(list.asArray(), nullptr);
    ASSERT_EQ(list.asArray()->size(), 3u);
    EXPECT_TRUE((*list.asArray())[0].isNull());
    EXPECT_TRUE((*list.asArray())[2].isNull());
    EXPECT_EQ(written(list), "[null,1,null]");

    const JSONValue object = parsedValue(R"({"a":null})");
    const auto a = object.member(QStringLiteral("a"));
    ASSERT_TRUE(a); // present, holding null
    EXPECT_TRUE(a->isNull());
    EXPECT_EQ(written(object), R"({"a":null})");
    EXPECT_NE(object, parsedValue("{}"));
    EXPECT_NE(hashOf(object), hashOf(parsedValue("{}")));
}

TEST(JSONValue, MemberFindsOnlyKeysOfObjects) {
    const JSONValue request = parsedValue(R"({"method":"tools/call","params":{"name":"search","n":2}})");
    EXPECT_EQ(request.member(QStringLiteral("params"))->member(QStringLiteral("name")),
              JSONValue::string(QStringLiteral("search")));
    EXPECT_FALSE(request.member(QStringLiteral("missing")));
    EXPECT_FALSE(request.member(QStringLiteral("Method"))); // keys are case-sensitive
    // "method" holds a string, and asking a string for a member gives nothing rather than an
    // error.
    EXPECT_FALSE(request.member(QStringLiteral("method"))->member(QStringLiteral("x")));
    for (const char* notObject : {R"(["params"])", R"("params")", "null", "3", "true"})
        EXPECT_FALSE(parsedValue(notObject).member(QStringLiteral("params"))) << notObject;

    // Duplicate keys in the text: the later one wins.
    EXPECT_EQ(parsedValue(R"({"a":1,"a":2})"), parsedValue(R"({"a":2})"));
}

TEST(JSONValue, ACopyChangedLeavesTheOriginalAndItsOtherCopiesAlone) {
    const JSONValue original = parsedValue(R"({"a":1,"inner":{"b":[1,2]},"list":[{"c":3}]})");
    const std::string before = written(original);
    JSONValue copy = original;
    // Taken before any change, so it shows that changing one copy leaves both the original and a
    // sibling copy as they were.
    const JSONValue second = copy;
    copy.setMember(QStringLiteral("a"), JSONValue::number(2));
    copy.setMember(QStringLiteral("z"), JSONValue::null());
    // The inner object is a copy too. Changing it does not reach into the outer object, so it has
    // to be put back with setMember below.
    JSONValue inner = *copy.member(QStringLiteral("inner"));
    inner.setMember(QStringLiteral("b"), JSONValue::string(QStringLiteral("x")));
    copy.setMember(QStringLiteral("inner"), inner);

    EXPECT_EQ(written(original), before);
    EXPECT_EQ(written(second), before);
    EXPECT_EQ(second, original);
    EXPECT_EQ(written(copy), R"({"a":2,"inner":{"b":"x"},"list":[{"c":3}],"z":null})");
    EXPECT_NE(copy, original);

    // A value made an object by setting a member drops what it held.
    JSONValue list = *original.member(QStringLiteral("list"));
    list.setMember(QStringLiteral("k"), JSONValue::boolean(true));
    EXPECT_EQ(written(list), R"({"k":true})");
    EXPECT_EQ(written(*original.member(QStringLiteral("list"))), R"([{"c":3}])");
}

TEST(JSONValue, WholeNumbersBeyondTwoToThe53ReadAsTheNearestDouble) {
    // Doubles near here are 2 apart, so 2^53 + 1 lies halfway between 9007199254740992 and
    // 9007199254740994. The tie goes to the even neighbour, 9007199254740992, which makes the two
    // texts below equal in value and hash.
    const JSONValue big = parsedValue("9007199254740993"); // 2^53 + 1
    EXPECT_EQ(big.asNumber(), 9007199254740992.0);
    EXPECT_EQ(big, parsedValue("9007199254740992"));
    EXPECT_EQ(hashOf(big), hashOf(parsedValue("9007199254740992")));
    EXPECT_EQ(parsedValue("7"), parsedValue("7.0"));
    EXPECT_EQ(parsedValue("7"), parsedValue("0.7e1"));
}

TEST(JSONValue, NonFiniteNumbersAreNeverRead) {
    // 1e400 is well-formed JSON but exceeds the largest double, about 1.8e308, so it is refused
    // instead of becoming infinity. Trailing commas and a leading zero are refused as well.
    for (const char* bad : {"NaN", "Infinity", "-Infinity", "1e400", "[1,]", R"({"a":1,})", "01"})
        EXPECT_FALSE(JSONValue::parse(QByteArray(bad))) << bad;
}

// A field holding the null case is written as null, which reads back as no value.
TEST(JSONValue, OptionalFieldHoldingNullIsWrittenAsNullAndReadsBackAbsent) {
    WithExtra r;
    r.id = QStringLiteral("a");
    r.extra = JSONValue::null();
    const auto text = encodeJson(r);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->toStdString(), R"({"id":"a","extra":null})");
    const auto back = decodeJson<WithExtra>(*text);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->extra);
    // In memory the field has three states: absent, holding null, and holding another value. The
    // text read back keeps no difference between the first two, so the result is compared with a
    // record whose field was reset, not with r.
    WithExtra plain = r;
    plain.extra.reset();
    EXPECT_EQ(*back, plain);
    EXPECT_EQ(hashOf(*back), hashOf(plain));

    // Decoding a literal checks the reader alone, without relying on what the encoder wrote.
    const auto fromNull = decodeJson<WithExtra>(R"({"id":"a","extra":null})");
    ASSERT_TRUE(fromNull);
    EXPECT_FALSE(fromNull->extra);

    // Any other value is kept as it was, nulls inside it too.
    const auto withValue = decodeJson<WithExtra>(R"({"id":"a","extra":{"k":[null,false]}})");
    // Two separate checks: the first that decoding succeeded, the second that the optional field
    // holds a value.
    ASSERT_TRUE(withValue);
    ASSERT_TRUE(withValue->extra);
    EXPECT_EQ(encodeJson(*withValue)->toStdString(), R"({"id":"a","extra":{"k":[null,false]}})");
}

} // namespace

} // namespace brx

/*
 * Exercises the JSON codec on two sample records whose fields come from macro lists. The tests
 * encode records to text, decode text into records, and compare the outcome with exact JSON, exact
 * error messages or the record they began with. The same fields also drive equality and hashing,
 * which must agree with each other. Further tests hold Box against std::optional and
 * Url::isValidText against Qt's strict parser. Tests share the record types but no values, so they
 * can run in any order.
 */
#include "foundation/CodecImpl.h"
#include "foundation/LossyList.h"

#include <QUrl>
#include <cstring>
#include <optional>
#include <gtest/gtest.h>

namespace brx {

enum class Colour { Red, DeepBlue };
// These texts are what JSON carries, and case counts: "red" is read, while "Red" is refused as an
// unknown value in the error table below.
BRX_ENUM(Colour, "red", "deepBlue")

namespace {

struct Inner {
// One list of type and name pairs serves both BRX_FIELDS inside the struct and BRX_RECORD_IMPL
// after it, so a field added here reaches both. A missing "at" is an error; a missing "note" is
// not.
#define INNER_FIELDS(F) F(Timestamp, at) F(std::optional<QString>, note)
    BRX_FIELDS(INNER_FIELDS)
};
BRX_RECORD(Inner)
BRX_RECORD_IMPL(Inner, INNER_FIELDS)

using StringIntMap = std::map<QString, qint64>;
struct Sample {
// The order of this list is the order in which keys are written, and the exact texts expected
// below depend on it. The keys id, colour, rank and list must be present, while the optional and
// Box fields may be absent. StringIntMap needs its alias because the comma in std::map<QString,
// qint64> would split the macro argument.
#define SAMPLE_FIELDS(F)                                                                                 \
    F(QString, id)                                                                                      \
    F(Colour, colour)                                                                                   \
    F(double, rank)                                                                                     \
    F(std::optional<qint64>, count)                                                                     \
    F(std::optional<std::vector<DateInterval>>, spans)                                                  \
    F(Box<Inner>, inner)                                                                                \
    F(std::optional<Url>, link)                                                                         \
    F(std::optional<JSONValue>, extra)                                                                  \
    F(std::optional<StringIntMap>, versions)                                                           \
    F(std::vector<Inner>, list)
    BRX_FIELDS(SAMPLE_FIELDS)
};
BRX_RECORD(Sample)
BRX_RECORD_IMPL(Sample, SAMPLE_FIELDS)

TEST(Codec, RequiredOnlyRoundTripsToExactlyTheRequiredKeys) {
    auto s = decodeJson<Sample>(R"({"id":"a","colour":"red","rank":1.5,"list":[]})");
    ASSERT_TRUE(s) << s.error().message().toStdString();
    EXPECT_FALSE(s->count);
    EXPECT_FALSE(s->inner);
    auto text = encodeJson(*s);
    ASSERT_TRUE(text);
    // Absent optionals and the empty box leave no key behind, not even a null, while the required
    // list is written although it is empty.
    EXPECT_EQ(text->toStdString(), R"({"id":"a","colour":"red","rank":1.5,"list":[]})");
}

TEST(Codec, FullRecordRoundTripsEqual) {
    Sample s;
    // The accented letter, the quote and the line break each have to survive JSON text; the last
    // two cannot stand unescaped inside a JSON string.
    s.id = QStringLiteral("x\u00e9\"\n");
    s.colour = Colour::DeepBlue;
    s.rank = -0.0;
    // This is 2^53 + 1, which a double cannot hold: a reader or writer going through double would
    // bring back 9007199254740992.
    s.count = 9007199254740993LL;
    s.spans = std::vector<DateInterval>{{Timestamp{1.25}, 30}};
    s.inner = Inner{Timestamp{700000000.123456}, QStringLiteral("n")};
    s.link = Url(QStringLiteral("HTTPS://GitHub.com/a%7eb"));
    s.extra = JSONValue::object({{QStringLiteral("k"), JSONValue::array({JSONValue::number(1), JSONValue()})}});
    s.versions = StringIntMap{{QStringLiteral("a"), 1}};
    s.list = {Inner{Timestamp{2}, std::nullopt}};
    auto text = encodeJson(s);
    ASSERT_TRUE(text);
    auto back = decodeJson<Sample>(*text);
    ASSERT_TRUE(back) << back.error().message().toStdString();
    EXPECT_EQ(*back, s);
    // Equal records must also hash alike, or hashed lookups would miss a record that was stored
    // and read back.
    EXPECT_EQ(hashOf(*back), hashOf(s));
    // The address is compared as text on its own, because the capitals and the %7e must come back
    // as written and not in a normalised form.
    EXPECT_EQ(back->link->text, QStringLiteral("HTTPS://GitHub.com/a%7eb"));
    EXPECT_EQ(*back->count, 9007199254740993LL);
}

// A long list is read into room for its length, not grown by doublings
// (which leave up to twice the room and move the list at each); room made
// for a guess past the list's end is given back. Plain and lossy lists,
// alone and followed by more text; lists whose first elements are like the
// rest, and lists whose first elements are shorter than the rest (the room
// judged from them is full before the end).
TEST(Codec, ALongListIsReadIntoRoomForItsLength) {
    for (const bool longerLater : {false, true}) {
        std::vector<Inner> inners;
        for (int i = 0; i < 1100; ++i) {
            // With longerLater, notes 0 to 63 are short numbers and later ones have 40 to 46
            // letters: 64 % 7 is 1, so element 64 gets 41. Every third element has no note at all,
            // which varies the lengths further.
            const QString text = longerLater && i >= 64 ? QString(40 + i % 7, QLatin1Char('t')) : QString::number(i);
            inners.push_back({Timestamp{double(i)}, i % 3 ? std::optional<QString>(text) : std::nullopt});
        }
        Sample s;
        s.id = QStringLiteral("a");
        s.list = inners;
        QByteArray listText = *encodeJson(LossyList<Inner>(inners));
        // Puts the list first and 40,000 characters after it, so room judged from all the
        // remaining text would reach well past the list's end.
        const QByteArray tail = ",\"id\":\"a\",\"colour\":\"red\",\"rank\":0,\"extra\":\"" + QByteArray(40000, 'x') + "\"}";
        // Allows half as much again as the length: for 1100 elements a capacity of up to 1650
        // passes, while doubling up from one would end at 2048 and fail.
        const auto roomy = [](const auto& v) { return v.capacity() <= v.size() + v.size() / 2; };

        const auto lossy = decodeJson<LossyList<Inner>>(listText);
        ASSERT_TRUE(lossy);
        EXPECT_EQ(static_cast<const std::vector<Inner>&>(*lossy), inners);
        EXPECT_TRUE(roomy(*lossy)) << lossy->capacity();

        // The first text follows the field order, so the list is its last member; in the second
        // the list comes first and the tail follows.
        for (const QByteArray& text : {*encodeJson(s), "{\"list\":" + listText + tail}) {
            const auto back = decodeJson<Sample>(text);
            ASSERT_TRUE(back) << back.error().message().toStdString();
            EXPECT_EQ(back->list, inners);
            EXPECT_TRUE(roomy(back->list)) << back->list.capacity();
        }
    }
}

TEST(Codec, DecodingErrorsNameTheKeyPath) {
    struct Case {
        const char* json;
        const char* error;
    };
    // An error reads as the path, a colon and the reason, with list positions counted from zero.
    // In the list[1].at row the first element is complete and the second lacks "at", so the path
    // must name the second. The number 1e400 is beyond a double, and its message depends on the
    // field: not whole for count, out of range for rank.
    const Case cases[] = {
        {R"({"colour":"red","rank":1,"list":[]})", "id: missing"},
        {R"({"id":"a","colour":"Red","rank":1,"list":[]})", "colour: unknown value \"Red\""},
        {R"({"id":"a","colour":"red","rank":"1","list":[]})", "rank: expected a number, found text"},
        {R"({"id":5,"colour":"red","rank":1,"list":[]})", "id: expected text, found a number"},
        {R"({"id":"a","colour":"red","rank":1,"list":[{"at":1},{"note":"x"}]})", "list[1].at: missing"},
        {R"({"id":"a","colour":"red","rank":1,"list":[],"inner":{"at":true}})", "inner.at: expected a number, found true/false"},
        {R"({"id":"a","colour":"red","rank":1,"list":[],"count":1.5})", "count: expected a whole number"},
        {R"({"id":"a","colour":"red","rank":1,"list":[],"count":1e400})", "count: expected a whole number"},
        {R"({"id":"a","colour":"red","rank":1e400,"list":[]})", "rank: number out of range"},
        {R"({"id":null,"colour":"red","rank":1,"list":[]})", "id: missing (null)"},
        {R"({"id":"a","colour":"red","rank":1,"list":[],"spans":[{"start":1,"duration":-1}]})", "spans[0].duration: negative duration"},
        {R"({"id":"a","colour":"red","rank":1,"list":[],"link":""})", "link: not a valid URL"},
    };
    for (const Case& c : cases) {
        auto s = decodeJson<Sample>(QByteArray(c.json));
        ASSERT_FALSE(s) << c.json;
        EXPECT_EQ(s.error().message().toStdString(), c.error) << c.json;
    }
}

// A record reads the same however its member names are written: as the
// writer writes them, with white space around the ':', with an escape in the
// name, out of field order, or right at the end of the text.
TEST(Codec, MembersReadTheSameHoweverTheirNamesAreWritten) {
    const char* texts[] = {
        R"({"id":"a","colour":"red","rank":1.5,"count":-12,"list":[{"at":1767225600.123456}]})",
        "{ \"id\" : \"a\" ,\n\t\"colour\"\r\n:\"red\", \"rank\" :1.5,\"count\": -12,"
        "\"list\" : [ { \"at\" : 1767225600.123456 } ] }",
        R"({"\u0069d":"a","col\u006fur":"red","rank":1.5,"count":-12,"li\u0073t":[{"\u0061t":1767225600.123456}]})",
        R"({"list":[{"at":1767225600.123456}],"count":-12,"rank":1.5,"colour":"red","id":"a"})",
        // Unknown keys that the expected name begins, or that begin it, and a
        // key given twice (the last counts).
        R"({"id.:":"b","idx":"b","i":"c","id":"b","id":"a","colourful":1,"colour":"red","rank":1.5,"count":-12,"list":[{"at":1767225600.123456}]})",
    };
    std::optional<Sample> first;
    for (const char* text : texts) {
        // The view's length leaves out the terminating zero, so the text ends at its last written
        // character; the cut-off names further down rely on the same.
        auto s = decodeJson<Sample>(QByteArrayView(text, qsizetype(std::strlen(text))));
        ASSERT_TRUE(s) << text << ": " << s.error().message().toStdString();
        // The first text sets the reference and has its values checked; the later ones need just
        // the comparison with it.
        if (!first) {
            first = *s;
            EXPECT_EQ(first->id, QStringLiteral("a"));
            EXPECT_EQ(first->count, std::optional<qint64>(-12));
            ASSERT_EQ(first->list.size(), 1u);
            // Compared without tolerance: the decoded number must be the very double the compiler
            // makes of the same digits.
            EXPECT_EQ(first->list[0].at.seconds, 1767225600.123456);
        }
        EXPECT_TRUE(*s == *first) << text;
    }
    // A name cut off by the end of the text, or without its ':', fails.
    for (const char* text : {R"({"id)", R"({"id")", R"({"id" "a"})", R"({"id":"a","rank)", R"({"id":"a","colour")",
                             R"({"id":"a","colour":)", R"({"id":"a""colour":"red"})"}) {
        EXPECT_FALSE(decodeJson<Sample>(QByteArrayView(text, qsizetype(std::strlen(text))))) << text;
    }
}

TEST(Codec, NullOptionalsAreAbsentAndUnknownKeysDropped) {
    // The unknown key holds a nested object with a list, so the reader must skip the whole value
    // before it can find "colour". A null is accepted here because count and inner may be absent;
    // for the required id it is an error.
    auto s = decodeJson<Sample>(R"({"id":"a","future":{"x":[1,2]},"colour":"red","rank":2,"list":[],"count":null,"inner":null,"spans":[]})");
    ASSERT_TRUE(s) << s.error().message().toStdString();
    EXPECT_FALSE(s->count);
    EXPECT_FALSE(s->inner);
    ASSERT_TRUE(s->spans);
    EXPECT_TRUE(s->spans->empty());
    // The input has spans after list, yet it is written before it, as the field list orders them.
    // The empty spans list is kept, while the nulls are gone.
    EXPECT_EQ(encodeJson(*s)->toStdString(), R"({"id":"a","colour":"red","rank":2,"spans":[],"list":[]})");
    Sample without = *s;
    without.spans.reset();
    EXPECT_FALSE(without == *s); // an absent list differs from an empty one
}

TEST(Codec, NonFiniteNumberFailsTheWriteAndNamesTheField) {
    Sample s;
    // The first element is writable, so the error has to carry the index of the second.
    s.list = {Inner{}, Inner{Timestamp{std::numeric_limits<double>::quiet_NaN()}, {}}};
    auto text = encodeJson(s);
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error().message.toStdString(), "list[1].at: not a finite number");
    // Takes the NaN out of the record, leaving the infinite rank as the value that fails.
    s.list.clear();
    s.rank = std::numeric_limits<double>::infinity();
    EXPECT_EQ(encodeJson(s).error().message.toStdString(), "rank: not a finite number");
}

TEST(Codec, EqualityIsCanonicalAndZeroSigned) {
    Sample a, b;
    a.id = QStringLiteral("caf\u00e9");
    // An "e" followed by a combining accent is canonically equivalent to the single accented
    // letter used in a, though the two strings differ in length.
    b.id = QStringLiteral("cafe\u0301");
    a.rank = 0.0;
    b.rank = -0.0;
    EXPECT_EQ(a, b);
    // A hash of the raw characters and raw bits would differ here, since both the accent and the
    // sign of zero are stored differently in the two records.
    EXPECT_EQ(hashOf(a), hashOf(b));
    b.id = QStringLiteral("Caf\u00e9");
    EXPECT_FALSE(a == b);
    // Makes the two records alike again, so that NaN alone can account for the inequality that
    // follows.
    a = b;
    a.rank = std::numeric_limits<double>::quiet_NaN();
    b.rank = a.rank;
    EXPECT_FALSE(a == b);
}

TEST(Codec, EnumHashesAsItsText) {
    Hasher a, b;
    // DeepBlue has the number 1, but it is the text that is hashed, so reordering the enumerators
    // would leave hashes as they are.
    codec::hashValue(a, Colour::DeepBlue);
    b.feedText(QStringLiteral("deepBlue"));
    EXPECT_EQ(a.finish(), b.finish());
}

TEST(Codec, BoxCopiesOnWrite) {
    Sample a;
    a.inner = Inner{Timestamp{1}, {}};
    Sample b = a;
    EXPECT_TRUE(a.inner.sharesWith(b.inner));
    // Access through b's box must give b its own copy before the write, or the note would show up
    // in a as well.
    b.inner->note = QStringLiteral("changed");
    EXPECT_FALSE(a.inner->note);
    EXPECT_FALSE(a == b);
}

// A box compares, and reads back as an std::optional, exactly as the
// std::optional of the same value does, against a box, an optional, a bare
// value and nullopt alike.
TEST(Codec, BoxComparesAsItsOptional) {
    const std::optional<Inner> values[] = {
        std::nullopt,
        Inner{Timestamp{1}, QStringLiteral("caf\u00e9")},
        Inner{Timestamp{1}, QStringLiteral("cafe\u0301")}, // the same text, decomposed
        Inner{Timestamp{1}, QStringLiteral("cafe")},
        Inner{Timestamp{2}, std::nullopt},
    };
    for (std::size_t i = 0; i < std::size(values); ++i) {
        const Box<Inner> a = values[i];
        const std::optional<Inner> back = a;
        EXPECT_EQ(back.has_value(), values[i].has_value()) << i;
        EXPECT_TRUE(!back || *back == *values[i]) << i;
        EXPECT_EQ(a == std::nullopt, !values[i]) << i;
        EXPECT_TRUE(a == a) << i;
        for (std::size_t j = 0; j < std::size(values); ++j) {
            // The expected answer comes from std::optional itself, so the box is held to whatever
            // equality Inner has. All 25 ordered pairs are tried.
            const bool equal = values[i] == values[j];
            const Box<Inner> b = values[j];
            EXPECT_EQ(a == b, equal) << i << " " << j;
            EXPECT_EQ(a != b, !equal) << i << " " << j;
            EXPECT_EQ(a == values[j], equal) << i << " " << j;
            EXPECT_EQ(values[j] == a, equal) << i << " " << j;
            // An empty optional must not be dereferenced, so the bare-value comparison is left out
            // for it.
            if (values[j]) {
                EXPECT_EQ(a == *values[j], equal) << i << " " << j;
            }
        }
    }
}

} // namespace
} // namespace brx

namespace brx {
namespace {

// A URL is taken as Qt's strict parser takes it, also where a plain address
// needs no parser.
TEST(Codec, UrlTextsAsTheStrictParserTakesThem) {
    // Several rows sit at the edge of what looks plain: hyphens at a label's end, empty labels,
    // hosts made of digits, punycode, ports and user names. A shortcut that skips the parser must
    // still agree with it on them.
    const char* texts[] = {
        "https://example.com/photo/12",
        "http://a.b-c.example/x_y~z.html?q=1&r=two#all/thread-3",
        "https://mail.google.com/mail/u/0/#all/thread-7",
        "https://example.com",
        "https://example.com/",
        "https://-bad.com/",
        "https://bad-.com/",
        "https://a..b/",
        "https://127.0.0.1/",
        "https://1.2.3.4444/",
        "https://99999999999/",
        "https://example.com./",
        "https://EXAMPLE.com/",
        "https://example.com/a b",
        "https://example.com/%zz",
        "https://example.com:8080/x",
        "https://user@example.com/",
        "https://xn--caf-dma.com/",
        "https://xn--a.com/",
        "https://a--b.com/",
        "http:/example.com",
        "ftp://example.com/",
        "mailto:ana@example.com",
        "brenvix://open/x",
        "not a url",
        "https://",
    };
    for (const char* t : texts) {
        const QString text = QString::fromLatin1(t);
        // Qt's own verdict is the expected value, so a row needs no stored answer and a new
        // address can simply be added.
        EXPECT_EQ(Url::isValidText(text), QUrl(text, QUrl::StrictMode).isValid()) << t;
    }
    EXPECT_FALSE(Url::isValidText(QString()));
}

} // namespace
} // namespace brx

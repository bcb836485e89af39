/*
 * Covers ContextRef, which can be built from its JSON text or derived from an item key, and two
 * helpers that hash a text and limit a ref's size. Text goes through fromText and comes back out
 * of json(), which must be stable: sorted names, absent fields left out. Keys go through fromKey,
 * and the outcome is checked by way of json(), so a stray extra field shows up too. Both builders
 * return no value on input they can't accept, which differs from a ref with no fields set.
 */
#include "context/ContextRefs.h"

#include <gtest/gtest.h>

namespace brx {
namespace context_refs_test {
namespace {

// A null pointer gives an absent value while u"" gives a present, empty one. The tables below
// depend on that difference.
std::optional<QString> text(const char16_t* s) { return s ? std::optional<QString>(QString::fromUtf16(s)) : std::nullopt; }

TEST(ContextRefJson, PresentFieldsSortedSlashPlainAndBack) {
    ContextRef empty;
    EXPECT_EQ(empty.json(), QStringLiteral("{}"));
    EXPECT_EQ(ContextRef::fromText(u"{}"), empty);

    ContextRef mail;
    // The slash stays plain in json(), unlike in contextRefText, which escapes it. The two texts
    // are therefore not interchangeable byte for byte.
    mail.thread = QStringLiteral("t/1");
    mail.account = QStringLiteral("ann@example.com");
    EXPECT_EQ(mail.json(), QStringLiteral(R"({"account":"ann@example.com","thread":"t/1"})"));

    // Every field, to pin the sorted order of all fifteen names.
    ContextRef all;
    int n = 0;
    // Each field receives its position in this list, so the output shows which member went under
    // which name. The seventh entry, channel, gets 6 and must appear as "channel":"6"; two members
    // swapped in the encoder would show swapped numbers.
    for (std::optional<QString>* f : {&all.account, &all.thread, &all.event, &all.record, &all.loop, &all.team,
                                      &all.channel, &all.ts, &all.channelName, &all.note, &all.link, &all.question,
                                      &all.file, &all.connector, &all.query})
        *f = QString::number(n++);
    // Names sort by their characters, so channel comes before channelName and both before
    // connector. A new field belongs in the list above and in this literal, at its sorted place.
    EXPECT_EQ(all.json(), QStringLiteral(R"({"account":"0","channel":"6","channelName":"8","connector":"13",)"
                                         R"("event":"2","file":"12","link":"10","loop":"4","note":"9","query":"14",)"
                                         R"("question":"11","record":"3","team":"5","thread":"1","ts":"7"})"));
    // Includes the empty ref, whose text {} must decode to a ref and not to a failure.
    for (const ContextRef& r : {empty, mail, all})
        EXPECT_EQ(ContextRef::fromText(r.json()), r);
}

// The decoder is lenient about what it doesn't know and strict about what it does. Unknown names
// are skipped with values of whatever shape, even nested ones, and a null counts as absent. A
// known name holding a number, boolean or list fails the whole decode, as do text after the object
// and a missing closing brace.
TEST(ContextRefDecode, NullAbsentUnknownIgnoredNonTextFails) {
    struct Row {
        const char16_t* text;
        bool decodes;
        const char16_t* thread; // when it decodes
    };
    const Row rows[] = {
        {uR"({"thread":"a\/b"})", true, u"a/b"},
        {uR"({"thread":"a/b"})", true, u"a/b"},
        {uR"({"thread":null,"other":5})", true, nullptr},
        {uR"({"other":{"x":[1,2]},"thread":"t"})", true, u"t"},
        {uR"({"thread":1})", false, nullptr},
        {uR"({"thread":true})", false, nullptr},
        {uR"({"thread":["t"]})", false, nullptr},
        {uR"(["thread"])", false, nullptr},
        {u"null", false, nullptr},
        {u"\"thread\"", false, nullptr},
        {u"", false, nullptr},
        {uR"({"thread":"t"} x)", false, nullptr},
        {uR"({"thread":"t")", false, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(QString::fromUtf16(r.text).toStdString());
        const auto ref = ContextRef::fromText(r.text);
        ASSERT_EQ(ref.has_value(), r.decodes);
        if (ref) {
            ContextRef expected;
            expected.thread = text(r.thread);
            // Compares the whole ref, so an unknown member that leaked into another field would
            // fail as well.
            EXPECT_EQ(*ref, expected);
        }
    }
}

// The scheme decides how the rest of the key is split. For gmail and cal exactly two segments must
// follow, and for slack three. For meeting and card all that follows the first colon is one value,
// so card:a::b gives loop a::b. An empty segment still counts: cal::e has a present, empty
// account, and card: derives where card doesn't.
TEST(ContextRefFromKey, ExactSegmentCountsAndSchemes) {
    struct Row {
        const char16_t* key;
        bool derives;
        // Up to three expected fields in name and value pairs. A null name marks an unused slot,
        // and a named field needs a non-null value because the value is dereferenced when the
        // expected JSON is built.
        const char* field1;
        const char16_t* value1;
        const char* field2;
        const char16_t* value2;
        const char* field3;
        const char16_t* value3;
    };
    const Row rows[] = {
        {u"gmail:a:b", true, "account", u"a", "thread", u"b", nullptr, nullptr},
        {u"gmail:a:b:c", false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {u"gmail:a", false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {u"Gmail:a:b", false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {u"cal:a:e", true, "account", u"a", "event", u"e", nullptr, nullptr},
        {u"cal::e", true, "account", u"", "event", u"e", nullptr, nullptr},
        {u"meeting:x:y", true, "record", u"x:y", nullptr, nullptr, nullptr, nullptr},
        {u"card:", true, "loop", u"", nullptr, nullptr, nullptr, nullptr},
        {u"card:a::b", true, "loop", u"a::b", nullptr, nullptr, nullptr, nullptr},
        {u"slack:T:C:1712.0003", true, "team", u"T", "channel", u"C", "ts", u"1712.0003"},
        {u"slack:T:C", false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {u"granola:n1", true, "note", u"n1", nullptr, nullptr, nullptr, nullptr},
        {u"granola:answer:abc", false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {u"drive:a:f", false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {u"card", false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {u"", false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(QString::fromUtf16(r.key).toStdString());
        const auto ref = ContextRef::fromKey(r.key);
        ASSERT_EQ(ref.has_value(), r.derives);
        if (!ref)
            continue;
        // The derived fields, as the text form shows them; no other field set.
        TextMap<std::optional<QString>> expected;
        // Filled in key order, not in sorted order. The slack row adds team, channel, ts, yet the
        // text must read channel, team, ts, so the loop below counts on the map walking its keys
        // sorted.
        if (r.field1) expected[QString::fromLatin1(r.field1)] = text(r.value1);
        if (r.field2) expected[QString::fromLatin1(r.field2)] = text(r.value2);
        if (r.field3) expected[QString::fromLatin1(r.field3)] = text(r.value3);
        QString json = QStringLiteral("{");
        // A size above one means that something follows the opening brace, so a comma is due.
        // Values go in unescaped, which limits the rows to texts without quotes, backslashes or
        // control characters.
        for (const auto& [k, v] : expected)
            json += (json.size() > 1 ? QStringLiteral(",") : QString()) + u'"' + k + QStringLiteral("\":\"") + *v + u'"';
        json += u'}';
        EXPECT_EQ(ref->json(), json);
    }
}

// The same text in two different fields must not compare or hash alike, so the hash has to take
// account of which field holds the value. A present but empty account also differs from no
// account.
TEST(ContextRefRecord, EqualityAndHashingPerField) {
    ContextRef a;
    a.account = QStringLiteral("x");
    ContextRef b;
    b.thread = QStringLiteral("x");
    EXPECT_FALSE(a == b);
    EXPECT_NE(hashOf(a), hashOf(b));
    ContextRef c;
    c.account = QString();
    EXPECT_FALSE(c == ContextRef{});
    EXPECT_NE(hashOf(c), hashOf(ContextRef{}));
}

// Fixed literals hold the hash steady between builds and runs, which std::hash and a seeded qHash
// don't promise. Upper and lower case give the same result because the text is lowered first.
TEST(StableHash, FnvOfLowerCasedUtf8InBase36) {
    struct Row {
        const char16_t* text;
        const char* hash;
    };
    const Row rows[] = {
        {u"abc", "3ij4032qvzk23"},
        {u"ABC", "3ij4032qvzk23"},
        {u"", "33niihzj4ux45"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(context::stableHash(r.text), QString::fromLatin1(r.hash));
    // Non-ASCII text hashes its UTF-8, the same in either letter case.
    EXPECT_EQ(context::stableHash(u"\u00C9MILE"), context::stableHash(u"\u00E9mile"));
    // Lowering the case doesn't strip accents, so the accented and plain spellings stay distinct.
    EXPECT_NE(context::stableHash(u"\u00E9mile"), context::stableHash(u"emile"));
}

TEST(RefFitsIndex, AtMost4096BytesOfUtf8) {
    const QString ascii4096(4096, u'a');
    EXPECT_TRUE(context::refFitsIndex(ascii4096));
    // The limit is inclusive: 4,096 bytes fit and 4,097 do not.
    EXPECT_FALSE(context::refFitsIndex(ascii4096 + u'a'));
    // 2,048 two-byte characters are 4,096 bytes; one more ASCII byte is over.
    const QString twoByte(2048, QChar(0x00E9));
    EXPECT_TRUE(context::refFitsIndex(twoByte));
    // This text has only 2,049 UTF-16 units, far below 4,096, so a check on QString's own length
    // would wrongly let it through.
    EXPECT_FALSE(context::refFitsIndex(twoByte + u'a'));
}

} // namespace
} // namespace context_refs_test
} // namespace brx

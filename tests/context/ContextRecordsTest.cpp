/*
 * Pins how context records are stored and compared: the number, mask bit and text of each source,
 * the JSON form of an item, field by field equality and hashing, and the text form of a ref. Most
 * tests walk a table of rows, so a new case is a new row. The item tests start from sampleItem()
 * and alter a copy of it. The ref tests go both ways, from fields to text with contextRefText and
 * back with contextRefFields. The literals stand for data that may already be stored, so a change
 * in one is a change of format.
 */
#include "context/ContextRecords.h"

#include "foundation/Enum.h"
#include "tests/context/ContextTestValues.h"

#include <gtest/gtest.h>

namespace brx {
namespace context_records_test {
namespace {

using Source = ContextItem::Source;
using context::contextRefFields;
using context::contextRefText;

// The baseline that other tests alter, so its contents matter. Two different participants make a
// swap visible, the second one's identity gives a later row something to clear, and the single
// relation lets rows index relations[0]. Emptying any of these would turn a change into no change,
// or index past the end.
ContextItem sampleItem() {
    ContextItem item;
    item.key = QStringLiteral("gmail:ann@example.com:t1");
    item.source = Source::gmail;
    item.ref = QStringLiteral(R"({"account":"ann@example.com","thread":"t1"})");
    item.at = Timestamp{760000000};
    item.title = QStringLiteral("Budget");
    item.participants = {ContextParticipant{QStringLiteral("Ann Lee"), QStringLiteral("ann@example.com"), {}, false},
                         ContextParticipant{QStringLiteral("Bo Chen"), std::nullopt, {QStringLiteral("slack:T:U1")}, false}};
    item.relations = {ContextItem::Relation{ContextItem::Relation::Kind::sameThread, QStringLiteral("card:1")}};
    return item;
}

// Each source has three fixed forms: a number, a mask bit derived from that number, and a
// lower-case text. Conversions are checked in both directions, so two sources sharing a number or
// a text would fail here.
TEST(ContextSources, StoredNumbersMasksAndRawValues) {
    struct Row {
        Source source;
        std::int64_t number;
        const char* raw;
        bool onlyMetadata;
    };
    const Row rows[] = {
        {Source::gmail, 1, "gmail", false},       {Source::calendar, 2, "calendar", false},
        {Source::slack, 3, "slack", true},        {Source::meeting, 4, "meeting", false},
        {Source::granola, 5, "granola", true},    {Source::card, 6, "card", false},
        {Source::drive, 7, "drive", false},       {Source::github, 8, "github", false},
        {Source::linear, 9, "linear", false},     {Source::hubspot, 10, "hubspot", false},
        {Source::salesforce, 11, "salesforce", false}, {Source::connector, 12, "connector", false},
    };
    // A source added to the count without a row in this table stops the test here, before any row
    // is checked.
    ASSERT_EQ(std::size(rows), context::kSourceCount);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.raw);
        EXPECT_EQ(context::storedNumber(r.source), r.number);
        EXPECT_EQ(context::sourceFromStored(r.number), r.source);
        // The bit position is the stored number itself: gmail, number 1, gives 2 and connector,
        // number 12, gives 4096. Bit 0 belongs to no source. The one is widened to 64 bits before
        // the shift so that the shift is done in the mask's own type.
        EXPECT_EQ(context::sourceMaskBit(r.source), std::uint64_t(1) << r.number);
        EXPECT_EQ(enumText(r.source), QString::fromLatin1(r.raw));
        EXPECT_EQ(enumFromText<ContextItem::Source>(QString::fromLatin1(r.raw)), r.source);
        EXPECT_EQ(context::keepsOnlyMetadata(r.source), r.onlyMetadata);
    }
    // Zero and 13 lie just outside the range 1 to 12. An unknown number must read as no source
    // instead of being cast to an enum value that has no name.
    for (std::int64_t outside : {std::int64_t(0), std::int64_t(13), std::int64_t(-1)})
        EXPECT_EQ(context::sourceFromStored(outside), std::nullopt) << outside;
    // Matching is exact, on case and on the whole text, so neither a capital letter nor a part of
    // a name such as "mail" finds gmail.
    for (const char16_t* text : {u"Gmail", u"GMAIL", u"", u"mail"})
        EXPECT_EQ(enumFromText<ContextItem::Source>(text), std::nullopt);
    // Decoding an item fails on a source text in other letter case.
    const ContextItem item = sampleItem();
    QByteArray json = *encodeJson(item);
    // The unchanged JSON has to decode first. Otherwise the failure expected below could come from
    // something other than the altered source.
    ASSERT_TRUE(decodeJson<ContextItem>(json).has_value());
    EXPECT_EQ(*decodeJson<ContextItem>(json), item);
    // QByteArray::replace leaves the bytes alone when the pattern is missing. If the encoder began
    // to put a space after the colon, the JSON would stay valid and the last check would fail.
    json.replace("\"source\":\"gmail\"", "\"source\":\"Gmail\"");
    EXPECT_FALSE(decodeJson<ContextItem>(json).has_value());
}

TEST(ContextItemRecord, EveryFieldTakesPartInEqualityAndHashing) {
    // Each row alters one thing. Several tell absent from empty: an end of zero against no end, a
    // null series text against no series, and a list holding one empty keyword against an empty
    // list. A new field in the record needs a row here, or its absence from the comparison goes
    // unnoticed.
    const context_test::FieldChange<ContextItem> changes[] = {
        {"key", [](ContextItem& i) { i.key += u'x'; }},
        {"source", [](ContextItem& i) { i.source = Source::drive; }},
        {"ref", [](ContextItem& i) { i.ref = QStringLiteral("{}"); }},
        {"at", [](ContextItem& i) { i.at = i.at + 1; }},
        {"end present", [](ContextItem& i) { i.end = Timestamp{0}; }},
        {"title", [](ContextItem& i) { i.title.clear(); }},
        {"gist", [](ContextItem& i) { i.gist = QStringLiteral("g"); }},
        {"keywords", [](ContextItem& i) { i.keywords = {QString()}; }},
        {"participant order", [](ContextItem& i) { std::swap(i.participants[0], i.participants[1]); }},
        {"participant verified", [](ContextItem& i) { i.participants[0].verified = true; }},
        {"participant identity", [](ContextItem& i) { i.participants[1].identities.clear(); }},
        {"participant name absent", [](ContextItem& i) { i.participants[0].name.reset(); }},
        {"replacesParticipants", [](ContextItem& i) { i.replacesParticipants = true; }},
        {"brenvixWrote", [](ContextItem& i) { i.brenvixWrote.rawValue = ContextItem::Texts::gist; }},
        {"series empty", [](ContextItem& i) { i.series = QString(); }},
        {"relation kind", [](ContextItem& i) { i.relations[0].kind = ContextItem::Relation::Kind::recapOf; }},
        {"relation key", [](ContextItem& i) { i.relations[0].key = QStringLiteral("card:2"); }},
        {"keepsLatest", [](ContextItem& i) { i.keepsLatest = true; }},
    };
    context_test::expectEveryChangeCounts(sampleItem(), changes);
}

TEST(ContextHitRecord, NegativeZeroScoreAndAbsentEnd) {
    ContextHit a{QStringLiteral("card:1"), Source::card, Timestamp{5}, std::nullopt, QStringLiteral("T"), QString(),
                 {QStringLiteral("Ann")}, QStringLiteral("{}"), 0.0};
    ContextHit b = a;
    // Minus zero equals zero under IEEE comparison although the bits differ. A hash taken over the
    // raw bits would give equal hits different hashes, which breaks lookup in hashed containers.
    b.score = -0.0;
    EXPECT_TRUE(a == b);
    EXPECT_EQ(hashOf(a), hashOf(b));
    // The end gets the same value as the start, so the difference rests on presence alone.
    b.end = Timestamp{5};
    EXPECT_FALSE(a == b);
    EXPECT_NE(hashOf(a), hashOf(b));
    // Starting again from a undoes the change to the end, so that the next comparison turns on the
    // people alone.
    b = a;
    // An extra empty name still makes the list longer, and that counts as a difference.
    b.people = {QStringLiteral("Ann"), QString()};
    EXPECT_FALSE(a == b);
}

// Equal fields must give identical text whatever order they were added in: thread then account
// comes out as account then thread. An absent field is dropped and not written as null, and each
// slash is written with a backslash before it.
TEST(ContextRefText, SortedCompactAbsentLeftOutSlashEscaped) {
    struct Row {
        TextMap<std::optional<QString>> fields;
        const char16_t* text;
    };
    const Row rows[] = {
        {{}, u"{}"},
        {{{QStringLiteral("thread"), QStringLiteral("t")}, {QStringLiteral("account"), QStringLiteral("a@b.c")}},
         uR"({"account":"a@b.c","thread":"t"})"},
        {{{QStringLiteral("account"), std::nullopt}, {QStringLiteral("loop"), QStringLiteral("7")}}, uR"({"loop":"7"})"},
        {{{QStringLiteral("link"), QStringLiteral("https://x/y")}}, uR"({"link":"https:\/\/x\/y"})"},
        {{{QStringLiteral("q"), QStringLiteral("say \"hi\"\n")}}, uR"({"q":"say \"hi\"\n"})"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(contextRefText(r.fields), QString::fromUtf16(r.text));
        // Read back, the present values come out with plain slashes.
        TextMap<QString> present;
        // Absent fields leave no trace in the text, so they are dropped from the expected map as
        // well. With account absent and loop "7", reading back gives loop alone.
        for (const auto& [k, v] : r.fields)
            if (v)
                present.emplace(k, *v);
        EXPECT_EQ(contextRefFields(contextRefText(r.fields)), present);
    }
}

// One value that is not text empties the whole result: {"a":"x","n":1} gives nothing, not even a.
// Broken JSON and an empty object both give an empty map, so a caller can't tell them apart by the
// result. Escaped and plain slashes read the same.
TEST(ContextRefFields, OnlyAnObjectOfTexts) {
    struct Row {
        const char16_t* ref;
        TextMap<QString> fields;
    };
    const Row rows[] = {
        {uR"({"account":"a","link":"https:\/\/x/y"})",
         {{QStringLiteral("account"), QStringLiteral("a")}, {QStringLiteral("link"), QStringLiteral("https://x/y")}}},
        {u"{}", {}},
        {uR"(["a"])", {}},
        {uR"({"a":"x","n":1})", {}},
        {uR"({"a":null})", {}},
        {uR"({"a":["x"]})", {}},
        {u"not json", {}},
        {u"", {}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(contextRefFields(r.ref), r.fields) << QString::fromUtf16(r.ref).toStdString();
}

} // namespace
} // namespace context_records_test
} // namespace brx

#include "model/records/Deck.h"

#include <gtest/gtest.h>

using namespace brx;

// The skipped ids are a set: order and repeats in the JSON do not matter, and
// the deck reads back as it was written.
TEST(Deck, SkippedIdsAreASet) {
    Deck deck{{QStringLiteral("b"), QStringLiteral("a")}, {QStringLiteral("a")}, Timestamp{700000000.25}};
    const auto text = encodeJson(deck);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, QByteArray(R"({"queue":["b","a"],"skipped":["a"],"startedAt":700000000.25})"));
    const auto back = decodeJson<Deck>(*text);
    ASSERT_TRUE(back.has_value()) << back.error().message().toStdString();
    EXPECT_EQ(*back, deck);
    EXPECT_EQ(hashOf(*back), hashOf(deck));

    const auto twice = decodeJson<Deck>(R"({"queue":[],"skipped":["x","y","x"],"startedAt":1})");
    ASSERT_TRUE(twice.has_value());
    EXPECT_EQ(twice->skipped, (TextSet{QStringLiteral("x"), QStringLiteral("y")}));

    const auto bad = decodeJson<Deck>(R"({"queue":[],"skipped":[1],"startedAt":1})");
    ASSERT_FALSE(bad.has_value());
    EXPECT_TRUE(bad.error().message().startsWith(QStringLiteral("skipped[0]")))
        << bad.error().message().toStdString();
}

/*
 * Pins the JSON form of CardWork, its equality and hash, and when it counts as working. The codec
 * tests compare exact text where they can, so field order and left-out fields matter as much as
 * values. An unknown state word is accepted on reading, while a missing or wrongly typed required
 * field is not.
 */
#include "model/records/CardWork.h"

#include "foundation/Codec.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

std::string encoded(const CardWork& w) { return encodeJson(w).value().toStdString(); }

TEST(CardWorkCodec, AbsentFieldsAreLeftOutAndRoundTrip) {
    const auto empty = decodeJson<CardWork>("{}");
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, CardWork{});
    EXPECT_EQ(encoded(*empty), "{}");

    CardWork w;
    w.v = 1;
    // The two empty slots have no key in the expected text: they are left out, not written as
    // null.
    w.then = CardWork::RowList{CardWork::Row{QStringLiteral("r1"), QStringLiteral("now"), std::nullopt,
                                             QStringLiteral("Tests"), QStringLiteral("Runs the tests"),
                                             std::nullopt, CardWork::Row::State::offer}};
    EXPECT_EQ(encoded(w), R"({"v":1,"then":[{"id":"r1","when":"now","title":"Tests","line":"Runs the tests","state":"offer"}]})");
    const auto back = decodeJson<CardWork>(encodeJson(w).value());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, w);
}

TEST(CardWorkCodec, AStateNamedByNoCaseReadsAsStarted) {
    // The unknown words are not kept: thinking and queued are written back as started, so reading
    // and writing such a record changes its text.
    const auto w = decodeJson<CardWork>(
        R"({"run":{"agent":"codex","state":"thinking","startedAt":1,"since":2},)"
        R"("then":[{"id":"r","when":"w","title":"t","line":"l","state":"queued"}]})");
    ASSERT_TRUE(w) << w.error().message().toStdString();
    EXPECT_EQ(w->run->state, CardWork::State::started);
    EXPECT_EQ(w->then->front().state, CardWork::Row::State::started);
    EXPECT_EQ(encoded(*w), R"({"run":{"agent":"codex","state":"started","startedAt":1,"since":2},)"
                           R"("then":[{"id":"r","when":"w","title":"t","line":"l","state":"started"}]})");
}

// Each text has a single fault, so each shows one rule on its own. A fault inside the run or one
// row rejects the whole record; the bad row is not dropped to save the rest. The fallback for
// states covers unknown strings, not numbers or null.
TEST(CardWorkCodec, FailuresFailTheRecord) {
    const char* bad[] = {
        R"({"then":[{"id":"r","when":"w","line":"l","state":"done"}]})",            // no title
        R"({"run":{"agent":"codex","state":"running","startedAt":1}})",               // no since
        R"({"run":{"agent":"codex","state":1,"startedAt":1,"since":2}})",             // a number state
        R"({"then":[{"id":"r","when":"w","title":"t","line":"l","state":null}]})",   // a null state
    };
    for (const char* text : bad)
        EXPECT_FALSE(decodeJson<CardWork>(text)) << text;
}

TEST(CardWorkCodec, NullIsAbsentButFalseIsKept) {
    // Splices the argument in as a bare JSON token, so null and false arrive unquoted.
    const auto row = [](const char* pressing) {
        return decodeJson<CardWork::Row>(
                   QByteArray(R"({"id":"r","when":"w","title":"t","line":"l","state":"done","pressing":)") + pressing +
                   "}")
            .value();
    };
    EXPECT_FALSE(row("null").pressing);
    const CardWork::Row kept = row("false");
    // Compares with false instead of testing for truth, because an absent value is not equal to
    // false and would fail here.
    EXPECT_EQ(kept.pressing, false);
    EXPECT_NE(kept, row("null"));
    EXPECT_NE(encodeJson(kept).value().indexOf(R"("pressing":false)"), -1);
}

TEST(CardWorkEquality, RowOrderAndCanonicalText) {
    const auto row = [](const char* id, QString title = QStringLiteral("t")) {
        return CardWork::Row{QString::fromLatin1(id), QStringLiteral("w"), std::nullopt, std::move(title),
                             QStringLiteral("l"), std::nullopt, CardWork::Row::State::done};
    };
    CardWork a, b;
    a.then = CardWork::RowList{row("1"), row("2")};
    b.then = CardWork::RowList{row("2"), row("1")};
    EXPECT_NE(a, b);
    // "é" composed and decomposed are one text, and hash alike.
    CardWork c, d;
    c.then = CardWork::RowList{row("1", QStringLiteral("caf\u00e9"))};
    d.then = CardWork::RowList{row("1", QStringLiteral("cafe\u0301"))};
    EXPECT_EQ(c, d);
    // Equal values must hash alike, or a hashed container could keep both. One form has a single
    // code unit where the other has two, so hashing the raw text would tell them apart.
    EXPECT_EQ(hashOf(c), hashOf(d));
}

TEST(CardWorkWorking, OnlyARunningRunOrStep) {
    const auto row = [](CardWork::Row::State s) {
        return CardWork::Row{QStringLiteral("r"), QStringLiteral("w"), std::nullopt, QStringLiteral("t"),
                             QStringLiteral("l"), std::nullopt, s};
    };
    const auto run = [](CardWork::State s) {
        return CardWork::Run{QStringLiteral("codex"), std::nullopt, s, Timestamp{1}, Timestamp{2}};
    };
    CardWork w;
    EXPECT_FALSE(w.isWorking());
    w.run = run(CardWork::State::needsYou);
    // A started row is not a running one, so neither it nor a run in needsYou makes the record
    // working.
    w.then = CardWork::RowList{row(CardWork::Row::State::done), row(CardWork::Row::State::started)};
    EXPECT_FALSE(w.isWorking());
    w.run = run(CardWork::State::running);
    EXPECT_TRUE(w.isWorking());
    // Clearing the run leaves the running row as the only reason for true.
    w.run.reset();
    w.then->push_back(row(CardWork::Row::State::running));
    EXPECT_TRUE(w.isWorking());
}

} // namespace
} // namespace brx

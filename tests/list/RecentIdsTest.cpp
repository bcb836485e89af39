#include "model/records/RecentIds.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

TextList ids(int from, int to) {
    TextList out;
    for (int i = from; i <= to; ++i)
        out.push_back(QString::number(i));
    return out;
}

// order and members hold the same ids, each once.
void expectConsistent(const RecentIDs& r) {
    EXPECT_EQ(qsizetype(r.order().size()), r.members().size());
    for (const QString& id : r.order())
        EXPECT_TRUE(r.contains(id)) << id.toStdString();
}

TEST(RecentIDs, InsertingAHeldIdKeepsItsPlace) {
    RecentIDs r(10);
    for (const char* id : {"a", "b", "a"})
        r.insert(QString::fromLatin1(id));
    EXPECT_EQ(r.order(), (TextList{QStringLiteral("a"), QStringLiteral("b")}));
    expectConsistent(r);
}

struct TrimCase {
    qint64 limit;
    int inserts;       // distinct ids 1..inserts
    int expectedCount; // after the last insertion
};

class RecentIDsTrim : public ::testing::TestWithParam<TrimCase> {};

// Holds up to limit + limit / 10; the insertion past that keeps the newest `limit`.
TEST_P(RecentIDsTrim, KeepsTheNewest) {
    const TrimCase c = GetParam();
    RecentIDs r(c.limit);
    for (const QString& id : ids(1, c.inserts))
        r.insert(id);
    ASSERT_EQ(r.count(), c.expectedCount);
    if (c.expectedCount > 0) {
        EXPECT_EQ(r.order().front(), QString::number(c.inserts - c.expectedCount + 1));
        EXPECT_EQ(r.order().back(), QString::number(c.inserts));
    }
    EXPECT_FALSE(r.contains(QString::number(c.inserts - c.expectedCount)));
    expectConsistent(r);
}

INSTANTIATE_TEST_SUITE_P(Limits, RecentIDsTrim,
                         ::testing::Values(TrimCase{10, 11, 11}, TrimCase{10, 12, 10}, TrimCase{5, 5, 5},
                                           TrimCase{5, 6, 5}, TrimCase{0, 3, 0}, TrimCase{-4, 3, 0},
                                           TrimCase{1000, 1100, 1100}, TrimCase{1000, 1101, 1000},
                                           TrimCase{500, 551, 500}, TrimCase{10, 23, 11}));

TEST(RecentIDs, RemoveForgetsFromBothOrderAndMembers) {
    RecentIDs r(ids(1, 3), 10);
    r.remove(QStringLiteral("9"));
    EXPECT_EQ(r.order(), ids(1, 3));
    r.remove(QStringLiteral("2"));
    EXPECT_EQ(r.order(), (TextList{QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_FALSE(r.contains(QStringLiteral("2")));
    expectConsistent(r);
    r.insert(QStringLiteral("2")); // comes back as the newest
    EXPECT_EQ(r.order().back(), QStringLiteral("2"));
}

TEST(RecentIDs, BuiltFromAListReplaysTheInsertions) {
    const RecentIDs dup(TextList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b")}, 10);
    EXPECT_EQ(dup.order(), (TextList{QStringLiteral("b"), QStringLiteral("a")}));

    // Longer than the ceiling: only newest ids, between limit and ceiling.
    const RecentIDs big(ids(1, 130), 100);
    EXPECT_GE(big.count(), 100);
    EXPECT_LE(big.count(), 110);
    EXPECT_EQ(big.order().back(), QStringLiteral("130"));
    expectConsistent(big);

    // What is saved is the newest `limit`, and comes back whole.
    const TextList saved = big.savedList();
    EXPECT_EQ(saved, ids(31, 130));
    EXPECT_EQ(RecentIDs(saved, 100).order(), saved);
    EXPECT_TRUE(RecentIDs(TextList{}, 7).order().empty());
}

} // namespace
} // namespace brx

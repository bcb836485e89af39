/*
 * Pins the arithmetic that ranks search results and the merging of index hits with live items.
 * mergeResults joins entries that share a key, gives each a standing, scores them in the way
 * tested on scoreResult, then sorts and cuts to the query's limit. As the expected sums show, a
 * score adds 0.35 times the standing, 0.45 times the share of terms found, up to 0.25 for nearness
 * in time, 0.3 for being in scope and 0.1 for coming from both sides. Times are counted from a
 * fixed now, so results don't depend on the day of the run.
 */
#include "context/ContextScores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace brx {
namespace context_scores_test {
namespace {

using Source = ContextItem::Source;
using context::LiveItem;

const Timestamp kNow{800'000'000};
constexpr double kDay = 86400;

// Differs from live() in source, gist and title on purpose, so a merged result reveals which side
// each field came from. A negative daysAgo puts the item in the future.
ContextHit hit(const char* key, double score, double daysAgo = 0, const char* title = "") {
    ContextHit h;
    h.key = QString::fromUtf8(key);
    h.source = Source::gmail;
    h.at = Timestamp{kNow.seconds - daysAgo * kDay};
    h.title = QString::fromUtf8(title);
    h.gist = QStringLiteral("index gist");
    h.people = {QStringLiteral("Ann")};
    h.score = score;
    return h;
}

// The standing is handed in ready-made, whereas a hit's standing is worked out from its score
// relative to the other hits.
LiveItem live(const char* key, double standing, double daysAgo = 0, const char* gist = "live gist") {
    LiveItem l;
    l.item.key = QString::fromUtf8(key);
    l.item.source = Source::drive;
    l.item.at = Timestamp{kNow.seconds - daysAgo * kDay};
    l.item.title = QStringLiteral("Live title");
    l.item.gist = QString::fromUtf8(gist);
    ContextParticipant named;
    named.name = QStringLiteral("Ann");
    ContextParticipant address;
    address.email = QStringLiteral("bob@acme.com");
    // One participant with a name, one with just an address and one with neither. Merged people
    // show the name, then the address, and nothing for the third.
    l.item.participants = {named, address, ContextParticipant{}};
    l.standing = standing;
    return l;
}

ContextQuery query(const char* text, int limit = 25) {
    ContextQuery q;
    q.text = QString::fromUtf8(text);
    q.limit = limit;
    return q;
}

TEST(ContextScore, PartsAddUp) {
    ContextResult r;
    r.title = QStringLiteral("Q3 Budget");
    r.snippet = QStringLiteral("numbers");
    r.people = {QStringLiteral("Ann Lee")};
    const std::vector<QString> terms{QStringLiteral("budget"), QStringLiteral("ann"), QStringLiteral("zebra")};
    struct Row {
        const char* what;
        double standing, daysAway;
        bool inScope, fromIndex, fromLive;
        std::vector<QString> terms;
        double score;
    };
    // Nearness is 0.25 / (days / 30 + 1), so thirty days either way give 0.125. The parts are not
    // capped at one: the row with scope and both sides sums to 1.275.
    const Row rows[] = {
        {"two of three terms today", 1, 0, false, true, false, terms, 0.35 + 0.3 + 0.25},
        {"a month away", 0, 30, false, true, false, {}, 0.45 + 0.125},
        {"a month ahead counts alike", 0, -30, false, true, false, {}, 0.45 + 0.125},
        {"in scope and from both", 0.5, 0, true, true, true, {}, 0.175 + 0.45 + 0.25 + 0.3 + 0.1},
        {"live only gets no both bonus", 0.5, 0, false, false, true, {}, 0.175 + 0.45 + 0.25},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ContextResult in = r;
        in.at = Timestamp{kNow.seconds - row.daysAway * kDay};
        in.fromIndex = row.fromIndex;
        in.fromLive = row.fromLive;
        EXPECT_NEAR(context::scoreResult(in, row.standing, row.inScope, row.terms, kNow).score, row.score, 1e-9);
    }
}

TEST(ContextMerge, NothingGivesNothing) {
    EXPECT_TRUE(context::mergeResults({}, {}, query("x"), false, kNow).empty());
}

// Hit scores are divided by the largest among them. When that is zero the division would give NaN,
// which can't be ordered, so such hits must stand at zero instead.
TEST(ContextMerge, HitsOfScoreZeroStandAtZero) {
    const auto results = context::mergeResults({hit("a", 0), hit("b", 0)}, {}, query(""), true, kNow);
    ASSERT_EQ(results.size(), 2u);
    for (const ContextResult& r : results) {
        EXPECT_TRUE(std::isfinite(r.score));
        // No standing; every term matched (there are none), today, in scope.
        EXPECT_NEAR(r.score, 0.45 + 0.25 + 0.3, 1e-9);
    }
}

TEST(ContextMerge, OneKeyFromIndexAndLiveBecomesOneResult) {
    // The hit "other" is there to set the largest score at 4, which makes the standing of k 2/4 =
    // 0.5.
    const auto results =
        context::mergeResults({hit("k", 2, 10, "Index title"), hit("other", 4)}, {live("k", 0.5, 2)}, query("zzz"),
                              false, kNow);
    ASSERT_EQ(results.size(), 2u);
    const auto it = std::find_if(results.begin(), results.end(), [](const ContextResult& r) { return r.key == "k"; });
    ASSERT_NE(it, results.end());
    EXPECT_TRUE(it->fromIndex);
    EXPECT_TRUE(it->fromLive);
    // Source and title stay those of the index hit, while the snippet and the time come from the
    // live item. Ann is known to both sides and is listed once.
    EXPECT_EQ(it->source, Source::gmail);
    EXPECT_EQ(it->title, QStringLiteral("Index title"));
    EXPECT_EQ(it->snippet, QStringLiteral("live gist"));
    EXPECT_EQ(it->at.seconds, kNow.seconds - 2 * kDay);
    EXPECT_EQ(it->people, (TextList{QStringLiteral("Ann"), QStringLiteral("bob@acme.com")}));
    // Standing: the larger of 2/4 and 0.5; no term found.
    EXPECT_NEAR(it->score, 0.35 * 0.5 + 0.25 / (2.0 / 30 + 1) + 0.1, 1e-9);
}

// Four entries share two keys and must give two results. Whitespace alone doesn't count as a gist,
// so the index text survives. Two live items with one key keep the higher standing, 0.9, and earn
// no bonus for both sides: 0.315 + 0.45 + 0.25 = 1.015.
TEST(ContextMerge, BlankLiveGistKeepsTheSnippetAndLiveAfterLiveStaysLive) {
    const auto results = context::mergeResults({hit("k", 1)}, {live("k", 1, 0, " \n "), live("l", 0.2), live("l", 0.9)},
                                               query(""), false, kNow);
    ASSERT_EQ(results.size(), 2u);
    for (const ContextResult& r : results) {
        if (r.key == "k") { EXPECT_EQ(r.snippet, QStringLiteral("index gist")); }
        if (r.key == "l") {
            EXPECT_FALSE(r.fromIndex);
            EXPECT_TRUE(r.fromLive);
            EXPECT_NEAR(r.score, 0.35 * 0.9 + 0.45 + 0.25, 1e-9);
        }
    }
}

TEST(ContextMerge, LiveItemsInScopeScoreMore) {
    ContextQuery q = query("");
    q.scope = ContextQuery::Scope{};
    q.scope->domains = {QStringLiteral("acme.com")};
    LiveItem outside = live("out", 1);
    outside.item.participants.clear();
    const auto results = context::mergeResults({}, {outside, live("in", 1)}, q, false, kNow);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].key, QStringLiteral("in"));
    EXPECT_NEAR(results[0].score - results[1].score, 0.3, 1e-9);
}

TEST(ContextMerge, BestFirstLaterFirstOnATieAndCutToTheLimit) {
    std::vector<LiveItem> items;
    // Item i is 40 - i days old, so 39 is one day old and 38 two. Moving item 0 to now below puts
    // the first input ahead of both, which input order or key order alone wouldn't explain in
    // full.
    for (int i = 0; i < 40; ++i)
        items.push_back(live(QByteArray::number(i).constData(), 0.5, 40 - i));
    items.front().item.at = kNow;
    const auto best = context::mergeResults({}, items, query("", 3), false, kNow);
    ASSERT_EQ(best.size(), 3u);
    EXPECT_EQ(best[0].key, QStringLiteral("0"));
    EXPECT_EQ(best[1].key, QStringLiteral("39"));
    EXPECT_EQ(best[2].key, QStringLiteral("38"));

    // A day before and a day after now score alike: the later comes first.
    const auto ordered = context::mergeResults({}, {live("earlier", 1, 1), live("later", 1, -1)}, query(""), false, kNow);
    ASSERT_EQ(ordered.size(), 2u);
    // Exact equality is meant: without a true tie, the rule that the later item comes first would
    // not be exercised.
    EXPECT_EQ(ordered[0].score, ordered[1].score);
    EXPECT_EQ(ordered[0].key, QStringLiteral("later"));
}

} // namespace
} // namespace context_scores_test
} // namespace brx

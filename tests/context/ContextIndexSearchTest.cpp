/*
 * Checks how a typed text becomes search terms and a full-text match expression, and which items
 * searchIndex then finds, in what order and with what score. Most tests call it directly on a
 * fresh database made by SetUp and filled by add(), fixture() or plain SQL, with a fixed `now` so
 * that an age in days gives an exact recency. One test reads SQLite's query plans to hold the
 * statements to their indexes. The store test instead goes through ContextStore and its worker, to
 * cancel a search while a write waits behind it.
 */
#include "context/ContextIndexSearch.h"
#include "context/ContextItemUpsert.h"
#include "context/ContextSchema.h"
#include "context/ContextStore.h"

#include "tests/context/ContextTestValues.h"
#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <set>
#include <sqlite3.h>

namespace brx {
namespace context_search_test {
namespace {

using namespace context;
using Source = ContextItem::Source;
using Mode = ContextScope::Mode;
using Target = ContextScope::Target;

using context_test::texts;

// Punctuation splits words, so "don't" gives two terms. A combining mark stays within its word, a
// run of Japanese letters is one term, and digits of other scripts count. Repeated words are kept,
// and of thirteen words the first twelve remain.
TEST(ContextSearchText, TermsAreTheLowerCasedWordsOfAnyScript) {
    struct Case {
        const char* text;
        std::vector<QString> terms;
    } cases[] = {
        {"Budget review, Q3!", texts({u"budget", u"review", u"q3"})},
        {"e-mail don't", texts({u"e", u"mail", u"don", u"t"})},
        {"one two three four five six seven eight nine ten eleven twelve thirteen",
         texts({u"one", u"two", u"three", u"four", u"five", u"six", u"seven", u"eight", u"nine", u"ten", u"eleven", u"twelve"})},
        {"ÉMILE İstanbul straße", texts({u"émile", u"i̇stanbul", u"straße"})},
        {"nai\xcc\x88ve 東京タワー ٣٤", texts({u"nai\u0308ve", u"東京タワー", u"٣٤"})},
        {"  ...  ", {}},
        {"the the", texts({u"the", u"the"})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(searchTerms(QString::fromUtf8(c.text)), c.terms) << c.text;
}

// Quoting turns what would be operators in the typed text, such as OR, NEAR and the star, into
// plain words. The last term matches as a prefix when it has two characters, as "q3" does, but not
// when it has one, as "q" does; a one-letter prefix would match a great many words. Text without
// terms gives no expression at all.
TEST(ContextSearchText, TheMatchExpressionQuotesEveryTermAndEndsInAPrefix) {
    struct Case {
        const char* text;
        TermsMatch match;
        std::optional<QString> expression;
    } cases[] = {
        {"budget review Q3", TermsMatch::all, QStringLiteral("\"budget\" \"review\" \"q3\"*")},
        {"budget review Q3", TermsMatch::any, QStringLiteral("\"budget\" OR \"review\" OR \"q3\"*")},
        {"the q", TermsMatch::all, QStringLiteral("\"the\" \"q\"")},
        {"\"quoted\" OR NEAR(x*)", TermsMatch::all, QStringLiteral("\"quoted\" \"or\" \"near\" \"x\"")},
        {"", TermsMatch::all, std::nullopt},
        {"-- !", TermsMatch::any, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ftsMatchExpression(QString::fromUtf8(c.text), c.match), c.expression) << c.text;
}

class ContextIndexSearchTest : public ::testing::Test {
  protected:
    // Now, for the recency.
    const Timestamp now = Timestamp::fromUnixSeconds(1.75e9);
    static constexpr double kDay = 86400;

    void SetUp() override {
        db_ = ContextDatabase::open();
        db_->execute(contextSchemaScript().constData());
    }
    // A negative `daysAgo` puts the item in the future. The assertion inside leaves only this
    // helper when it fails, so the test goes on, though it is marked as failed.
    void add(const char* key, Source source, const char* title, double daysAgo,
             std::vector<ContextParticipant> people = {}) {
        ContextItem i;
        i.key = QString::fromUtf8(key);
        i.source = source;
        i.ref = QStringLiteral("{}");
        i.at = now - daysAgo * kDay;
        i.title = QString::fromUtf8(title);
        // Slack keeps only the texts Brenvix wrote.
        if (source == Source::slack) i.brenvixWrote = {ContextItem::Texts::title};
        i.participants = std::move(people);
        ASSERT_TRUE(upsertItem(*db_, i, {}));
    }
    // Marked as verified, so the tests deal with people whose address is established.
    static ContextParticipant who(const char* name, const char* email) {
        ContextParticipant p;
        p.name = QString::fromUtf8(name);
        p.email = QString::fromUtf8(email);
        p.verified = true;
        return p;
    }
    // "Budget" is in three items from different sources and "plans" in two, one ahead of `now` and
    // one 30 days old. The ages fall exactly on the edges of the time windows used below, so
    // changing one changes what those cases prove.
    void fixture() {
        add("gmail:a:1", Source::gmail, "Lunch with Émile", 1, {who("Émile Zola", "emile@zola.fr")});
        add("gmail:a:2", Source::gmail, "Budget for the quarter", 2, {who("Ann Lee", "ann@acme.io")});
        add("gmail:a:3", Source::gmail, "Forecast numbers", 3, {who("Ann Lee", "ann@acme.io")});
        add("cal:a:1", Source::calendar, "Budget planning", 10, {who("Bo Chan", "bo@other.io")});
        // Words can find this title only because add() marks it as written by Brenvix.
        add("slack:T:C:1", Source::slack, "budget thread", 4);
        add("gmail:a:4", Source::gmail, "Future plans", -5);
        add("gmail:a:5", Source::gmail, "Old plans", 30);
        // Two persons called alike, each with a real key.
        add("gmail:a:6", Source::gmail, "Hello", 40, {who("Kim Park", "kim1@x.io"), who("KIM PARK", "kim2@y.io")});
    }
    // The keys of the hits, in key order.
    std::vector<QString> keys(const ContextSearch& search) {
        std::vector<QString> out;
        for (const ContextHit& hit : searchIndex(*db_, search, now))
            out.push_back(hit.key);
        // Sorting leaves the tables to check which items are found; their order is checked
        // separately.
        std::sort(out.begin(), out.end());
        return out;
    }
    static ContextSearch query(const char* text, std::optional<ContextScope> scope = std::nullopt) {
        ContextSearch s;
        s.text = QString::fromUtf8(text);
        s.scope = std::move(scope);
        // More than the fixture's eight items, so the limit does not hide a hit.
        s.limit = 50;
        return s;
    }

    std::unique_ptr<ContextDatabase> db_;
};

// An item with all the words wins over those with some: "lunch Émile" finds one mail, while
// "forecast lunch", which no item has in full, falls back to either word. Restricting to an
// unknown address finds nothing, but preferring one changes nothing in the set. A name shared by
// two persons is ambiguous and gives no hits rather than both persons' items.
TEST_F(ContextIndexSearchTest, WordsScopesSourcesAndWindowsChooseTheHits) {
    fixture();
    const auto email = [](const char* a, Mode m) { return ContextScope{Target::forEmail(QString::fromUtf8(a)), m}; };
    const auto name = [](const char* n, Mode m) { return ContextScope{Target::forName(QString::fromUtf8(n)), m}; };
    // With no text there are no terms to match, so the source filter alone chooses.
    ContextSearch slackOnly = query("");
    slackOnly.sources = {Source::slack};
    ContextSearch window = query("plans");
    // The start is included and the end is not: the mail of exactly 30 days ago is found, and the
    // one exactly five days ahead is left out.
    window.after = now - 30 * kDay;
    window.before = now + 5 * kDay;
    ContextSearch windowEdges = query("");
    // The same rule on the path without terms: the mail of two days ago is in, the one of a day
    // ago is out.
    windowEdges.after = now - 2 * kDay;
    windowEdges.before = now - 1 * kDay;
    struct Case {
        const char* name;
        ContextSearch search;
        std::vector<QString> keys;
    } cases[] = {
        {"a word without its accent", query("emile"), texts({u"gmail:a:1"})},
        {"a person's name in the people", query("ann lee"), texts({u"gmail:a:2", u"gmail:a:3"})},
        {"a prefix", query("budg"), texts({u"cal:a:1", u"gmail:a:2", u"slack:T:C:1"})},
        {"no item has both words: either", query("forecast lunch"), texts({u"gmail:a:1", u"gmail:a:3"})},
        {"both words where an item has them", query("lunch Émile"), texts({u"gmail:a:1"})},
        {"one word found nowhere", query("zebra"), {}},
        {"only Slack", slackOnly, texts({u"slack:T:C:1"})},
        {"the window keeps its start and drops its end", window, texts({u"gmail:a:5"})},
        {"the window without terms", windowEdges, texts({u"gmail:a:2"})},
        {"restricted to a person", query("budget", email("ANN@acme.io", Mode::restrict)), texts({u"gmail:a:2"})},
        {"restricted to nobody known", query("budget", email("nobody@acme.io", Mode::restrict)), {}},
        {"preferring nobody known", query("budg", email("nobody@acme.io", Mode::prefer)),
         texts({u"cal:a:1", u"gmail:a:2", u"slack:T:C:1"})},
        {"preferring a person", query("budget", email("bo@other.io", Mode::prefer)),
         texts({u"cal:a:1", u"gmail:a:2", u"slack:T:C:1"})},
        {"a company's people", query("", ContextScope{Target::forDomain("acme.io"), Mode::restrict}),
         texts({u"gmail:a:2", u"gmail:a:3"})},
        {"a name two persons share", query("", name("kim park", Mode::restrict)), {}},
        {"a name beyond ASCII in other letter case", query("", name("ÉMILE ZOLA", Mode::restrict)),
         texts({u"gmail:a:1"})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keys(c.search), c.keys) << c.name;
    // The preferred person's item comes first, the newest first without
    // terms.
    EXPECT_EQ(searchIndex(*db_, query("budget", email("bo@other.io", Mode::prefer)), now).front().key, "cal:a:1");
    // This mail is dated five days ahead, which makes it the newest.
    EXPECT_EQ(searchIndex(*db_, query(""), now).front().key, "gmail:a:4");
}

// The recency is 0.25 / (1 + days / 30), so it falls to half after 30 days. It is added to the
// relevance of the words and to the boost of a preferred scope.
TEST_F(ContextIndexSearchTest, TheScoreIsRelevanceRecencyAndTheScopesBoost) {
    fixture();
    // Gives -1 for an item that was not found, which equals none of the scores expected here.
    const auto scoreOf = [&](const ContextSearch& s, const char* key) {
        for (const ContextHit& hit : searchIndex(*db_, s, now))
            if (hit.key == QLatin1String(key)) return hit.score;
        return -1.0;
    };
    // Without terms the score is the recency alone.
    EXPECT_DOUBLE_EQ(scoreOf(query(""), "gmail:a:4"), 0.25);
    // Thirty days old: 0.25 / (1 + 30 / 30) = 0.125. The mail above lies in the future and gets
    // 0.25, so a date ahead of now counts as age zero and earns nothing extra.
    EXPECT_DOUBLE_EQ(scoreOf(query(""), "gmail:a:5"), 0.125);
    // The best match has relevance 1; a preferred entity adds 0.5.
    EXPECT_NEAR(scoreOf(query("lunch"), "gmail:a:1"), 1.0 + 0.25 / (1.0 + 1.0 / 30), 1e-9);
    // The mail is one day old, so its recency is about 0.242. The score is thus about 1.242
    // without a scope and 1.742 with its person preferred.
    const ContextSearch preferred = query("lunch", ContextScope{Target::forEmail("emile@zola.fr"), Mode::prefer});
    EXPECT_NEAR(scoreOf(preferred, "gmail:a:1"), 1.5 + 0.25 / (1.0 + 1.0 / 30), 1e-9);
}

// With 520 matching items the upper bound of 500 is what cuts the largest request. Zero and
// negative limits give one hit.
TEST_F(ContextIndexSearchTest, TheLimitIsHeldBetweenOneAndFiveHundred) {
    for (int i = 0; i < 520; ++i)
        add(QStringLiteral("gmail:f:%1").arg(i).toUtf8().constData(), Source::gmail, "filler", i / 100.0);
    struct Case {
        int limit;
        std::size_t hits;
    } cases[] = {{0, 1}, {-3, 1}, {7, 7}, {1000, 500}};
    for (const Case& c : cases) {
        // Searching with and without terms uses different statements, so the limit is checked on
        // both.
        for (const char* text : {"filler", ""}) {
            ContextSearch s = query(text);
            s.limit = c.limit;
            EXPECT_EQ(searchIndex(*db_, s, now).size(), c.hits) << c.limit << " " << text;
        }
    }
}

// Reads the plans instead of timing queries, so a statement that starts to scan the whole item
// table or to sort every match fails here whatever the speed of the machine. The texts compared
// are SQLite's own wording of its plans.
TEST_F(ContextIndexSearchTest, TheStatementsUseTheFullTextIndexOrTheTimeIndex) {
    const auto plan = [&](const std::string& sql) {
        QStringList details;
        const std::string explain = "EXPLAIN QUERY PLAN " + sql;
        // The fourth column of EXPLAIN QUERY PLAN holds the readable description of the step.
        db_->rows(explain.c_str(), {}, [&](sqlite3_stmt* s) { details.append(ContextDatabase::text(s, 3)); });
        return details;
    };
    // No scope, a scope that restricts to a person, and one that prefers a company, since each
    // gives the statement another form.
    for (const auto& [kind, mode] : {std::pair{std::optional<ContextEntity::Kind>(), Mode::restrict},
                                     std::pair{std::optional(ContextEntity::Kind::person), Mode::restrict},
                                     std::pair{std::optional(ContextEntity::Kind::company), Mode::prefer}}) {
        for (const bool newestOnly : {false, true}) {
            // The newline after each step, the last included, lets the check for "SCAN item\n" hit
            // a scan of the plain table without also hitting "SCAN item_fts".
            const QString withTerms = plan(searchStatement(true, kind, mode, newestOnly)).join(u'\n') + u'\n';
            EXPECT_TRUE(withTerms.contains(QLatin1String("SCAN item_fts VIRTUAL TABLE"))) << withTerms.toStdString();
            EXPECT_FALSE(withTerms.contains(QLatin1String("SCAN item\n"))) << withTerms.toStdString();
            // The newest matches down the time index, never every match sorted.
            EXPECT_EQ(withTerms.contains(QLatin1String("SEARCH item USING INDEX item_at")), newestOnly) << withTerms.toStdString();
            // A temporary tree would mean that SQLite collects the matches and sorts them before
            // it can give the first one.
            EXPECT_FALSE(withTerms.contains(QLatin1String("TEMP B-TREE FOR ORDER BY"))) << withTerms.toStdString();
        }
        // Without terms: the newest through the time index, or a scope's
        // items by their ids.
        const QString noTerms = plan(searchStatement(false, kind, mode, false)).join(u'\n');
        // An entity leads to its items by row id, while without one the rows come straight from
        // the time index.
        EXPECT_TRUE(noTerms.contains(kind ? QLatin1String("SEARCH item USING INTEGER PRIMARY KEY")
                                          : QLatin1String("SEARCH item USING INDEX item_at")))
            << noTerms.toStdString();
    }
}

// A word in more items than a search scores: the sources and the time window
// still choose among all of them, not among the latest indexed only.
TEST_F(ContextIndexSearchTest, FiltersReachBeyondTheScoredMatchesOfACommonWord) {
    // Items 1 to 20, indexed first and oldest, are calendar items; 10,030
    // mails follow, a minute apart.
    db_->execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10050)"
                 " INSERT INTO item(key, source, ref, at, title, gist, keywords, people, ours)"
                 " SELECT 'k:' || i, CASE WHEN i <= 20 THEN 2 ELSE 1 END, '{}', 1.75e9 - (10050 - i) * 60,"
                 " 'common word', '', '', '', 0 FROM n");
    // Source 2 in the SQL above is the calendar, given to items 1 to 20. They are the oldest of
    // 10,050 matches, so a search that filtered only after taking the newest ones would miss them.
    ContextSearch calendar = query("common");
    calendar.sources = {Source::calendar};
    ContextSearch early = query("common");
    // This is exactly the time of item 21. The end of a window is left out, so items 1 to 20
    // remain, the same calendar items as in the other search.
    early.before = now - (10050 - 21) * 60.0;
    for (const ContextSearch& search : {calendar, early}) {
        const std::vector<ContextHit> hits = searchIndex(*db_, search, now);
        EXPECT_EQ(hits.size(), 20u);
        EXPECT_TRUE(std::all_of(hits.begin(), hits.end(), [](const ContextHit& h) { return h.source == Source::calendar; }));
    }
}

// The backfill writes older mail after the newest: the newest matches of a
// common word are among those scored however late they were indexed.
TEST_F(ContextIndexSearchTest, TheNewestMatchesAreScoredThoughIndexedFirst) {
    // 10,050 mails, a minute apart, the newest written first.
    db_->execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10050)"
                 " INSERT INTO item(key, source, ref, at, title, gist, keywords, people, ours)"
                 " SELECT 'k:' || i, 1, '{}', 1.75e9 - i * 60, 'common word', '', '', '', 0 FROM n");
    // All the texts are alike, so relevance is equal and recency decides. Item 1 is a minute old
    // and was inserted first; taking the latest inserted rows would lose it. The hits are compared
    // unsorted, because their order matters here.
    ContextSearch search = query("common");
    search.limit = 3;
    std::vector<QString> hits;
    for (const ContextHit& hit : searchIndex(*db_, search, now))
        hits.push_back(hit.key);
    EXPECT_EQ(hits, texts({u"k:1", u"k:2", u"k:3"}));
}

// The key has to match in full: "gmail:a" begins several keys and still finds nothing. The score
// is 0, as no search ranked the item, and the people are given by name, not by address.
TEST_F(ContextIndexSearchTest, ALookupByKeyGivesThatItemOnly) {
    fixture();
    const std::optional<ContextHit> hit = hitForKey(*db_, QStringLiteral("gmail:a:2"));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->title, QStringLiteral("Budget for the quarter"));
    EXPECT_EQ(hit->people, texts({u"Ann Lee"}));
    EXPECT_EQ(hit->score, 0);
    EXPECT_FALSE(hitForKey(*db_, QStringLiteral("gmail:a")));
}

// Waits for `task`, keeps its value and says when it came.
template <class T> QCoro::Task<> keep(QCoro::Task<T> task, T& out, bool& done, std::function<void()> then) {
    out = co_await std::move(task);
    // Called as soon as the value is in, before `done` is set, so a time taken in it does not
    // include later work.
    then();
    done = true;
}

// A search made stale by a newer one stops where it is, and the write
// queued behind it still goes through whole.
TEST(ContextStoreSearch, ACancelledSearchStopsAtOnceAndLeavesTheNextWriteAlone) {
    test::FakeClock clock;
    ContextStore store(std::nullopt, ContextStore::kSaveDelay, clock);
    // Twenty thousand items, written in ten batches, make the search long enough to be cancelled
    // halfway.
    for (int batch = 0; batch < 10; ++batch) {
        std::vector<ContextItem> items;
        for (int i = 0; i < 2000; ++i) {
            ContextItem item;
            item.key = QStringLiteral("gmail:a:%1-%2").arg(batch).arg(i);
            item.ref = QStringLiteral("{}");
            item.at = clock.now() - i;
            item.title = QStringLiteral("common words in item %1 of batch %2").arg(i).arg(batch);
            // Words that match many times over in every item make each
            // scored match slow.
            item.gist = QStringLiteral("common words again and again, %1").arg(i % 97) +
                        QStringLiteral(" come, common core").repeated(20);
            items.push_back(std::move(item));
        }
        ASSERT_EQ(test::finish(store.write(std::move(items))), 2000);
    }
    context::ContextSearch common;
    // As a prefix this matches "common", "come" and "core", which the gist repeats twenty times in
    // each item.
    common.text = QStringLiteral("co");
    QElapsedTimer timer;
    timer.start();
    // Run once to the end to measure how long it takes on this machine; the times below are scaled
    // to that.
    ASSERT_EQ(test::finish(store.search(common)).size(), 10u);
    const double whole = double(timer.nsecsElapsed()) / 1e6;
    // Long enough that what is left of it after the cancel (two thirds)
    // takes longer than the stop may.
    if (whole < 20) GTEST_SKIP() << "the search takes only " << whole << " ms here";

    // Atomic because the test sets it while the search may be reading it on the worker, and shared
    // so that both sides keep it alive.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    bool searched = false, wrote = false;
    double stoppedAfter = -1;
    QElapsedTimer sinceCancel;
    // Starts with one element, so the check for an empty list proves that the cancelled search did
    // deliver an empty answer.
    std::vector<ContextHit> hits(1);
    QCoro::Task<> search = keep(store.search(common, cancel), hits, searched,
                                [&] { stoppedAfter = double(sinceCancel.nsecsElapsed()) / 1e6; });
    ContextItem late;
    late.key = QStringLiteral("gmail:a:late");
    late.ref = QStringLiteral("{}");
    late.at = clock.now();
    late.title = QStringLiteral("written after the search");
    int written = -1;
    // Queued while the search is still under way, so it shows whether the cancel also affects the
    // work that comes next.
    QCoro::Task<> write = keep(store.write({late}), written, wrote, [] {});
    // Let the search get going, then replace it.
    const int waited = std::min<int>(int(whole / 3), 20);
    QThread::msleep(waited);
    // Started before the flag is set, so the measured time covers all of the stopping.
    sinceCancel.start();
    cancel->store(true);
    test::finish(std::move(search));
    test::finish(std::move(write));
    ASSERT_TRUE(searched && wrote);
    EXPECT_TRUE(hits.empty());
    // At once: well before what was left of the search would have taken,
    // and within 10 ms on a machine the search does not wait on.
    EXPECT_LT(stoppedAfter, std::max(10.0, (whole - waited) / 2)) << "the whole search took " << whole << " ms";
    // The cancel belongs to the search alone: the write reports its one item, and the lookup finds
    // it in the index.
    EXPECT_EQ(written, 1);
    EXPECT_TRUE(test::finish(store.hit(QStringLiteral("gmail:a:late"))));
}

} // namespace
} // namespace context_search_test
} // namespace brx

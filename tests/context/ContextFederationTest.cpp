/*
 * Runs context::federatedSearch against a real ContextStore and scripted live sources, then checks
 * who answered, failed or timed out, what the results hold and what the index kept. A test adds
 * sources with source(), adjusts them through the returned pointer, and calls run(), which pumps
 * the Qt event loop and advances the fake clock until the outcome arrives. Two kinds of time meet
 * here: sources and their limits wait on the fake clock, while the store's worker answers in real
 * time. What a source was asked is read from its shared Seen record, and what was kept is looked
 * up with store->hit.
 */
#include "context/ContextFederation.h"

#include "context/ContextStore.h"
#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFuture>
#include <QPromise>
#include <qcoro/qcorofuture.h>
#include <gtest/gtest.h>
#include <future>
#include <optional>
#include <utility>

namespace brx {
namespace context_federation_test {
namespace {

using Source = ContextItem::Source;
using SourceAnswer = std::expected<std::vector<ContextItem>, ContextSourceError>;

// The gist and the keywords hold "budget" whatever title is given, so the searches for that word
// can match the item. Ann is the sole participant, which the scope test relies on, and the gist
// alone is marked as written by Brenvix.
ContextItem item(const char* key, Source source, const char* title = "Budget plan", double at = 800'000'000) {
    ContextItem i;
    i.key = QString::fromUtf8(key);
    i.source = source;
    i.ref = QStringLiteral("{}");
    i.at = Timestamp{at};
    i.title = QString::fromUtf8(title);
    i.gist = QStringLiteral("the budget gist");
    i.keywords = {QStringLiteral("budget")};
    i.brenvixWrote.rawValue = ContextItem::Texts::gist;
    ContextParticipant p;
    p.email = QStringLiteral("ann@acme.com");
    i.participants = {p};
    return i;
}

// A live source that answers after `seconds` on the fake clock (never when
// negative), running `during` first; it records what it was asked and
// whether its search was told to stop.
class ScriptedSource : public ContextSource {
  public:
    // Held by shared pointer, and search() takes its own copy of that pointer, so a search that
    // ends late still has a valid place to write to.
    struct Seen {
        std::vector<ContextQuery> queries;
        bool cancelled = false;
        bool answeredLate = false;
    };

    ScriptedSource(Source id, test::FakeClock& clock, double seconds, SourceAnswer answer)
        : id_(id), clock_(clock), seconds_(seconds), answer_(std::move(answer)), seen(std::make_shared<Seen>()) {}

    Source id() const override { return id_; }
    // Without a limit of its own the source falls under the default seconds handed to
    // federatedSearch.
    std::optional<double> timeLimit() const override { return limit; }
    // A test can take the source out of a search with `wanted`, but cannot force it into one that
    // the base class declines.
    bool takesPart(const ContextQuery& query) const override { return wanted && ContextSource::takesPart(query); }
    // Keys starting with "answer:" stand for results that are shown to the user but must not be
    // written to the index.
    bool isRecord(const ContextItem& i) const override { return !i.key.startsWith(QStringLiteral("answer:")); }
    // The members are copied into locals before the first co_await, so the rest of the coroutine
    // does not reach through `this`. The copy of `during` also keeps its closure, and what that
    // captured, alive while the coroutine it made is running. The clock is held by reference and
    // has to outlive the search.
    Result<std::vector<ContextItem>> search(ContextQuery query, CancelToken cancel) const override {
        const std::shared_ptr<Seen> seenHere = seen;
        seenHere->queries.push_back(query);
        const SourceAnswer answer = answer_;
        const std::function<QCoro::Task<>()> first = during;
        test::FakeClock& clock = clock_;
        const double seconds = seconds_;
        bool inTime = true;
        if (seconds >= 0) {
            // False means that the wait was cut short by the cancel token, not that the seconds
            // ran out.
            inTime = co_await sleepFor(clock, seconds, cancel);
        } else {
            // Never answers on its own: only being told to stop ends the wait.
            auto stopped = std::make_shared<QPromise<void>>();
            // The promise is shared with the cancel callback, so it still exists whenever the
            // callback finishes it. This wait is not on the fake clock, so advancing the clock
            // does not end it.
            QFuture<void> told = stopped->future();
            stopped->start();
            cancel.onCancel([stopped] { stopped->finish(); });
            co_await told;
            inTime = false;
        }
        // Noted before `during` runs, so the stop is on record even if that step takes long;
        // answeredLate follows once the step is over.
        if (!inTime) seenHere->cancelled = true;
        if (first) co_await first();
        seenHere->answeredLate = !inTime;
        // The answer is returned even after a stop. That lets the timeout test show that the
        // caller drops a late answer.
        co_return answer;
    }
    Result<ContextBody> read(ContextRef, qint64, qint64, CancelToken) const override {
        co_return std::unexpected(ContextSourceProblem::notFound());
    }

    // In seconds of the fake clock; set it before run().
    std::optional<double> limit;
    bool wanted = true;
    // Runs after the wait and before the answer is given, which places its work in the middle of
    // the federated search.
    std::function<QCoro::Task<>()> during;

  private:
    Source id_;
    test::FakeClock& clock_;
    double seconds_;
    SourceAnswer answer_;

  public:
    const std::shared_ptr<Seen> seen;
};

class ContextFederationTest : public ::testing::Test {
  protected:
    ContextFederationTest() : store(std::make_shared<ContextStore>(std::nullopt, 300, clock)) {}

    // Sources are listed in the order of these calls, and the outcome is expected to name them in
    // that order rather than by who finished first.
    std::shared_ptr<ScriptedSource> source(Source id, double seconds, SourceAnswer answer) {
        auto s = std::make_shared<ScriptedSource>(id, clock, seconds, std::move(answer));
        sources.push_back(s);
        return s;
    }

    // Runs the search, moving the fake clock by `step` at a time until it
    // ends; the fake seconds it took.
    ContextSearchOutcome run(ContextQuery query, double step = 0.05) {
        std::optional<ContextSearchOutcome> outcome;
        // The lambda captures nothing and takes the task by value, so the coroutine does not
        // depend on the closure. Filling `out` is also what ends the loop below.
        auto keep = [](QCoro::Task<ContextSearchOutcome> t,
                       std::optional<ContextSearchOutcome>& out) -> QCoro::Task<> { out = co_await std::move(t); };
        const double start = clock.continuousNow();
        QCoro::Task<> running = keep(
            context::federatedSearch(std::move(query), store, sources, clock.now(), context::kDefaultSourceSeconds, clock),
            outcome);
        while (!outcome) {
            // The store's worker answers in real time; the sources and their
            // limits wait on the fake clock, which moves only while one of
            // them waits.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            // The outcome is checked again because processEvents may just have delivered it;
            // another step would then be counted in `took`.
            if (!outcome && clock.pendingWaits() > 0) clock.advance(step);
        }
        took = clock.continuousNow() - start;
        return std::move(*outcome);
    }

    // Declared before the store and the sources, which are given a reference to it: it is built
    // before them and destroyed after them.
    test::FakeClock clock;
    std::shared_ptr<ContextStore> store;
    ContextSourceList sources;
    double took = 0;
};

ContextQuery query(const char* text, int limit = 10) {
    ContextQuery q;
    q.text = QString::fromUtf8(text);
    q.limit = limit;
    return q;
}

// Sixty indexed items match, more than the highest limit, so the limit alone decides the number of
// results: 0 becomes 1, 100 becomes 25 and 7 stays 7.
TEST_F(ContextFederationTest, TheLimitIsKeptWithinOneToTwentyFive) {
    std::vector<ContextItem> indexed;
    for (int i = 0; i < 60; ++i)
        indexed.push_back(item(QStringLiteral("card:%1").arg(i).toUtf8().constData(), Source::card));
    ASSERT_EQ(test::finish(store->write(indexed)), 60);
    const auto live = source(Source::drive, 0, std::vector<ContextItem>{});
    for (const auto& [asked, used] : {std::pair{0, 1}, std::pair{100, 25}, std::pair{7, 7}}) {
        const ContextSearchOutcome outcome = run(query("budget", asked));
        EXPECT_EQ(int(outcome.results.size()), used) << asked;
        // The live source is handed the corrected limit too, not the one that was asked for.
        EXPECT_EQ(live->seen->queries.back().limit, used);
    }
}

// Calendar answers after 1 s, Gmail runs into the default limit and Granola into its own 12 s. The
// sources wait side by side, so the search takes as long as the longest wait, 12 s, and not the
// sum.
TEST_F(ContextFederationTest, ANeverAnsweringSourceTimesOutAtItsLimitAndIsStopped) {
    const auto slow = source(Source::gmail, -1, std::vector<ContextItem>{item("gmail:a:late", Source::gmail)});
    const auto notes = source(Source::granola, -1, std::vector<ContextItem>{});
    notes->limit = 12;
    const auto quick = source(Source::calendar, 1, std::vector<ContextItem>{item("cal:a:e", Source::calendar)});
    const ContextSearchOutcome outcome = run(query("budget"));
    // The clock moves in steps of 0.05, so the end can be seen up to one step late; 0.051 allows
    // for that and for rounding.
    EXPECT_NEAR(took, 12, 0.051);
    EXPECT_EQ(outcome.timedOut, (std::vector<Source>{Source::gmail, Source::granola}));
    EXPECT_EQ(outcome.answered, (std::vector<Source>{Source::calendar}));
    ASSERT_EQ(outcome.results.size(), 1u);
    EXPECT_EQ(outcome.results[0].key, QStringLiteral("cal:a:e"));
    EXPECT_TRUE(slow->seen->cancelled);
    EXPECT_TRUE(notes->seen->cancelled);
    EXPECT_FALSE(quick->seen->cancelled);
    // The late answer was dropped: nothing of it reached the index.
    EXPECT_FALSE(test::finish(store->hit(QStringLiteral("gmail:a:late"))));
    // Sources that time out do not keep the records of one that answered from being indexed.
    EXPECT_TRUE(test::finish(store->hit(QStringLiteral("cal:a:e"))));
}

// The one source has no limit of its own and does not answer, so the default seconds alone decide
// when the search ends.
TEST_F(ContextFederationTest, TimeLimitsHoldWithoutASourceThatNeverEnds) {
    source(Source::gmail, -1, std::vector<ContextItem>{});
    run(query("budget"));
    EXPECT_NEAR(took, context::kDefaultSourceSeconds, 0.051);
}

// The answers come in the order calendar, Slack, Gmail, Drive, yet `answered` names Drive before
// calendar, as they were added. An empty list counts as an answer. A source that needs
// reconnecting is reported with its message under `reconnect` and not among the failures.
TEST_F(ContextFederationTest, FailuresAndReconnectsAreReportedInSourceOrder) {
    source(Source::drive, 2, std::vector<ContextItem>{item("drive:a:f", Source::drive)});
    source(Source::slack, 0.5, std::unexpected(ContextSourceProblem::needsReconnecting(QStringLiteral("Slack search needs reconnecting"))));
    source(Source::gmail, 1, std::unexpected(RequestError(APIError::http(QStringLiteral("Google"), 500, {}))));
    source(Source::calendar, 0.1, std::vector<ContextItem>{});
    const auto off = source(Source::connector, 0, std::vector<ContextItem>{});
    off->wanted = false;
    const ContextSearchOutcome outcome = run(query("budget"));
    EXPECT_EQ(outcome.answered, (std::vector<Source>{Source::drive, Source::calendar}));
    EXPECT_EQ(outcome.reconnect,
              (std::map<Source, QString>{{Source::slack, QStringLiteral("Slack search needs reconnecting")}}));
    ASSERT_EQ(outcome.failed.size(), 1u);
    EXPECT_EQ(outcome.failed.at(Source::gmail),
              describe(RequestError(APIError::http(QStringLiteral("Google"), 500, {}))));
    EXPECT_TRUE(outcome.timedOut.empty());
    // A source that takes no part is not asked at all, so it shows up in none of the lists.
    EXPECT_TRUE(off->seen->queries.empty());
}

// Four live items come back, but three reach the index: "answer:x" is no record by isRecord(). The
// Slack record keeps its key and loses its texts, while the Drive record keeps its title.
TEST_F(ContextFederationTest, RecordsAreKeptSlackAndNotesWithoutTheirTexts) {
    source(Source::slack, 0, std::vector<ContextItem>{item("slack:t:c:1", Source::slack)});
    source(Source::granola, 0,
           std::vector<ContextItem>{item("granola:n1", Source::granola), item("answer:x", Source::granola)});
    source(Source::drive, 0, std::vector<ContextItem>{item("drive:a:f", Source::drive)});
    const ContextSearchOutcome outcome = run(query("budget"));
    EXPECT_EQ(outcome.results.size(), 4u);
    const auto slack = test::finish(store->hit(QStringLiteral("slack:t:c:1")));
    ASSERT_TRUE(slack);
    EXPECT_TRUE(slack->title.isEmpty());
    // Empty although item() marks the gist as written by Brenvix: for a live Slack record that
    // mark does not save the text.
    EXPECT_TRUE(slack->gist.isEmpty());
    EXPECT_TRUE(test::finish(store->hit(QStringLiteral("granola:n1"))));
    EXPECT_FALSE(test::finish(store->hit(QStringLiteral("answer:x"))));
    const auto drive = test::finish(store->hit(QStringLiteral("drive:a:f")));
    ASSERT_TRUE(drive);
    EXPECT_EQ(drive->title, QStringLiteral("Budget plan"));
    // The live results keep their texts.
    for (const ContextResult& r : outcome.results)
        EXPECT_EQ(r.title, QStringLiteral("Budget plan")) << r.key.toStdString();
}

// The erase happens after the search has begun and before Drive's answer arrives. The user still
// gets the result, but writing it would put back an item into an index that was just emptied.
TEST_F(ContextFederationTest, AnIndexErasedMidSearchKeepsNothing) {
    const auto erasing = source(Source::drive, 1, std::vector<ContextItem>{item("drive:a:f", Source::drive)});
    erasing->limit = 1e9; // the erase runs in real time while the fake clock moves
    // The closure holds its own reference to the store, and search() keeps a copy of the closure
    // until the erase is done.
    erasing->during = [store = store]() -> QCoro::Task<> { co_await store->erase(); };
    const ContextSearchOutcome outcome = run(query("budget"));
    EXPECT_EQ(outcome.results.size(), 1u);
    EXPECT_FALSE(test::finish(store->hit(QStringLiteral("drive:a:f"))));
}

// The outcome is the user's once the sources and the index have answered:
// it does not wait for the store's worker to keep the live records, which
// reach the index once the worker is free.
TEST_F(ContextFederationTest, TheOutcomeDoesNotWaitForItsRecordsToBeKept) {
    std::promise<void> gate;
    // A shared future can be copied into the job that runs on the worker and be waited on there.
    const std::shared_future<void> open = gate.get_future().share();
    bool opened = false;
    const auto openGate = [&] {
        // A second set_value would throw, so the flag makes further calls do nothing.
        if (!std::exchange(opened, true)) gate.set_value();
    };
    // Lives outside the coroutine that fills it, so the blocked read can be awaited at the end of
    // the test.
    std::optional<QCoro::Task<int>> holding;
    const auto drive = source(Source::drive, 1, std::vector<ContextItem>{item("drive:a:f", Source::drive)});
    // As the source answers, other work holds the worker up.
    drive->during = [&]() -> QCoro::Task<> {
        // Not awaited here: the source goes on to answer while the worker sits in this job until
        // the gate opens.
        holding.emplace(store->read<int>(0, [open](ContextDatabase&) {
            open.wait();
            return 0;
        }));
        co_return;
    };
    std::optional<ContextSearchOutcome> outcome;
    auto keep = [](QCoro::Task<ContextSearchOutcome> t, std::optional<ContextSearchOutcome>& out) -> QCoro::Task<> {
        out = co_await std::move(t);
    };
    QCoro::Task<> running = keep(
        context::federatedSearch(query("budget"), store, sources, clock.now(), context::kDefaultSourceSeconds, clock),
        outcome);
    QElapsedTimer real;
    real.start();
    // Bounded in real time, because an outcome that did wait for the worker would not come while
    // the gate is shut.
    while (!outcome && real.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        if (!outcome && clock.pendingWaits() > 0) clock.advance(0.05);
    }
    const bool answered = outcome.has_value();
    // Has to come before the assertion, which leaves the test on failure and would otherwise leave
    // the worker blocked.
    openGate();
    ASSERT_TRUE(answered) << "the outcome waited for the store's worker";
    ASSERT_EQ(outcome->results.size(), 1u);
    test::finish(std::move(*holding));
    EXPECT_TRUE(test::finish(store->hit(QStringLiteral("drive:a:f"))));
    test::finish(std::move(running));
}

// The live mail has the key of Ann's indexed mail, so the two become one result marked as coming
// from both. The scope by address leaves Bo's mail out of the index's hits.
TEST_F(ContextFederationTest, IndexAndLiveMergeAndTheScopeTargetsTheIndex) {
    ContextItem ann = item("gmail:me@x.com:t1", Source::gmail, "Budget with Ann", 799'990'000);
    ContextItem other = item("gmail:me@x.com:t2", Source::gmail, "Budget with Bo", 799'990'000);
    other.participants[0].email = QStringLiteral("bo@other.com");
    ASSERT_EQ(test::finish(store->write({ann, other})), 2);
    source(Source::gmail, 0, std::vector<ContextItem>{item("gmail:me@x.com:t1", Source::gmail, "Budget with Ann")});

    ContextQuery byAddress = query("budget");
    byAddress.scope.emplace().emails = {QStringLiteral("ann@acme.com")};
    const ContextSearchOutcome scoped = run(byAddress);
    ASSERT_EQ(scoped.results.size(), 1u);
    EXPECT_TRUE(scoped.results[0].fromIndex);
    EXPECT_TRUE(scoped.results[0].fromLive);
    EXPECT_EQ(scoped.scope, byAddress.scope);
    // In scope and from both: above what any result without them can score.
    EXPECT_GT(scoped.results[0].score, 1.05 + 0.3);

    // A scope of a name alone adds the name to the index's words and
    // restricts nothing, so its hits get no scope bonus.
    ContextQuery byName = query("budget");
    // The index now looks for "budget" and "bo", and Bo's title alone has both words. Ann's mail
    // still arrives, but from the live source only.
    byName.scope.emplace().name = QStringLiteral("Bo");
    const ContextSearchOutcome named = run(byName);
    std::vector<QString> fromIndex;
    for (const ContextResult& r : named.results) {
        if (r.fromIndex) fromIndex.push_back(r.key);
        if (!r.fromLive) { EXPECT_LE(r.score, 1.05); }
    }
    EXPECT_EQ(fromIndex, (std::vector<QString>{QStringLiteral("gmail:me@x.com:t2")}));
}

} // namespace
} // namespace context_federation_test
} // namespace brx

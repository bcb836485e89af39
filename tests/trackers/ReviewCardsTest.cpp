// The review cards of GitHub review requests: the fresh card, raising it
// again, and the close and prune passes of a complete read.

#include "trackers/ReviewCards.h"
#include "data/ActivityLog.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/Pill.h"
#include "model/Toast.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "trackers/GitHubSteps.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using trackers::ReviewRequest;

// Checks how reads of GitHub review requests become review cards in a model. The fixture pins the
// model's clock to kNow, and requests and stored cards take their dates as offsets from it, so an
// expected status follows from comparing two offsets. The tests go from the card builder alone,
// through single requests and a read that lists a request twice, to complete reads, which may also
// close open cards and remove old done ones. A stored card and a request meet only through the
// request's id, so a test must use the same id for both.
constexpr double kHour = 3600;
constexpr double kDay = 86400;
const Timestamp kNow{790000000};

// `updatedAgo` counts seconds back from kNow, so a negative value gives an update later than the
// clock. The number is the last three digits of the id: 4242001 becomes pull request 1, which
// keeps id and number apart in the checks.
ReviewRequest request(qint64 id, double updatedAgo = kHour) {
    ReviewRequest r;
    r.id = id;
    r.number = id % 1000;
    r.title = QStringLiteral("Fix the parser");
    r.url = QStringLiteral("https://github.com/acme/app/pull/") + QString::number(r.number);
    r.author = QStringLiteral("mei");
    r.repo = QStringLiteral("acme/app");
    r.updatedAt = Timestamp{kNow.seconds - updatedAgo};
    r.isDraft = true;
    r.avatar = Url(QStringLiteral("https://avatars.githubusercontent.com/u/7"));
    return r;
}

class ReviewCards : public ::testing::Test {
protected:
    // The take functions get no time argument, so pinning the model's clock is what lets a test
    // expect a closing time of exactly kNow.
    void SetUp() override { test::setNow(model, kNow); }
    // Gives null once a read has removed the card, so tests look it up again after each read
    // instead of keeping an earlier result.
    const Loop* card(qint64 id) const {
        return findLoop(model, QStringLiteral("github:") + QString::number(id));
    }
    // A stored review card of request `id` in `status`, closed `closedAgo`
    // seconds ago with `resolution` when done.
    void store(qint64 id, Loop::Status status, std::optional<QString> resolution = std::nullopt,
               std::optional<double> closedAgo = std::nullopt) {
        // The card comes from the real builder, so its id and kind are those a read will look for.
        // Its title is then replaced by one that no request carries: finding "Stored title" after
        // a read means the card was left alone, and finding the request's title means it was
        // raised.
        Loop l = trackers::reviewCard(request(id), kNow);
        l.title = QStringLiteral("Stored title");
        l.status = status;
        l.resolution = std::move(resolution);
        // Without `closedAgo` even a done card gets no closing time, a state that two of the tests
        // rely on.
        if (closedAgo)
            l.closedAt = Timestamp{kNow.seconds - *closedAgo};
        addLoop(model, std::move(l));
    }
    // Entries pile up over a test, even when its cards are cleared, so a caller has to compare the
    // count from before a read with the one after.
    qsizetype closedOnItsOwnEntries() const {
        return std::ranges::count_if(listState(model).activity(), [](const Activity& a) {
            return a.kind == Activity::Kind::closedOnItsOwn;
        });
    }
    // Must stay above `model`: members are initialised in the order they are declared, and the
    // reference is bound to what this one owns.
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

TEST_F(ReviewCards, FreshCardCarriesTheRequestAndRanksByAge) {
    const ReviewRequest r = request(4242001, 0);
    const Loop l = trackers::reviewCard(r, kNow);
    EXPECT_EQ(l.id, "github:4242001"); // the request's id, not its number
    EXPECT_EQ(l.source, Loop::Source::github);
    EXPECT_EQ(l.kind, Loop::Kind::review);
    EXPECT_EQ(l.status, Loop::Status::open);
    EXPECT_EQ(l.title, r.title);
    EXPECT_EQ(l.counterpart, "mei");
    EXPECT_EQ(l.why, QString::fromUtf8("Review requested · #1"));
    EXPECT_EQ(l.photo, r.avatar);
    EXPECT_EQ(l.link, Url(r.url));
    EXPECT_EQ(l.receivedAt, r.updatedAt);
    EXPECT_FALSE(l.isDemo);
    // None of these may be set on a fresh card; a leftover resolution or closing time would make
    // an open card look settled.
    EXPECT_FALSE(l.draft || l.gmail || l.resolution || l.closedAt || l.counterpartEmail);

    // The rows fit a rank of 1.5 plus 0.3 for each day of waiting, held between zero and three
    // days: 12 hours give 1.5 + 0.15 = 1.65, three and five days both give 2.4, and an update a
    // day in the future counts as no wait.
    const struct {
        double updatedAgo;
        double rank;
    } ranks[] = {{5 * kDay, 2.4}, {12 * kHour, 1.65}, {-kDay, 1.5}, {0, 1.5}, {3 * kDay, 2.4}};
    for (const auto& c : ranks)
        EXPECT_NEAR(trackers::reviewCard(request(1, c.updatedAgo), kNow).rank, c.rank, 1e-9) << c.updatedAgo;
}

// Each card is closed at kNow, so `updatedAfterClose` alone decides between settled and raised.
// The comparison is strict: an update at the very moment of the close leaves the card done. Two
// done cards open again despite an older update, the one closed as "No longer requested", which
// the user did not settle, and the one without a closing time to compare with.
TEST_F(ReviewCards, RaisesAgainOnlyWhatTheUserHasNotSettledSinceTheLastUpdate) {
    // The user settled the card at 10:00 (kNow); the request says when the
    // pull request was last updated.
    struct Case {
        const char* what;
        std::optional<Loop::Status> stored;
        std::optional<QString> resolution;
        bool closed;
        double updatedAfterClose;
        Loop::Status after;
    };
    const QString done = QStringLiteral("Marked done");
    const Case cases[] = {
        {"new", std::nullopt, {}, false, 0, Loop::Status::open},
        {"open stays as it is", Loop::Status::open, {}, false, kHour, Loop::Status::open},
        {"done, updated before", Loop::Status::done, done, true, -kHour, Loop::Status::done},
        {"done, updated at the close", Loop::Status::done, done, true, 0, Loop::Status::done},
        {"done, updated after", Loop::Status::done, done, true, kHour, Loop::Status::open},
        {"dismissed, updated before", Loop::Status::done, QStringLiteral("Dismissed"), true, -kHour,
         Loop::Status::done},
        {"started in Claude Code", Loop::Status::done, QStringLiteral("Started in Claude Code"), true, -kDay,
         Loop::Status::done},
        {"no longer requested", Loop::Status::done, QStringLiteral("No longer requested"), true, -kDay,
         Loop::Status::open},
        {"done without a closing time", Loop::Status::done, done, false, -kDay, Loop::Status::open},
    };
    qint64 id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one model, so each takes its own id; otherwise a card left by one case
        // would be the stored card of the next.
        ++id;
        if (c.stored)
            store(id, *c.stored, c.resolution, c.closed ? std::optional<double>(0) : std::nullopt);
        ReviewRequest r = request(id);
        r.updatedAt = Timestamp{kNow.seconds + c.updatedAfterClose};
        r.title = QStringLiteral("New title");
        trackers::takeReviewRequest(model, r);
        const Loop* l = card(id);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->status, c.after);
        // A card counts as raised when there was none or when it went from done to open. Only then
        // may the request's title replace the stored one; an open card keeps its title even if the
        // request is newer.
        const bool raised = !c.stored || (*c.stored == Loop::Status::done && c.after == Loop::Status::open);
        EXPECT_EQ(l->title, raised ? QStringLiteral("New title") : QStringLiteral("Stored title"));
    }
}

// Request 2 shows the order at work: its first entry is an hour older than the close and leaves
// the card done, its second is an hour newer and opens it with the title "After". For 3 and 4 the
// first entry already leaves an open card, so the second changes nothing.
TEST_F(ReviewCards, OneReadDecidesAsItsRequestsTakenOneAfterTheOther) {
    // A read may list a request twice: the second sees what the first left.
    const QString done = QStringLiteral("Marked done");
    store(1, Loop::Status::open);
    store(2, Loop::Status::done, done, 0);
    store(3, Loop::Status::done, done, 0);
    const auto titled = [](ReviewRequest r, const char* title, double updatedAfterClose) {
        r.title = QLatin1String(title);
        r.updatedAt = Timestamp{kNow.seconds + updatedAfterClose};
        return r;
    };
    // A known starting value, so that the last check can tell a pill that was refreshed from one
    // that was never touched.
    coreState(model).setPill(Pill::initial());
    trackers::takeReviewRequests(model,
                                 {titled(request(1), "Open", kHour), titled(request(2), "Before", -kHour),
                                  titled(request(2), "After", kHour), titled(request(3), "Raised", kHour),
                                  titled(request(3), "Again", 2 * kHour), titled(request(4), "New", 0),
                                  titled(request(4), "New again", kHour)},
                                 false);
    struct Expect {
        qint64 id;
        Loop::Status status;
        const char* title;
    };
    const Expect expected[] = {
        {1, Loop::Status::open, "Stored title"},
        {2, Loop::Status::open, "After"},
        {3, Loop::Status::open, "Raised"},
        {4, Loop::Status::open, "New"},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.id);
        const Loop* l = card(e.id);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->status, e.status);
        EXPECT_EQ(l->title, QLatin1String(e.title));
    }
    // A second entry for a new request must find the card the first one added, not add a twin with
    // the same id.
    EXPECT_EQ(
        std::ranges::count_if(coreState(model).loops(), [](const Loop& l) { return l.id == u"github:4"; }),
        1);

    // The pill is refreshed when the read is over, and left free.
    EXPECT_FALSE(coreState(model).pillRefreshHeld);
    // Refreshing once more must change nothing, which shows that the read already left the pill up
    // to date.
    const Pill after = coreState(model).pill();
    refreshPill(model);
    EXPECT_EQ(coreState(model).pill(), after);
    EXPECT_FALSE(after == Pill::initial());
}

TEST_F(ReviewCards, CompleteReadClosesAndPrunesWhatIsNoLongerListed) {
    struct Case {
        const char* what;
        std::function<void(AppModel&, qint64)> make;
        bool listed;
        // After a complete read and after one that is not: present, and
        // its status when present.
        std::optional<Loop::Status> afterComplete, afterPartial;
    };
    const auto stored = [this](Loop::Status status, std::optional<double> closedAgo = std::nullopt) {
        // Captures by copy because the returned function runs long after `status` and `closedAgo`
        // of the outer call are gone.
        return [=, this](AppModel&, qint64 id) {
            store(id, status, status == Loop::Status::done ? std::optional<QString>(QStringLiteral("Marked done"))
                                                           : std::nullopt,
                  closedAgo);
        };
    };
    const auto edited = [this](std::function<void(Loop&)> change) {
        return [=, this](AppModel& m, qint64 id) {
            // Stored as a plain open card first and altered in place, so the id still matches
            // while one trait, such as the demo flag, differs.
            store(id, Loop::Status::open);
            changeLoop(m, QStringLiteral("github:") + QString::number(id), change);
        };
    };
    using S = Loop::Status;
    const Case cases[] = {
        {"open, listed", stored(S::open), true, S::open, S::open},
        {"open, not listed", stored(S::open), false, S::done, S::open},
        {"brought back, not listed", edited([](Loop& l) { l.broughtBackAt = kNow; }), false, S::open, S::open},
        {"demo, not listed", edited([](Loop& l) { l.isDemo = true; }), false, S::open, S::open},
        {"other kind, not listed", edited([](Loop& l) { l.kind = Loop::Kind::reply; }), false, S::open, S::open},
        {"done a day ago", stored(S::done, kDay), false, S::done, S::done},
        {"done three days ago", stored(S::done, 3 * kDay), false, std::nullopt, S::done},
        {"done three days ago, listed", stored(S::done, 3 * kDay), true, S::done, S::done},
        {"done, never closed", stored(S::done), false, std::nullopt, S::done},
        {"demo done long ago", edited([](Loop& l) {
             // Nine days is well past the age at which an ordinary done card is removed, so only
             // the demo flag can be what keeps this one.
             l.isDemo = true;
             l.status = Loop::Status::done;
             l.closedAt = Timestamp{kNow.seconds - 9 * kDay};
         }),
         false, S::done, S::done},
    };
    for (const bool complete : {true, false}) {
        SCOPED_TRACE(complete ? "complete" : "not complete");
        // Clears the cards of the previous round but not its activity, which is why the entries
        // are counted again below.
        coreState(model).setLoops({});
        std::vector<ReviewRequest> read;
        qint64 id = 0;
        for (const Case& c : cases) {
            c.make(model, ++id);
            // A listed card closed three days ago meets a request updated an hour before that
            // close, so it is kept without being raised.
            if (c.listed)
                read.push_back(request(id, 3 * kDay + kHour)); // updated before every close
        }
        addLoop(model, test::loop(QStringLiteral("gmail:1")));
        const qsizetype entriesBefore = closedOnItsOwnEntries();

        trackers::takeReviewRequests(model, read, complete);

        // Numbering starts over so that the ids run through the cases in the same order as when
        // the cards were made.
        id = 0;
        qsizetype closed = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const std::optional<S> expected = complete ? c.afterComplete : c.afterPartial;
            const Loop* l = card(++id);
            ASSERT_EQ(l != nullptr, expected.has_value());
            if (!l)
                continue;
            EXPECT_EQ(l->status, *expected);
            if (l->resolution == QStringLiteral("No longer requested")) {
                ++closed;
                EXPECT_EQ(l->closedAt, kNow);
            }
        }
        // Of all the cases only the open, unlisted, ordinary card is closed by a complete read,
        // and closing it must log exactly one entry.
        EXPECT_EQ(closed, complete ? 1 : 0);
        EXPECT_EQ(closedOnItsOwnEntries() - entriesBefore, closed);
        EXPECT_TRUE(findLoop(model, QStringLiteral("gmail:1"))); // other cards stay
    }
}

TEST_F(ReviewCards, EmptyReadsAndTheStepsAnswer) {
    store(1, Loop::Status::open);
    // Old enough to be removed by a complete read, so its survival below shows that an incomplete
    // one does not prune.
    store(2, Loop::Status::done, QStringLiteral("Dismissed"), 3 * kDay);
    // A read that is not complete changes nothing; the stand-in read is one.
    trackers::applyReviewRequests(model, trackers::GitHubReviewRequests{});
    trackers::takeReviewRequests(model, {}, false);
    EXPECT_EQ(card(1)->status, Loop::Status::open);
    ASSERT_TRUE(card(2));

    // An empty list marked complete means nothing is requested any more: the open card closes and
    // the one done three days ago goes.
    trackers::applyReviewRequests(model, trackers::GitHubReviewRequests{{}, true});
    EXPECT_EQ(card(1)->status, Loop::Status::done);
    EXPECT_EQ(card(1)->resolution, QStringLiteral("No longer requested"));
    EXPECT_FALSE(card(2));

    // Listed again, whatever the dates, it opens again.
    trackers::applyReviewRequests(model, trackers::GitHubReviewRequests{{request(1, 30 * kDay)}, true});
    EXPECT_EQ(card(1)->status, Loop::Status::open);
}

} // namespace
} // namespace brx

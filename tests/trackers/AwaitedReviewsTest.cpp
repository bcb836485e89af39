// The cards of the user's pull requests that nobody reviews: the ids the read
// skips, the card's words, and how runs over complete and incomplete reads
// hold back, raise, reopen, close and remove them.

#include "data/ActivityLog.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/Activity.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/AwaitedReview.h"
#include "tests/support/ModelEnv.h"
#include "trackers/GitHubSteps.h"

#include <gtest/gtest.h>
#include <vector>

namespace brx::awaited_reviews_test {
namespace {

using trackers::GitHubAwaitedReviews;

constexpr double kHour = 3600;
constexpr double kDay = 86400;
const Timestamp kNow{790000000};
// Above 2^31 and 2^32: GitHub's ids of pull requests are that large.
constexpr qint64 kBig = 3000000000;

AwaitedReview review(qint64 id, double askedAgo, TextList reviewers = {QStringLiteral("ana")}) {
    AwaitedReview r;
    r.id = id;
    r.number = 17;
    r.title = QStringLiteral("Faster parser");
    r.url = Url(QStringLiteral("https://github.com/acme/app/pull/17"));
    r.repo = QStringLiteral("acme/app");
    r.reviewers = std::move(reviewers);
    r.askedAt = Timestamp{kNow.seconds - askedAgo};
    return r;
}

GitHubAwaitedReviews read(std::vector<AwaitedReview> reviews, std::set<qint64> stillOpen, bool complete) {
    GitHubAwaitedReviews r;
    for (const AwaitedReview& one : reviews)
        r.checked[one.id] = kNow;
    r.reviews = std::move(reviews);
    r.stillOpen = std::move(stillOpen);
    r.complete = complete;
    return r;
}

QString cardID(qint64 id) { return QStringLiteral("github-wait:") + QString::number(id); }

class AwaitedReviews : public ::testing::Test {
protected:
    void SetUp() override { test::setNow(model, kNow); }
    const Loop* card(qint64 id) const { return findLoop(model, cardID(id)); }
    void later(double seconds) {
        test::setNow(model, Timestamp{coreState(model).exactNow.seconds + seconds});
    }
    Loop stored(const QString& id, Loop::Status status) {
        Loop l;
        l.id = id;
        l.source = Loop::Source::github;
        l.kind = Loop::Kind::followUp;
        l.status = status;
        if (status == Loop::Status::done) {
            l.resolution = QStringLiteral("Reviewed, or closed");
            l.closedAt = kNow;
        }
        return l;
    }
    qsizetype closedOnItsOwnEntries() const {
        return std::ranges::count_if(listState(model).activity(), [](const Activity& a) {
            return a.kind == Activity::Kind::closedOnItsOwn;
        });
    }
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

TEST_F(AwaitedReviews, KnownIDsAreWholeDecimalNumbersOfSixtyFourBits) {
    for (const char* id : {"github-wait:3000000000", "github-wait:12ab", "github-wait:-5", "github-wait:+5",
                           "github-wait: 5", "github-wait:", "github-wait:99999999999999999999", "github:77",
                           "github-wait:9223372036854775807"})
        addLoop(model, stored(QString::fromUtf8(id), Loop::Status::done));
    // Any status counts; a card that is not all digits is neither known nor reopened.
    addLoop(model, stored(QStringLiteral("github-wait:8"), Loop::Status::open));
    agentsState(model).awaitedNotYet[42] = review(42, kHour);
    EXPECT_EQ(trackers::awaitedReviewIDs(model), (std::set<qint64>{8, 42, kBig, 9223372036854775807}));

    trackers::updateAwaitedReviews(model, read({}, {5, 77}, false));
    for (const char* id : {"github-wait:12ab", "github-wait:-5", "github-wait:+5", "github-wait: 5", "github:77"})
        EXPECT_EQ(findLoop(model, QString::fromUtf8(id))->status, Loop::Status::done) << id;
}

TEST_F(AwaitedReviews, CardNamesTheReviewers) {
    const struct {
        TextList reviewers;
        const char* words;
    } cases[] = {
        {{QStringLiteral("ana")}, "ana"},
        {{QStringLiteral("ana"), QStringLiteral("core-team")}, "ana and core-team"},
        {{QStringLiteral("ana"), QStringLiteral("ben"), QStringLiteral("cleo")}, "ana and ben and 1 more"},
        {{QStringLiteral("ana"), QStringLiteral("ben"), QStringLiteral("cleo"), QStringLiteral("dara")},
         "ana and ben and 2 more"},
    };
    qint64 id = kBig;
    for (const auto& c : cases) {
        ++id;
        trackers::updateAwaitedReviews(model, read({review(id, 2 * kDay, c.reviewers)}, {id}, false));
        ASSERT_NE(card(id), nullptr) << c.words;
        EXPECT_EQ(card(id)->counterpart, QString::fromUtf8(c.words));
    }
    const Loop& l = *card(id);
    EXPECT_EQ(l.id, "github-wait:3000000004");
    EXPECT_EQ(l.title, "Review of #17: Faster parser");
    EXPECT_EQ(l.why, QString::fromUtf8("Review requested · #17"));
    EXPECT_EQ(l.source, Loop::Source::github);
    EXPECT_EQ(l.kind, Loop::Kind::followUp);
    EXPECT_EQ(l.rank, 1);
    EXPECT_EQ(l.receivedAt, Timestamp{kNow.seconds - 2 * kDay});
    EXPECT_EQ(l.link, Url(QStringLiteral("https://github.com/acme/app/pull/17")));
    EXPECT_FALSE(l.counterpartEmail || l.resolution || l.closedAt || l.isDemo);

    // A page that is not https is not kept.
    AwaitedReview odd = review(7, 2 * kDay);
    odd.url = Url(QStringLiteral("javascript:alert(1)"));
    trackers::updateAwaitedReviews(model, read({odd}, {7}, false));
    ASSERT_NE(card(7), nullptr);
    EXPECT_FALSE(card(7)->link);
}

TEST_F(AwaitedReviews, RunsHoldBackRaiseReopenCloseAndRemove) {
    // Asked 23 hours ago: held back. 15 days ago: never watched. The two due
    // ones come in the order they were asked.
    trackers::updateAwaitedReviews(
        model, read({review(kBig, 23 * kHour), review(5, 15 * kDay), review(6, 2 * kDay), review(7, 3 * kDay)},
                    {kBig, 5, 6, 7}, true));
    ASSERT_EQ(coreState(model).loops().size(), 2u);
    EXPECT_EQ(coreState(model).loops()[0].id, cardID(7));
    EXPECT_EQ(coreState(model).loops()[1].id, cardID(6));
    EXPECT_TRUE(agentsState(model).awaitedNotYet.contains(kBig));
    EXPECT_FALSE(agentsState(model).awaitedNotYet.contains(5));
    EXPECT_EQ(agentsState(model).awaitedChecked.size(), 4u);
    EXPECT_EQ(trackers::awaitedReviewIDs(model), (std::set<qint64>{kBig, 6, 7}));

    // A day old and still unreviewed: raised from the held-back ones; the
    // checked mark of the one no longer found is dropped.
    later(2 * kHour);
    trackers::updateAwaitedReviews(model, read({}, {kBig, 6, 7}, true));
    ASSERT_NE(card(kBig), nullptr);
    EXPECT_TRUE(agentsState(model).awaitedNotYet.empty());
    EXPECT_FALSE(agentsState(model).awaitedChecked.contains(5));

    // An incomplete run closes nothing; a complete one closes 6 and 7 on their own.
    trackers::updateAwaitedReviews(model, read({}, {kBig}, false));
    EXPECT_EQ(card(6)->status, Loop::Status::open);
    trackers::updateAwaitedReviews(model, read({}, {kBig}, true));
    EXPECT_EQ(card(6)->status, Loop::Status::done);
    EXPECT_EQ(card(7)->resolution, QStringLiteral("Reviewed, or closed"));
    EXPECT_EQ(closedOnItsOwnEntries(), 2);

    // The user dismisses the big one: it stays done, even when found again,
    // and no second card comes. 6 is found unreviewed again, in an
    // incomplete run too, and reopens.
    closeLoop(model, cardID(kBig), QStringLiteral("Dismissed"), false, false);
    trackers::updateAwaitedReviews(model, read({review(kBig, 3 * kDay)}, {kBig, 6}, false));
    EXPECT_EQ(card(kBig)->status, Loop::Status::done);
    EXPECT_EQ(card(6)->status, Loop::Status::open);
    EXPECT_FALSE(card(6)->resolution || card(6)->closedAt);
    EXPECT_EQ(card(7)->status, Loop::Status::done);
    EXPECT_EQ(coreState(model).loops().size(), 3u);

    // Over two days later: the closed cards not found go, the one found stays.
    later(2 * kDay + kHour);
    trackers::updateAwaitedReviews(model, read({}, {kBig, 6}, true));
    EXPECT_EQ(card(7), nullptr);
    ASSERT_NE(card(kBig), nullptr);
    trackers::updateAwaitedReviews(model, read({}, {}, true));
    EXPECT_EQ(card(kBig), nullptr);
    ASSERT_NE(card(6), nullptr) << "closed just now";
    EXPECT_EQ(card(6)->status, Loop::Status::done);

    // Brought back by the user: no run closes it again.
    changeLoop(model, cardID(6), [&](Loop& l) {
        l.status = Loop::Status::open;
        l.resolution.reset();
        l.closedAt.reset();
        l.broughtBackAt = coreState(model).exactNow;
    });
    trackers::updateAwaitedReviews(model, read({}, {}, true));
    EXPECT_EQ(card(6)->status, Loop::Status::open);
}

TEST_F(AwaitedReviews, HeldBackReviewIsDroppedOnlyByACompleteRun) {
    trackers::updateAwaitedReviews(model, read({review(9, kHour)}, {9}, true));
    later(kDay);
    // Reviewed meanwhile: an incomplete run keeps it held, and raises nothing.
    trackers::updateAwaitedReviews(model, read({}, {}, false));
    EXPECT_TRUE(agentsState(model).awaitedNotYet.contains(9));
    EXPECT_TRUE(agentsState(model).awaitedChecked.contains(9));
    EXPECT_EQ(card(9), nullptr);
    trackers::updateAwaitedReviews(model, read({}, {}, true));
    EXPECT_FALSE(agentsState(model).awaitedNotYet.contains(9));
    EXPECT_FALSE(agentsState(model).awaitedChecked.contains(9));
    EXPECT_EQ(card(9), nullptr);
}

} // namespace
} // namespace brx::awaited_reviews_test

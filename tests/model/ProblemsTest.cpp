#include "model/Problems.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <map>

using namespace brx;

namespace {

using brx::test::q;

} // namespace

// Sources key the health table: one key per kind and payload, and a payload
// that differs only in its Unicode form is the same key.
TEST(ErrorSource, KeysTheHealthTableByKindAndPayload) {
    const ErrorSource composed = ErrorSource::connector(q("caf\u00e9"));
    const ErrorSource decomposed = ErrorSource::connector(q("cafe\u0301"));
    ASSERT_EQ(composed, decomposed);
    EXPECT_EQ(qHash(composed), qHash(decomposed));
    EXPECT_FALSE(composed < decomposed);
    EXPECT_FALSE(decomposed < composed);

    std::map<ErrorSource, SourceHealth> health;
    health[composed].reason = q("one");
    health[decomposed].reason = q("two");
    health[ErrorSource::google(q("cafe"))].reason = q("three");
    health[ErrorSource::connector(q("cafe"))].reason = q("four");
    health[ErrorSource{ErrorSource::Kind::slack}].reason = q("five");
    EXPECT_EQ(health.size(), 4u);
    EXPECT_EQ(health.at(composed).reason, q("two"));

    EXPECT_NE(ErrorSource::google(q("a@example.com")), ErrorSource::google(q("b@example.com")));
    EXPECT_NE(ErrorSource::google(q("")), ErrorSource{ErrorSource::Kind::googleSignIn});
}

TEST(DismissedProblem, AbsentSourceDiffersFromAnySource) {
    const DismissedProblem without{q("Lost connection to Slack."), std::nullopt, Timestamp{10}};
    DismissedProblem with = without;
    with.source = ErrorSource{ErrorSource::Kind::slack};
    EXPECT_NE(without, with);
    EXPECT_EQ(with, (DismissedProblem{q("Lost connection to Slack."), ErrorSource{ErrorSource::Kind::slack},
                                      Timestamp{10}}));
}

// ---- Reporting problems and successes to the model

namespace {

const ErrorSource kSlack{ErrorSource::Kind::slack};
const ErrorSource kGithub{ErrorSource::Kind::github};

struct ProblemsFixture : ::testing::Test {
    AppModel model{test::modelEnv()};
    const Timestamp start{800000000};
    void SetUp() override { model.core().exactNow = start; }
    void at(double sinceStart) { model.core().exactNow = start + sinceStart; }
    SourceHealth healthOf(const ErrorSource& source) const {
        const auto it = model.list().health().find(source);
        return it == model.list().health().end() ? SourceHealth{} : it->second;
    }
};

} // namespace

TEST_F(ProblemsFixture, RepeatedReportKeepsTheProblemFreshAndTheFailureRunItsStart) {
    model.recordProblem(q("Lost connection to Slack."), kSlack);
    at(300);
    model.recordProblem(q("Lost connection to Slack."), kSlack);
    EXPECT_EQ(model.list().lastErrorAt, start + 300);
    EXPECT_EQ(model.list().lastErrorSource, kSlack);
    const SourceHealth record = healthOf(kSlack);
    EXPECT_EQ(record.failingSince, start);
    EXPECT_EQ(record.reportedAt, start + 300);
    EXPECT_EQ(record.reason, q("Lost connection to Slack."));
    EXPECT_FALSE(record.lastGood);

    at(300 + 899);
    EXPECT_EQ(model.currentProblem(), q("Lost connection to Slack."));
    at(300 + 900);
    EXPECT_EQ(model.currentProblem(), std::nullopt);
    EXPECT_EQ(model.list().lastError(), q("Lost connection to Slack.")); // aged out, not cleared
}

TEST_F(ProblemsFixture, SuccessClearsOnlyFailuresReportedBeforeIt) {
    model.recordProblem(q("Slack failed."), kSlack);
    at(60);

    // A success that began before (or at) the last report leaves it failing.
    for (const Timestamp began : {start - 1, start}) {
        model.recordHealth(kSlack, began);
        EXPECT_TRUE(healthOf(kSlack).isFailing());
        EXPECT_FALSE(healthOf(kSlack).lastGood);
        EXPECT_EQ(model.list().lastError(), q("Slack failed."));
    }

    // Another source's success, and one of another Google account, clear nothing.
    model.recordHealth(kGithub, kDistantFuture);
    model.recordHealth(ErrorSource::google(q("a@example.com")), kDistantFuture);
    EXPECT_EQ(model.list().lastError(), q("Slack failed."));
    EXPECT_TRUE(healthOf(kSlack).isFailing());
    EXPECT_EQ(healthOf(kGithub).lastGood, start + 60);

    model.dismissProblem();
    model.recordProblem(q("Slack failed."), kSlack); // hidden by the dismissal
    ASSERT_TRUE(model.list().dismissedProblem());
    at(120);
    model.recordHealth(kSlack, kDistantFuture);
    EXPECT_EQ(healthOf(kSlack), (SourceHealth{start + 120, std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_FALSE(model.list().dismissedProblem());
    EXPECT_FALSE(model.list().lastError());
    EXPECT_FALSE(model.list().lastErrorAt);
    EXPECT_FALSE(model.list().lastErrorSource);
}

TEST_F(ProblemsFixture, SuccessLeavesAProblemWithoutSourceAndANewerFailure) {
    model.recordProblemWithoutSource(q("Couldn't hold the time."));
    model.recordHealth(kSlack, kDistantFuture);
    EXPECT_EQ(model.list().lastError(), q("Couldn't hold the time."));
    EXPECT_TRUE(model.list().health().count(kSlack)); // a success creates the record

    // A read that began before the failure ends after it: the failure stays.
    model.recordProblem(q("Gmail failed."), ErrorSource::google(q("a@example.com")));
    model.recordHealth(ErrorSource::google(q("a@example.com")), start - 10);
    EXPECT_EQ(model.currentProblem(), q("Gmail failed."));
    // One that began after it clears it.
    model.recordHealth(ErrorSource::google(q("a@example.com")), start + 1);
    EXPECT_FALSE(model.list().lastError());
}

TEST_F(ProblemsFixture, HealthNotifiesOnFailuresAlwaysAndOnSuccessOnlyWhenItChanges) {
    QSignalSpy spy(&model.list(), &ListState::healthChanged);
    model.recordHealth(kSlack, kDistantFuture);
    EXPECT_EQ(spy.count(), 1);
    model.recordHealth(kSlack, kDistantFuture); // same time, same record
    EXPECT_EQ(spy.count(), 1);
    at(5);
    model.recordHealth(kSlack, kDistantFuture); // lastGood moves
    EXPECT_EQ(spy.count(), 2);

    // The data sync reports into the table only.
    model.recordFailure(ErrorSource{ErrorSource::Kind::cloudSync}, q("Sync failed."));
    model.recordFailure(ErrorSource{ErrorSource::Kind::cloudSync}, q("Sync failed."));
    EXPECT_EQ(spy.count(), 4);
    EXPECT_FALSE(model.list().lastError());
}

TEST_F(ProblemsFixture, DismissalHidesTheSameProblemForADay) {
    model.recordProblem(q("Slack is down."), kSlack);
    model.dismissProblem();
    EXPECT_FALSE(model.list().lastError());
    EXPECT_EQ(model.list().dismissedProblem(), (DismissedProblem{q("Slack is down."), kSlack, start}));

    at(3600);
    model.recordProblem(q("Slack is down."), kSlack);
    EXPECT_TRUE(model.problemIsDismissed());
    EXPECT_EQ(model.currentProblem(), std::nullopt);

    // Another source's problem shows and leaves the dismissal in place.
    model.recordProblem(q("GitHub is down."), kGithub);
    EXPECT_EQ(model.currentProblem(), q("GitHub is down."));
    EXPECT_TRUE(model.list().dismissedProblem());

    at(86399);
    model.recordProblem(q("Slack is down."), kSlack);
    EXPECT_EQ(model.currentProblem(), std::nullopt);
    at(86400);
    EXPECT_EQ(model.currentProblem(), q("Slack is down."));

    // Dismissed again; a different sentence from the same source shows at once.
    model.dismissProblem();
    at(86400 + 60);
    model.recordProblem(q("Slack is down."), kSlack);
    EXPECT_EQ(model.currentProblem(), std::nullopt);
    model.recordProblem(q("Slack needs renewing."), kSlack);
    EXPECT_FALSE(model.list().dismissedProblem());
    EXPECT_EQ(model.currentProblem(), q("Slack needs renewing."));
}

TEST_F(ProblemsFixture, DismissalWithoutSourceGoesOnlyForAnotherSentenceWithoutSource) {
    model.recordProblemWithoutSource(q("Couldn't hold the time."));
    model.dismissProblem();
    for (const ErrorSource& source :
         {kSlack, kGithub, ErrorSource::google(q("a@example.com")), ErrorSource::connector(q("drive"))})
        model.recordProblem(q("Something else."), source);
    model.recordProblemWithoutSource(q("Couldn't hold the time."));
    EXPECT_TRUE(model.list().dismissedProblem());
    EXPECT_EQ(model.currentProblem(), std::nullopt);
    // The same sentence from a source is not the dismissed problem.
    model.recordProblem(q("Couldn't hold the time."), kSlack);
    EXPECT_EQ(model.currentProblem(), q("Couldn't hold the time."));

    model.recordProblemWithoutSource(q("Couldn't hold another time."));
    EXPECT_FALSE(model.list().dismissedProblem());
    EXPECT_EQ(model.currentProblem(), q("Couldn't hold another time."));
}

TEST_F(ProblemsFixture, DismissingWithoutAProblemRecordsNothing) {
    model.recordProblem(q("Slack is down."), kSlack);
    model.dismissProblem();
    const auto before = model.list().dismissedProblem();
    at(10);
    QSignalSpy lastError(&model.list(), &ListState::lastErrorChanged);
    QSignalSpy dismissed(&model.list(), &ListState::dismissedProblemChanged);
    model.dismissProblem();
    EXPECT_EQ(model.list().dismissedProblem(), before);
    EXPECT_EQ(lastError.count(), 0);
    EXPECT_EQ(dismissed.count(), 0);
}

TEST_F(ProblemsFixture, AnySourceFailedSinceCountsAReportAtTheVeryTime) {
    model.recordFailure(kSlack, q("Slack failed."));
    EXPECT_TRUE(model.anySourceFailedSince({kGithub, kSlack}, start));
    EXPECT_FALSE(model.anySourceFailedSince({kSlack}, start + 0.001));
    EXPECT_FALSE(model.anySourceFailedSince({}, start - 100));
    EXPECT_FALSE(model.anySourceFailedSince({kGithub}, start - 100)); // never reported
    model.recordHealth(kSlack, kDistantFuture);
    EXPECT_FALSE(model.anySourceFailedSince({kSlack}, start - 100));
}

TEST(TryAgainMessage, EndsTheSentenceAndAddsTryAgainUnlessTheDetailSaysWhatToDo) {
    struct Case {
        std::optional<QString> detail;
        const char* expected;
    };
    const Case cases[] = {
        {std::nullopt, "Didn't send. Try again."},
        {q(""), "Didn't send. Try again."},
        {q(" \n\t "), "Didn't send. Try again."},
        {q("  The server hung up \n"), "Didn't send. The server hung up. Try again."},
        {q("Is the address right?"), "Didn't send. Is the address right? Try again."},
        {q("Gmail said no!"), "Didn't send. Gmail said no! Try again."},
        {q("Try again in a minute"), "Didn't send. Try again in a minute."},
        {q("Please Try again later."), "Didn't send. Please Try again later."},
        {q("try again later."), "Didn't send. try again later. Try again."},
        {q("Open Settings to reconnect"), "Didn't send. Open Settings to reconnect."},
        {q("Sign in to Google again."), "Didn't send. Sign in to Google again."},
        {q("Connect Slack first."), "Didn't send. Connect Slack first."},
        {q("Slack isn't connected."), "Didn't send. Slack isn't connected."},
        {q("Your Google access needs renewing."), "Didn't send. Your Google access needs renewing."},
        {q("Slack didn't accept the token."), "Didn't send. Slack didn't accept the token."},
        {q("Reconnect needed, so try again shortly."),
         "Didn't send. Reconnect needed, so try again shortly. Try again."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tryAgainMessage(q("Didn't send."), c.detail), q(c.expected)) << c.expected;
}

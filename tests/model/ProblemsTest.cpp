/*
 * Checks how reported failures and successes become the one problem the user sees and a health
 * record for each source. recordProblem feeds both, recordFailure feeds the health table alone,
 * recordHealth marks a source as good and may clear its failure, and dismissProblem hides the
 * problem for a time. currentProblem decides at the moment of reading, from the clock and the
 * dismissal, so a stored error may exist without being shown. The fixture sets the clock by hand,
 * which makes every time limit exact to the second.
 */
#include "model/Problems.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/OwnedModel.h"
#include "model/Toast.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <map>
#include <optional>

using namespace brx;

namespace {

using brx::test::q;

} // namespace

// Sources key the health table: one key per kind and payload, and a payload
// that differs only in its Unicode form is the same key.
TEST(ErrorSource, KeysTheHealthTableByKindAndPayload) {
    // The same word in two spellings: one code point for the accented letter, or a plain e
    // followed by a combining accent.
    const ErrorSource composed = ErrorSource::connector(q("caf\u00e9"));
    const ErrorSource decomposed = ErrorSource::connector(q("cafe\u0301"));
    ASSERT_EQ(composed, decomposed);
    // Equal keys must hash alike, or a hash table could hold two records for one source.
    EXPECT_EQ(qHash(composed), qHash(decomposed));
    // std::map treats two keys as one only when neither sorts before the other, so the ordering
    // has to agree with equality.
    EXPECT_FALSE(composed < decomposed);
    EXPECT_FALSE(decomposed < composed);

    // Five writes leave four records: "two" replaces "one" under the same key, while "cafe" is
    // kept twice because google and connector are different kinds.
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

// A missing source is a value of its own and does not match every source. The dismissal rules
// tested further down depend on this.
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

// Gives each test a fresh model whose clock stands at start until at() moves it.
struct ProblemsFixture : ::testing::Test {
    // Must be declared before the reference below, since members are initialised in order and the
    // reference binds to what this one owns.
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    const Timestamp start{800000000};
    void SetUp() override { coreState(model).exactNow = start; }
    // The offset counts from start, not from the previous call: at(60) followed by at(120) stands
    // at 120 seconds, not 180.
    void at(double sinceStart) { coreState(model).exactNow = start + sinceStart; }
    // A source without a record reads as a blank one, so this cannot show whether a record exists.
    // A test that cares has to look in the table itself.
    SourceHealth healthOf(const ErrorSource& source) const {
        const auto it = listState(model).health().find(source);
        return it == listState(model).health().end() ? SourceHealth{} : it->second;
    }
};

} // namespace

TEST_F(ProblemsFixture, RepeatedReportKeepsTheProblemFreshAndTheFailureRunItsStart) {
    recordProblem(model, q("Lost connection to Slack."), kSlack);
    at(300);
    recordProblem(model, q("Lost connection to Slack."), kSlack);
    EXPECT_EQ(listState(model).lastErrorAt, start + 300);
    EXPECT_EQ(listState(model).lastErrorSource, kSlack);
    const SourceHealth record = healthOf(kSlack);
    // The repeat at 300 moves reportedAt but not failingSince, so the length of the whole failure
    // run stays known.
    EXPECT_EQ(record.failingSince, start);
    EXPECT_EQ(record.reportedAt, start + 300);
    EXPECT_EQ(record.reason, q("Lost connection to Slack."));
    EXPECT_FALSE(record.lastGood);

    // A problem is shown for less than 900 seconds after its last report. The repeat at 300 moves
    // the end to 1200: still shown at 1199, gone at 1200.
    at(300 + 899);
    EXPECT_EQ(currentProblem(model), q("Lost connection to Slack."));
    at(300 + 900);
    EXPECT_EQ(currentProblem(model), std::nullopt);
    EXPECT_EQ(listState(model).lastError(), q("Lost connection to Slack.")); // aged out, not cleared
}

TEST_F(ProblemsFixture, SuccessClearsOnlyFailuresReportedBeforeIt) {
    recordProblem(model, q("Slack failed."), kSlack);
    // The successes below end at 60, after the report at 0, so only the time they began can keep
    // them from clearing it.
    at(60);

    // A success that began before (or at) the last report leaves it failing.
    for (const Timestamp began : {start - 1, start}) {
        recordHealth(model, kSlack, began);
        EXPECT_TRUE(healthOf(kSlack).isFailing());
        EXPECT_FALSE(healthOf(kSlack).lastGood);
        EXPECT_EQ(listState(model).lastError(), q("Slack failed."));
    }

    // Another source's success, and one of another Google account, clear nothing.
    recordHealth(model, kGithub, kDistantFuture);
    recordHealth(model, ErrorSource::google(q("a@example.com")), kDistantFuture);
    EXPECT_EQ(listState(model).lastError(), q("Slack failed."));
    EXPECT_TRUE(healthOf(kSlack).isFailing());
    // lastGood takes the clock's time when the success is recorded, not the began argument, which
    // here is the distant future.
    EXPECT_EQ(healthOf(kGithub).lastGood, start + 60);

    // Dismissing and reporting again leaves a failing record and a dismissal side by side, so the
    // success at 120 has both to remove.
    dismissProblem(model);
    recordProblem(model, q("Slack failed."), kSlack); // hidden by the dismissal
    ASSERT_TRUE(listState(model).dismissedProblem());
    at(120);
    recordHealth(model, kSlack, kDistantFuture);
    // Only the time of the success remains; the start of the failure, its last report and its
    // reason are emptied together.
    EXPECT_EQ(healthOf(kSlack), (SourceHealth{start + 120, std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_FALSE(listState(model).dismissedProblem());
    EXPECT_FALSE(listState(model).lastError());
    EXPECT_FALSE(listState(model).lastErrorAt);
    EXPECT_FALSE(listState(model).lastErrorSource);
}

TEST_F(ProblemsFixture, SuccessLeavesAProblemWithoutSourceAndANewerFailure) {
    // With no source there is nothing to match a success against, so Slack's success leaves the
    // sentence standing.
    recordProblemWithoutSource(model, q("Couldn't hold the time."));
    recordHealth(model, kSlack, kDistantFuture);
    EXPECT_EQ(listState(model).lastError(), q("Couldn't hold the time."));
    EXPECT_TRUE(listState(model).health().count(kSlack)); // a success creates the record

    // A read that began before the failure ends after it: the failure stays.
    recordProblem(model, q("Gmail failed."), ErrorSource::google(q("a@example.com")));
    // The clock stays at start throughout this test. A beginning at start - 10 lies before the
    // report and one at start + 1 after it, and that comparison alone decides.
    recordHealth(model, ErrorSource::google(q("a@example.com")), start - 10);
    EXPECT_EQ(currentProblem(model), q("Gmail failed."));
    // One that began after it clears it.
    recordHealth(model, ErrorSource::google(q("a@example.com")), start + 1);
    EXPECT_FALSE(listState(model).lastError());
}

TEST_F(ProblemsFixture, HealthNotifiesOnFailuresAlwaysAndOnSuccessOnlyWhenItChanges) {
    // Attached before the first report, so the counts below include the signal for a newly created
    // record.
    QSignalSpy spy(&listState(model), &ListState::healthChanged);
    recordHealth(model, kSlack, kDistantFuture);
    EXPECT_EQ(spy.count(), 1);
    recordHealth(model, kSlack, kDistantFuture); // same time, same record
    EXPECT_EQ(spy.count(), 1);
    at(5);
    recordHealth(model, kSlack, kDistantFuture); // lastGood moves
    EXPECT_EQ(spy.count(), 2);

    // The data sync reports into the table only.
    recordFailure(model, ErrorSource{ErrorSource::Kind::cloudSync}, q("Sync failed."));
    // Nothing differs from the report before it, yet it notifies as well: two signals so far plus
    // two make four.
    recordFailure(model, ErrorSource{ErrorSource::Kind::cloudSync}, q("Sync failed."));
    EXPECT_EQ(spy.count(), 4);
    EXPECT_FALSE(listState(model).lastError());
}

TEST_F(ProblemsFixture, DismissalHidesTheSameProblemForADay) {
    recordProblem(model, q("Slack is down."), kSlack);
    dismissProblem(model);
    EXPECT_FALSE(listState(model).lastError());
    // The dismissal keeps the sentence, the source and the time, since all three decide later what
    // stays hidden.
    EXPECT_EQ(listState(model).dismissedProblem(), (DismissedProblem{q("Slack is down."), kSlack, start}));

    at(3600);
    // The report is accepted as usual; it is the reading through currentProblem that holds it
    // back.
    recordProblem(model, q("Slack is down."), kSlack);
    EXPECT_TRUE(problemIsDismissed(model));
    EXPECT_EQ(currentProblem(model), std::nullopt);

    // Another source's problem shows and leaves the dismissal in place.
    recordProblem(model, q("GitHub is down."), kGithub);
    EXPECT_EQ(currentProblem(model), q("GitHub is down."));
    EXPECT_TRUE(listState(model).dismissedProblem());

    // Reporting again one second before the day is over keeps the problem younger than 900
    // seconds, so at 86400 the dismissal is the only thing that could hide it.
    at(86399);
    recordProblem(model, q("Slack is down."), kSlack);
    EXPECT_EQ(currentProblem(model), std::nullopt);
    // The day runs from the dismissal at 0, and the reports in between did not extend it. No new
    // report is needed for the problem to reappear.
    at(86400);
    EXPECT_EQ(currentProblem(model), q("Slack is down."));

    // Dismissed again; a different sentence from the same source shows at once.
    dismissProblem(model);
    at(86400 + 60);
    recordProblem(model, q("Slack is down."), kSlack);
    EXPECT_EQ(currentProblem(model), std::nullopt);
    // A new sentence from the dismissed source also removes the dismissal, whereas GitHub's
    // problem above left it in place.
    recordProblem(model, q("Slack needs renewing."), kSlack);
    EXPECT_FALSE(listState(model).dismissedProblem());
    EXPECT_EQ(currentProblem(model), q("Slack needs renewing."));
}

TEST_F(ProblemsFixture, DismissalWithoutSourceGoesOnlyForAnotherSentenceWithoutSource) {
    recordProblemWithoutSource(model, q("Couldn't hold the time."));
    dismissProblem(model);
    // Each of these replaces the last error, but none may touch a dismissal that has no source.
    for (const ErrorSource& source :
         {kSlack, kGithub, ErrorSource::google(q("a@example.com")), ErrorSource::connector(q("drive"))})
        recordProblem(model, q("Something else."), source);
    recordProblemWithoutSource(model, q("Couldn't hold the time."));
    EXPECT_TRUE(listState(model).dismissedProblem());
    EXPECT_EQ(currentProblem(model), std::nullopt);
    // The same sentence from a source is not the dismissed problem.
    recordProblem(model, q("Couldn't hold the time."), kSlack);
    EXPECT_EQ(currentProblem(model), q("Couldn't hold the time."));

    // Only now do both conditions hold, no source and other words, so the old dismissal is
    // dropped.
    recordProblemWithoutSource(model, q("Couldn't hold another time."));
    EXPECT_FALSE(listState(model).dismissedProblem());
    EXPECT_EQ(currentProblem(model), q("Couldn't hold another time."));
}

TEST_F(ProblemsFixture, DismissingWithoutAProblemRecordsNothing) {
    recordProblem(model, q("Slack is down."), kSlack);
    dismissProblem(model);
    const auto before = listState(model).dismissedProblem();
    // Moving the clock makes a rewritten dismissal visible, as it would carry the time 10 instead
    // of 0.
    at(10);
    // Both spies start after the first dismissal, so they count signals from the second one alone.
    QSignalSpy lastError(&listState(model), &ListState::lastErrorChanged);
    QSignalSpy dismissed(&listState(model), &ListState::dismissedProblemChanged);
    dismissProblem(model);
    EXPECT_EQ(listState(model).dismissedProblem(), before);
    EXPECT_EQ(lastError.count(), 0);
    EXPECT_EQ(dismissed.count(), 0);
}

TEST_F(ProblemsFixture, AnySourceFailedSinceCountsAReportAtTheVeryTime) {
    recordFailure(model, kSlack, q("Slack failed."));
    // One failing source in the list is enough, and a report exactly at the given time counts. A
    // millisecond later it no longer does.
    EXPECT_TRUE(anySourceFailedSince(model, {kGithub, kSlack}, start));
    EXPECT_FALSE(anySourceFailedSince(model, {kSlack}, start + 0.001));
    EXPECT_FALSE(anySourceFailedSince(model, {}, start - 100));
    EXPECT_FALSE(anySourceFailedSince(model, {kGithub}, start - 100)); // never reported
    // A success empties the report time, so the earlier failure stops counting even for a period
    // that includes it.
    recordHealth(model, kSlack, kDistantFuture);
    EXPECT_FALSE(anySourceFailedSince(model, {kSlack}, start - 100));
}

TEST(TryAgainMessage, EndsTheSentenceAndAddsTryAgainUnlessTheDetailSaysWhatToDo) {
    struct Case {
        std::optional<QString> detail;
        const char* expected;
    };
    // A blank detail counts as none, and a detail without a closing mark gets a full stop. "Try
    // again" with a capital suppresses the added advice, but "try again later." does not. A
    // closing promise to retry is removed first, which is why the Gmail row still ends in "Try
    // again."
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
        {q("Gmail is having trouble. Brenvix will try again shortly."), "Didn't send. Gmail is having trouble. Try again."},
        {q("Reconnect needed, so try again shortly."),
         "Didn't send. Reconnect needed, so try again shortly. Try again."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tryAgainMessage(q("Didn't send."), c.detail), q(c.expected)) << c.expected;
}

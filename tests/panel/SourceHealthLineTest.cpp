// The source health line and the phone sync line: what they show, and what
// their buttons run.

#include "panel/SourceHealthLine.h"
#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/OwnedModel.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/PeopleBook.h"
#include "model/records/SyncProblem.h"
#include "service/CrossMacSync.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::source_health_line_test {
namespace {

Timestamp at(int h, int mi) { return test::local(test::kWednesday, h, mi); }

// The order of members matters: the zone and locale come before any time is worked out, and world
// must exist before modelOwned takes its environment.
struct Lines : ::testing::Test {
    test::ScopedTimeZone zone{"America/New_York"};
    test::ScopedLocale english;
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;

    // Turns demo mode off and stores a token for Slack and one for Linear, the two sources whose
    // failures the tests record.
    Lines() {
        test::setNow(model, at(10, 0));
        coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        sourcesState(model).setSecrets({{QString(Keychain::slackUserToken), QStringLiteral("t")},
                                        {QString(Keychain::linearApiKey), QStringLiteral("t")}});
    }
    // recordFailure is given no time, so the clock is set back to since while it runs; the "since
    // 8:45" texts rest on this. Afterwards the clock returns to the fixture's 10:00, whatever it
    // read before.
    void fail(const ErrorSource& source, Timestamp since, const QString& reason) {
        coreState(model).exactNow = since;
        recordFailure(model, source, reason);
        coreState(model).exactNow = at(10, 0);
    }
};

const ErrorSource kSlack{ErrorSource::Kind::slack, {}};
const ErrorSource kLinear{ErrorSource::Kind::linear, {}};

// fixSource is set here, so a count of zero shows that fix() itself held back for want of a
// failure.
TEST_F(Lines, NothingFailingTakesNoSpaceAndTheButtonDoesNothing) {
    list::SourceHealthLineModel line(model);
    int fixes = 0;
    line.fixSource = [&](const ErrorSource&) { ++fixes; };
    EXPECT_FALSE(line.shown());
    line.fix();
    EXPECT_EQ(fixes, 0);
}

TEST_F(Lines, ButtonTitlesAndHelpByTheOldestFailure) {
    struct Case {
        const char* name;
        std::optional<SourceProblemSummary> summary;
        QString action;
        QString help;
    };
    // Help depends on the source as well as the action: cloudSync speaks of the iPhone, Slack of
    // Settings. With no action both the button title and its help are empty, though the line still
    // shows.
    const Case cases[] = {
        {"phone", SourceProblemSummary{QStringLiteral("Not syncing"), QStringLiteral("Retry"), {ErrorSource::Kind::cloudSync, {}}},
         QStringLiteral("Retry"), QStringLiteral("Sync with your iPhone again now")},
        {"other", SourceProblemSummary{QStringLiteral("Slack not reading"), QStringLiteral("Reconnect"), kSlack},
         QStringLiteral("Reconnect"), QStringLiteral("Fix it, or see what went wrong in Settings → Accounts")},
        {"no action", SourceProblemSummary{QStringLiteral("Slack not reading"), std::nullopt, kSlack}, QString(),
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const list::SourceHealthLineTexts texts = list::sourceHealthLineTexts(c.summary);
        EXPECT_TRUE(texts.shown);
        EXPECT_EQ(texts.action, c.action);
        EXPECT_EQ(texts.actionHelp, c.help);
    }
}

// Slack is recorded first but failed later, at 9:30 against Linear's 8:45. Linear must therefore
// lead the text and be the one source handed to fixSource, so age decides and not the order of
// recording.
TEST_F(Lines, TheButtonFixesOnlyTheOldestFailureWithTheListsLabel) {
    fail(kSlack, at(9, 30), QStringLiteral("Lost connection to Slack."));
    fail(kLinear, at(8, 45), QStringLiteral("Linear rejected the API key. Reconnect in Settings → Accounts."));
    list::SourceHealthLineModel line(model);
    std::vector<ErrorSource> fixed;
    line.fixSource = [&](const ErrorSource& source) { fixed.push_back(source); };
    EXPECT_EQ(line.text(), QStringLiteral("Linear not reading since 8:45\u202FAM · Slack not reading since 9:30\u202FAM"));
    EXPECT_EQ(line.action(), u"Reconnect");
    line.fix();
    EXPECT_EQ(fixed, std::vector<ErrorSource>{kLinear});
}

TEST_F(Lines, AGoogleSignInUnderWayIsNotStartedTwice) {
    sourcesState(model).setGoogleAccounts({test::googleAccount(QStringLiteral("a@x.com"))});
    fail(ErrorSource::google(QStringLiteral("a@x.com")), at(8, 45), QStringLiteral("Google sign-in needs renewing."));
    list::SourceHealthLineModel line(model);
    int fixes = 0;
    // The callback marks the sign-in as under way before the first fix() returns, as a real one
    // would. The second fix() finds that flag and does not call it again.
    line.fixSource = [&](const ErrorSource&) {
        ++fixes;
        sourcesState(model).setSigningInToGoogle(true);
    };
    line.fix();
    line.fix();
    EXPECT_EQ(fixes, 1);
    EXPECT_TRUE(line.busy());
}

TEST_F(Lines, SyncProblemLineWordsAndHelp) {
    list::SyncProblemLineModel line(model);
    EXPECT_FALSE(line.shown());

    syncState(model).setMacClockAhead(true);
    EXPECT_EQ(service::syncStatusLine(model),
              QStringLiteral("Your computer's clock is off, so changes aren't syncing. Set the time automatically "
                             "in Settings."));

    // The clock flag is still set from above, yet the text tells of the sync problem. The reason
    // goes into the help with its markup characters as they came.
    syncState(model).setSyncProblem(SyncProblem{at(7, 5), QStringLiteral("<b>503</b> from the service")});
    list::SyncProblemLineModel broken(model);
    EXPECT_EQ(broken.text(), QStringLiteral("Not syncing with your iPhone since 7:05\u202FAM"));
    EXPECT_EQ(broken.help(), QStringLiteral("<b>503</b> from the service"));
    int syncs = 0;
    broken.syncNow = [&] { ++syncs; };
    broken.retry();
    EXPECT_EQ(syncs, 1);
}

// The sync status line: a problem names when it began (with the weekday
// when not today) and stands before the clock sentence.
TEST_F(Lines, SyncStatusLine) {
    // Each row sets both the clock flag and the problem, so nothing carries over from the row
    // before.
    struct Row {
        const char* name;
        std::optional<Timestamp> problemSince;
        bool clockAhead;
        std::optional<QString> line;
    };
    const QString clock = QStringLiteral("Your computer's clock is off, so changes aren't syncing. Set the time "
                                         "automatically in Settings.");
    // Taking off 86400 seconds lands on the same time on Tuesday, as the clocks do not change in
    // New York that night, and the weekday then appears in the text.
    const Row rows[] = {
        {"nothing wrong", std::nullopt, false, std::nullopt},
        {"the clock ahead", std::nullopt, true, clock},
        {"since today", at(9, 5), true, QStringLiteral("Not syncing with your iPhone since 9:05\u202FAM")},
        {"since yesterday", at(9, 5) - 86400, false, QStringLiteral("Not syncing with your iPhone since Tue 9:05\u202FAM")},
    };
    for (const Row& row : rows) {
        syncState(model).setMacClockAhead(row.clockAhead);
        // The explicit optional gives both branches a common type; a bare SyncProblem beside
        // nullopt would not compile.
        syncState(model).setSyncProblem(
            row.problemSince ? std::optional<SyncProblem>(SyncProblem{*row.problemSince, {}}) : std::nullopt);
        EXPECT_EQ(service::syncStatusLine(model), row.line) << row.name;
    }
}

} // namespace
} // namespace brx::source_health_line_test

// The freshness lines and the problem summary of the connected sources.

#include "model/SourceFreshness.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/OwnedModel.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/PeopleBook.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace brx::source_freshness_test {
namespace {

// Runs a table of source conditions through the freshness lines and the problem summary, then
// checks the wording, the titles and the action on their own. A World fixes zone, locale and clock
// at Friday 10:00 in New York and turns demo mode off; a row's setUp changes that one model, and
// the shared check reads lines, summary, action and leading source from it. The expected texts are
// wall-clock times, so they hold only under that zone and locale.
const QDate kThursday(2024, 6, 13);
const QDate kFriday(2024, 6, 14);

Timestamp at(int h, int mi) { return test::local(kFriday, h, mi); }

// The zone and locale stand first so that they are in force before the model is built and are put
// back only after it is gone, as members are destroyed in reverse order.
struct World {
    test::ScopedTimeZone zone{"America/New_York"};
    test::ScopedLocale english;
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;

    World() {
        test::setNow(model, at(10, 0));
        coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    }
    void accounts(std::initializer_list<const char*> emails) {
        std::vector<GoogleAccount> list;
        for (const char* email : emails)
            list.push_back(test::googleAccount(QString::fromLatin1(email)));
        sourcesState(model).setGoogleAccounts(list);
    }
    void secrets(std::initializer_list<QLatin1StringView> names) {
        TextMap<QString> stored;
        for (QLatin1StringView name : names)
            stored[QString(name)] = QStringLiteral("token");
        sourcesState(model).setSecrets(stored);
    }
    // `source` failing since `since` for `reason`.
    void fail(const ErrorSource& source, Timestamp since, const QString& reason = QStringLiteral("Boom")) {
        const Timestamp now = coreState(model).exactNow;
        // The failure takes its start from the model's clock, so the clock moves to `since` for
        // this one call. It has to be put back, or staleness would no longer be measured from
        // 10:00.
        coreState(model).exactNow = since;
        recordFailure(model, source, reason);
        coreState(model).exactNow = now;
    }
};

const ErrorSource kSlack{ErrorSource::Kind::slack, {}};
const ErrorSource kLinear{ErrorSource::Kind::linear, {}};
const ErrorSource kPhone{ErrorSource::Kind::cloudSync, {}};

// Repeats the reason inside the label, so the expected action shows which failure's reason was
// handed over: "Fix Linear trouble" can come only from Linear.
std::optional<QString> labelFor(const QString& reason) { return QStringLiteral("Fix ") + reason; }

struct Row {
    const char* name;
    std::function<void(World&)> setUp;
    TextList lines;
    QString summary; // empty: no summary
    std::optional<QString> action = std::nullopt;
};

// A narrow no-break space stands before AM, not a plain one. The escape takes exactly four hex
// digits, so the A after it is not swallowed. This must stay above kRows, which copies it during
// initialisation in the order written.
const QString kTime = QStringLiteral("8:45\u202FAM");

const Row kRows[] = {
    {"GmailReadExactlyTwentyMinutesAgoIsFresh",
     [](World& w) {
         w.accounts({"a@x.com"});
         sourcesState(w.model).setGoogleSyncedAt(at(10, 0) - 1200);
     },
     {},
     {}},
    {"GmailReadASecondLongerAgoIsStale",
     [](World& w) {
         w.accounts({"a@x.com"});
         // 1201 seconds are past the limit by one, yet the text rounds down to 20 whole minutes.
         // The summary stays empty because a late read alone is not a failure.
         sourcesState(w.model).setGoogleSyncedAt(at(10, 0) - 1201);
     },
     {QStringLiteral("Gmail last read 20 minutes ago")},
     {}},
    {"StalenessCountsInTheLargestWholeUnitNeverYesterday",
     [](World& w) {
         w.accounts({"a@x.com"});
         // 26 hours back is 8:00 on Thursday: 93600 / 86400 gives 1 whole day, and the 2 hours
         // left over are dropped.
         sourcesState(w.model).setGoogleSyncedAt(at(10, 0) - 86400 - 7200);
     },
     {QStringLiteral("Gmail last read 1 day ago")},
     {}},
    {"NoStalenessWhileTheFirstInboxIsReadButTheFailureShows",
     [](World& w) {
         w.accounts({"a@x.com"});
         sourcesState(w.model).setGoogleSyncedAt(at(8, 0));
         // The last read is two hours old, so without this flag the stale line would take the
         // place of the failure line, as it does in StaleAndFailingGmailShowsOnlyTheStaleLine.
         sourcesState(w.model).setReadingFirstInbox(true);
         w.fail(ErrorSource::google(QStringLiteral("a@x.com")), at(8, 45));
     },
     {QStringLiteral("Gmail not reading since ") + kTime},
     QStringLiteral("Gmail not reading since ") + kTime,
     QStringLiteral("Fix Boom")},
    {"NoGmailLineWithoutAnAccount",
     [](World& w) { sourcesState(w.model).setGoogleSyncedAt(at(8, 0)); },
     {},
     {}},
    {"StaleAndFailingGmailShowsOnlyTheStaleLine",
     [](World& w) {
         w.accounts({"a@x.com"});
         sourcesState(w.model).setGoogleSyncedAt(at(9, 0));
         w.fail(ErrorSource::google(QStringLiteral("a@x.com")), at(8, 45));
     },
     {QStringLiteral("Gmail last read 1 hour ago")},
     QStringLiteral("Gmail not reading since ") + kTime,
     QStringLiteral("Fix Boom")},
    {"ReconnectingSlackShowsOneSlackLine",
     [](World& w) {
         w.secrets({Keychain::slackUserToken});
         // This status replaces Slack's failure line, so the lines do not name Slack twice; the
         // summary still words the recorded failure.
         sourcesState(w.model).setSlackStatus(QStringLiteral("Reconnecting (2)"));
         w.fail(kSlack, at(8, 45));
     },
     {QStringLiteral("Slack isn't connected")},
     QStringLiteral("Slack not reading since ") + kTime,
     QStringLiteral("Fix Boom")},
    {"TwoAccountsOneFailingChecksTheOther",
     [](World& w) {
         std::vector<GoogleAccount> accounts{test::googleAccount(QStringLiteral("a@x")),
                                             test::googleAccount(QStringLiteral("b@y"))};
         // Only a@x has a read time of its own, which gives the summary its opening "Checked a@x
         // 9:00".
         accounts[0].syncedAt = at(9, 0);
         sourcesState(w.model).setGoogleAccounts(accounts);
         w.fail(ErrorSource::google(QStringLiteral("b@y")), at(8, 45));
     },
     {QStringLiteral("b@y not reading since ") + kTime},
     QStringLiteral("Checked a@x 9:00\u202FAM · b@y not reading since ") + kTime,
     QStringLiteral("Fix Boom")},
    {"PhoneSyncReadsItsOwnWordsAndRetries",
     [](World& w) {
         // The sync problem and the failure are both set. The action is "Retry" although the
         // reason is "Boom", so the label function's answer is passed over for this source.
         syncState(w.model).setSyncProblem(SyncProblem{at(8, 45), QStringLiteral("502")});
         w.fail(kPhone, at(8, 45));
     },
     {QStringLiteral("Not syncing with your iPhone since ") + kTime},
     QStringLiteral("Not syncing with your iPhone since ") + kTime,
     QStringLiteral("Retry")},
    {"TheFailureThatBeganFirstLeads",
     [](World& w) {
         w.secrets({Keychain::slackUserToken, Keychain::linearApiKey});
         // Slack is recorded first but began 45 minutes later, so the order of the lines comes
         // from the start times and not from the order of recording.
         w.fail(kSlack, at(9, 30), QStringLiteral("Slack trouble"));
         w.fail(kLinear, at(8, 45), QStringLiteral("Linear trouble"));
     },
     {QStringLiteral("Linear not reading since ") + kTime,
      QStringLiteral("Slack not reading since 9:30\u202FAM")},
     QStringLiteral("Linear not reading since ") + kTime +
         QStringLiteral(" · Slack not reading since 9:30\u202FAM"),
     QStringLiteral("Fix Linear trouble")},
    {"AFailureOfAnEarlierDayNamesItsWeekday",
     [](World& w) {
         w.secrets({Keychain::githubToken});
         w.fail({ErrorSource::Kind::github, {}}, test::local(kThursday, 8, 45));
     },
     {QStringLiteral("GitHub not reading since Thu ") + kTime},
     QStringLiteral("GitHub not reading since Thu ") + kTime,
     QStringLiteral("Fix Boom")},
    {"UnwatchedSourcesAndRemovedTokensSayNothing",
     [](World& w) {
         // No account, token or sync problem is set, so the Slack, Linear, GitHub and phone
         // failures yield nothing although they are recorded.
         for (const ErrorSource::Kind kind :
              {ErrorSource::Kind::ai, ErrorSource::Kind::sending, ErrorSource::Kind::app,
               ErrorSource::Kind::googleSignIn, ErrorSource::Kind::slack, ErrorSource::Kind::linear,
               ErrorSource::Kind::github, ErrorSource::Kind::cloudSync})
             w.fail({kind, {}}, at(8, 45));
         w.fail(ErrorSource::connector(QStringLiteral("notion")), at(8, 45));
     },
     {},
     {}},
    {"DemoModeSaysNothing",
     [](World& w) {
         w.secrets({Keychain::slackUserToken});
         sourcesState(w.model).setSlackStatus(QStringLiteral("Couldn't connect"));
         w.fail(kSlack, at(8, 45));
         coreState(w.model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
     },
     {},
     {}},
};

class SourceFreshness : public ::testing::TestWithParam<Row> {};

TEST_P(SourceFreshness, LinesAndSummary) {
    World w;
    GetParam().setUp(w);
    EXPECT_EQ(sourceFreshnessLines(w.model), GetParam().lines);
    const auto summary = sourceProblemSummary(w.model, labelFor);
    // An empty expected summary also demands an empty failure list, which holds for rows that show
    // just a stale line. The streamed text is evaluated only when the check fails, so it never
    // reads an absent summary.
    if (GetParam().summary.isEmpty()) {
        EXPECT_FALSE(summary) << summary->text.toStdString();
        EXPECT_TRUE(sourceFailures(w.model).empty());
        return;
    }
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->text, GetParam().summary);
    EXPECT_EQ(summary->action, GetParam().action);
    EXPECT_EQ(summary->source, sourceFailures(w.model).front().first);
}

// Row names become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Table, SourceFreshness, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SourceFreshnessSummary, AFirstFailureWithoutAReasonHasNoAction) {
    World w;
    w.secrets({Keychain::linearApiKey});
    w.fail(kLinear, at(8, 45));
    const auto summary = sourceProblemSummary(w.model, [](const QString&) { return std::nullopt; });
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->action, std::nullopt);
}

// The words of a failure's start are kept between calls; each of these
// changes must word it afresh.
TEST(SourceFreshnessWords, FollowTheDayTheZoneTheLocaleAndANewStart) {
    World w;
    w.secrets({Keychain::linearApiKey});
    w.fail(kLinear, at(8, 45));
    const auto line = [&] { return sourceFreshnessLines(w.model).at(0); };
    EXPECT_EQ(line(), QStringLiteral("Linear not reading since ") + kTime);
    EXPECT_EQ(line(), QStringLiteral("Linear not reading since ") + kTime);
    {
        const test::ScopedLocale british(QLocale(QLocale::English, QLocale::UnitedKingdom));
        EXPECT_EQ(line(), QStringLiteral("Linear not reading since 08:45"));
    }
    {
        // 8:45 in New York is 5:45 in Los Angeles, and the present, 7:00 there, is still Friday,
        // so no weekday is added.
        const test::ScopedTimeZone pacific("America/Los_Angeles");
        EXPECT_EQ(line(), QStringLiteral("Linear not reading since 5:45\u202FAM"));
    }
    test::setNow(w.model, test::local(kFriday.addDays(1), 9, 0));
    EXPECT_EQ(line(), QStringLiteral("Linear not reading since Fri ") + kTime);
    test::setNow(w.model, at(10, 0));
    // Health is noted between the two failures so that the second begins a new spell: the line
    // must move from 8:45 to 9:30.
    recordHealth(w.model, kLinear, Timestamp{1e12});
    w.fail(kLinear, at(9, 30));
    EXPECT_EQ(line(), QStringLiteral("Linear not reading since 9:30\u202FAM"));
}

TEST(SourceFreshnessTitles, ConnectorsAndSeveralAccounts) {
    World w;
    w.accounts({"a@x"});
    EXPECT_EQ(sourceTitle(w.model, ErrorSource::google(QStringLiteral("a@x"))), u"Gmail");
    w.accounts({"a@x", "b@y"});
    EXPECT_EQ(sourceTitle(w.model, ErrorSource::google(QStringLiteral("a@x"))), u"a@x");
    // Just the first letter is raised, so the capitals of "AI" survive; an empty name stays empty.
    EXPECT_EQ(sourceTitle(w.model, ErrorSource::connector(QStringLiteral("notion AI"))), u"Notion AI");
    EXPECT_EQ(sourceTitle(w.model, ErrorSource::connector({})), u"");
}

} // namespace
} // namespace brx::source_freshness_test

// Connection trouble: which problems ask to reconnect, which failing sources
// the trouble line names, and where it shows.

#include "day/ConnectionTrouble.h"
#include "day/DaySummary.h"
#include "day/DayTexts.h"
#include "model/OwnedModel.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/Problems.h"
#include "model/records/PeopleBook.h"

#include "tests/support/ModelEnv.h"

#include <functional>
#include <map>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace brx {
namespace {

// These three sentences all ask for a new connection, as a reason must before the trouble line
// will name it. The tests below compare the line with them word for word.
const QString kSlackLost = QStringLiteral("Lost connection to Slack. Connect it again in Settings → Accounts → Slack.");
const QString kGoogleRenew = QStringLiteral("Google sign-in needs renewing. Reconnect in Settings → Accounts.");
const QString kLinearRefused =
    QStringLiteral("Linear didn't accept Brenvix's key. Connect it again in Settings → Accounts → Linear.");

// The second row holds the word "Reconnect" and still expects false: a sentence that promises to
// try again shortly asks nothing of the user, whatever else it says. The row about the connection
// shows that advice to check it is no request to reconnect either.
TEST(ConnectionTrouble, WhichProblemsAskToReconnect) {
    struct Row {
        const char* text;
        bool reconnect;
    } const rows[] = {
        {"Slack asked Brenvix to slow down. It will try again shortly.", false},
        {"Lost connection to Slack. Reconnect, then try again shortly.", false},
        {"Google sign-in needs renewing. Reconnect in Settings → Accounts.", true},
        {"Linear didn't accept Brenvix's key. Connect it again in Settings → Accounts → Linear.", true},
        {"Check the token in Settings → Accounts → GitHub.", true},
        {"Calendar wasn't ticked when you connected Google.", true},
        {"The Gmail API is turned off in your Google Cloud project.", true},
        {"Todoist needs renewing.", true},
        {"Granola didn't accept the sign-in.", true},
        {"Reconnect Todoist to read it.", true},
        {"reconnect todoist", false}, // the tests are case-sensitive
        {"Couldn't reach Slack. Check your connection.", false},
        {"", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(day::problemNeedsReconnect(QString::fromUtf8(row.text)), row.reconnect) << row.text;
}

// A model with demo mode off and a fixed clock. Demo mode silences the trouble line, so leaving it
// on would empty every row that expects a sentence.
struct TroubleWorld {
    TroubleWorld() {
        model = makeModel(test::modelEnv());
        coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        // Pinning the clock makes the ages exact, which the rows at 1,799 and 1,800 seconds depend
        // on.
        coreState(*model).exactNow = kNow;
    }
    // A failure of `source` with `text`, reported `ago` seconds before now.
    void fail(const ErrorSource& source, const QString& text, double ago, bool failing = true) {
        // The failure starts a minute before its report: with an age of 10, it has been failing
        // since 70 seconds ago and was reported 10 seconds ago. The two times differ so that a
        // test can tell which one was used.
        SourceHealth h;
        // Left unset, the entry still has a reason and a report time but does not count as a
        // failure.
        if (failing)
            h.failingSince = kNow - ago - 60;
        h.reason = text;
        h.reportedAt = kNow - ago;
        // Overwrites the source's earlier entry, so a second call for the same source changes the
        // age of its report instead of adding another.
        listState(*model).mutateHealth([&](auto& all) { all[source] = h; });
    }
    static constexpr Timestamp kNow{800000000};
    ModelHolder model;
};

TEST(ConnectionTrouble, TheTroubleLine) {
    const ErrorSource slack{ErrorSource::Kind::slack, {}};
    const ErrorSource linear{ErrorSource::Kind::linear, {}};
    const ErrorSource github{ErrorSource::Kind::github, {}};
    // Two accounts count as two sources, which lets the same sentence be reported twice.
    const ErrorSource work = ErrorSource::google(QStringLiteral("a@x.com"));
    const ErrorSource home = ErrorSource::google(QStringLiteral("b@x.com"));
    struct Row {
        const char* what;
        std::function<void(TroubleWorld&)> given;
        std::optional<QString> line;
    } const rows[] = {
        {"reported 1,799 s ago", [&](TroubleWorld& w) { w.fail(slack, kSlackLost, 1799); }, kSlackLost},
        {"reported 1,800 s ago", [&](TroubleWorld& w) { w.fail(slack, kSlackLost, 1800); }, std::nullopt},
        {"oldest report first, a repeated sentence once at the older place",
         [&](TroubleWorld& w) {
             // Reported out of order on purpose. By age the order is 300, 200, 100 and 50 seconds,
             // so the Google sentence leads, then Slack, then Linear. The second account's copy,
             // at 50 seconds, is dropped because the sentence already stands at the older place.
             w.fail(linear, kLinearRefused, 100);
             w.fail(work, kGoogleRenew, 300);
             w.fail(home, kGoogleRenew, 50);
             w.fail(slack, kSlackLost, 200);
         },
         kGoogleRenew + u' ' + kSlackLost + u' ' + kLinearRefused},
        {"sources that never name trouble",
         [&](TroubleWorld& w) {
             // The sentence asks to reconnect and is only 10 seconds old, so nothing but the kind
             // of source can keep it out of the line.
             for (const ErrorSource::Kind kind : {ErrorSource::Kind::googleSignIn, ErrorSource::Kind::sending,
                                                  ErrorSource::Kind::app, ErrorSource::Kind::cloudSync})
                 w.fail(ErrorSource{kind, {}}, kGoogleRenew, 10);
         },
         std::nullopt},
        {"a problem that asks no reconnection",
         [&](TroubleWorld& w) { w.fail(github, QStringLiteral("GitHub is down. Brenvix will try again shortly."), 10); },
         std::nullopt},
        {"a reason without a failure start is no failure",
         [&](TroubleWorld& w) { w.fail(github, QStringLiteral("GitHub didn't accept the token."), 10, false); },
         std::nullopt},
        {"demo mode",
         [&](TroubleWorld& w) {
             // This failure would be named outside demo mode, so the empty result comes from the
             // switch that follows.
             w.fail(slack, kSlackLost, 10);
             coreState(*w.model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
         },
         std::nullopt},
    };
    for (const Row& row : rows) {
        // Each row gets a fresh model; otherwise failures from earlier rows would show up in later
        // ones.
        TroubleWorld w;
        row.given(w);
        EXPECT_EQ(day::connectionTroubleLine(*w.model), row.line) << row.what;
    }
}

TEST(ConnectionTrouble, TheStatusLineAndTheSheetsShowIt) {
    TroubleWorld w;
    // Taken before the failure, so the test depends only on what trouble adds and not on the rest
    // of the status line.
    const QString before = day::statusLine(*w.model);
    const ErrorSource slack{ErrorSource::Kind::slack, {}};
    w.fail(slack, kSlackLost, 10);
    EXPECT_EQ(day::statusLine(*w.model), before + u' ' + kSlackLost);

    // The failing sources hold its problem while it fails, old or not.
    w.fail(slack, kSlackLost, 5000);
    // At 5,000 seconds the report is past the 1,800 second limit of the trouble line, yet the
    // source is still listed as failing.
    const std::map<ErrorSource, Problem> failing = day::failingSources(*w.model);
    ASSERT_EQ(failing.size(), 1u);
    ASSERT_TRUE(failing.contains(slack));
    EXPECT_EQ(failing.at(slack).text, kSlackLost);
    // The problem carries the time of the report, not the start of the failure 60 seconds earlier.
    EXPECT_EQ(failing.at(slack).at, TroubleWorld::kNow - 5000);
    // The status line is back to its first wording, since the old report no longer adds a
    // sentence.
    EXPECT_EQ(day::statusLine(*w.model), before);
}

} // namespace
} // namespace brx

// The empty item pane's beach: its state from the connections, what the
// scene is given (shells only when all clear, the closed count always, the
// time to the minute, the season) and what stands above the beach.
#include "windows/AllClear.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "state/Preferences.h"
#include "tests/support/ActingModel.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <vector>

namespace brx::all_clear_test {
using namespace brx::windows;
namespace {

using test::q;

TEST(AllClear, TheStateAndTheSceneFollowTheConnectionsAndTheList) {
    test::ScopedTimeZone zone("UTC");
    test::ActingModel acting(test::inZone(QTimeZone::utc(), 2026, 10, 31, 14, 7, 42));
    AppModel& model = *acting.model;
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    sourcesState(model).setGoogleAccounts({});
    coreState(model).setLoops({});
    EXPECT_EQ(allClearState(model), AllClearState::nothingConnected);

    GoogleAccount account;
    account.email = q("sam@acme.com");
    sourcesState(model).setGoogleAccounts({account});
    sourcesState(model).setReadingFirstInbox(true);
    EXPECT_EQ(allClearState(model), AllClearState::reading);
    sourcesState(model).setReadingFirstInbox(false);
    EXPECT_EQ(allClearState(model), AllClearState::clear);

    // Two items closed today: shells only when all clear, the count always.
    std::vector<Loop> closed;
    for (const char* id : {"x", "y"}) {
        Loop l = test::gmailReply(q(id));
        l.status = Loop::Status::done;
        l.closedAt = coreState(model).exactNow - 60;
        l.resolution = q("Marked done");
        closed.push_back(l);
    }
    coreState(model).setLoops(closed);
    const AllClearScene clear = allClearScene(model, AllClearState::clear);
    const AllClearScene reading = allClearScene(model, AllClearState::reading);
    EXPECT_EQ(clear.closedToday, 2);
    EXPECT_EQ(reading.closedToday, 2);
    EXPECT_FALSE(clear.shells.empty());
    EXPECT_TRUE(reading.shells.empty());
    EXPECT_TRUE(allClearScene(model, AllClearState::nothingConnected).shells.empty());
    EXPECT_EQ(clear.now, test::inZone(QTimeZone::utc(), 2026, 10, 31, 14, 7));
    EXPECT_EQ(clear.season, Season::halloween);

    // The connect button runs the pane's action once.
    int asked = 0;
    AllClearModel pane(model, [&] { ++asked; });
    pane.connectAccount();
    EXPECT_EQ(asked, 1);

    // The pane follows a connection as it is made, whichever source it is.
    sourcesState(model).setGoogleAccounts({});
    EXPECT_EQ(pane.state(), QStringLiteral("nothingConnected"));
    sourcesState(model).setSecrets({{q("slack_user_token"), q("xoxp-1")}, {q("slack_app_token"), q("xapp-1")}});
    EXPECT_EQ(pane.state(), QStringLiteral("clear"));
}

TEST(AllClear, WhatStandsAboveTheBeach) {
    test::ScopedTimeZone zone("UTC");
    test::ActingModel acting(test::inZone(QTimeZone::utc(), 2026, 12, 3, 9, 0));
    AppModel& model = *acting.model;
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    coreState(model).setLoops({});
    const AllClearScene empty = allClearScene(model, AllClearState::clear);
    EXPECT_EQ(empty.season, Season::winter);
    EXPECT_EQ(empty.above, SandpiperBeach::Above::sea);

    Loop done = test::gmailReply(q("x"));
    done.status = Loop::Status::done;
    done.closedAt = coreState(model).exactNow - 60;
    done.resolution = q("Marked done");
    coreState(model).setLoops({done});
    EXPECT_EQ(allClearScene(model, AllClearState::clear).above, SandpiperBeach::Above::sand);

    coreState(model).setLoops({done, test::gmailReply(q("open"))});
    EXPECT_EQ(allClearScene(model, AllClearState::clear).above, SandpiperBeach::Above::sky);
}

} // namespace
} // namespace brx::all_clear_test

// The simple window's notice strip: one row for the most pressing notice,
// its words and buttons per kind, and each button putting its notice away
// so that the next one shows; drawn, a row comes in from the bottom edge and
// leaves to it by its whole height, as the strip opens, changes and closes.
#include "windows/NoticeStrip.h"

#include "foundation/APIError.h"
#include "foundation/OfflineText.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/records/DataAccess.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelRuns.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SourcesTypes.h"
#include "model/records/HeldTime.h"
#include "model/records/MovedHold.h"
#include "state/Preferences.h"
#include "tests/support/ActingModel.h"
#include "tests/support/EdgeTravel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/Text.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QWindow>
#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {
namespace {

using list::ListNotice;
using test::q;
using test::str;
using Kind = ListNotice::Kind;

struct StripWorld {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    std::optional<QString> ready;
    int settingsOpened = 0;
    windows::NoticeStripModel strip{model};

    StripWorld() {
        strip.readyVersion = [this] { return ready; };
        strip.openSettings = [this] { ++settingsOpened; };
    }
    void fail(const QString& text) {
        recordProblem(model, text, ErrorSource{ErrorSource::Kind::google, q("me@acme.com")});
    }
    void clashingHold() {
        dayState(model).setHeldTimes(
            {HeldTime{q("ev1"), q("Focus <b>time</b>"), Timestamp{0}, Timestamp{3600}, q("c1"), false}});
        dayState(model).setHoldClash(MovedHold{q("ev1"), q("me@acme.com"), {}, {}});
    }
};

TEST(NoticeStrip, EachNoticeHasItsRowAndAFailureAndItsPassingFormShareOneIdentity) {
    StripWorld w;
    const QString text = q("Google sign-in needs renewing. Reconnect in Settings \u2192 Accounts.");
    EXPECT_EQ(windows::noticeID(ListNotice::problem(text)), windows::noticeID(ListNotice::passing(text)));
    EXPECT_EQ(str(windows::noticeID(ListNotice::update(q("2.1")))), "update:2.1");

    const std::optional<windows::NoticeRow> update = windows::noticeRow(w.model, ListNotice::update(q("2.1")));
    ASSERT_TRUE(update);
    EXPECT_EQ(str(update->line), "Brenvix 2.1 is ready");
    EXPECT_EQ(str(update->action), "Update");
    EXPECT_FALSE(update->failure);

    const std::optional<windows::NoticeRow> problem = windows::noticeRow(w.model, ListNotice::problem(text));
    ASSERT_TRUE(problem);
    EXPECT_EQ(str(problem->symbol), "exclamationmark.circle.fill");
    EXPECT_EQ(problem->help, text);
    EXPECT_EQ(str(problem->action), "Reconnect");
    EXPECT_EQ(str(problem->closeHelp), "Dismiss");
    EXPECT_TRUE(problem->failure);

    const std::optional<windows::NoticeRow> passing = windows::noticeRow(w.model, ListNotice::passing(connectionLostSentence()));
    ASSERT_TRUE(passing);
    EXPECT_EQ(str(passing->symbol), "wifi.slash");
    EXPECT_TRUE(passing->action.isEmpty());
    EXPECT_EQ(str(windows::noticeRow(w.model, ListNotice::passing(q("Slack is slow. Try again shortly.")))->symbol),
              "exclamationmark.circle");

    // A hold clash whose hold is gone has no row; with its hold, the hold's
    // title stands in the line as it is.
    EXPECT_FALSE(windows::noticeRow(w.model, ListNotice::of(Kind::holdClash)));
    w.clashingHold();
    const std::optional<windows::NoticeRow> hold = windows::noticeRow(w.model, ListNotice::of(Kind::holdClash));
    ASSERT_TRUE(hold);
    EXPECT_TRUE(hold->line.startsWith(q("A meeting landed on \u201CFocus <b>time</b>\u201D. Move it to "))) << str(hold->line);
    EXPECT_EQ(str(hold->action), "Move it");
}

TEST(NoticeStrip, TheStripShowsTheFirstNoticeAndEachButtonPutsItAway) {
    StripWorld w;
    w.fail(q("Google sign-in needs renewing. Reconnect in Settings \u2192 Accounts."));
    w.clashingHold();
    w.ready = q("2.1");
    // Nothing is saved while the keyring gives no key: that comes first, and
    // its close hides it for the run.
    coreState(w.model).setDataAccess(DataAccess::unsaved);
    w.strip.refresh();
    ASSERT_TRUE(w.strip.shown());
    EXPECT_EQ(str(w.strip.noticeId()), "keyring");
    EXPECT_EQ(str(w.strip.action()), "Try again");
    EXPECT_TRUE(w.strip.failure());
    w.strip.close();
    EXPECT_TRUE(listState(w.model).keyringNoticeHidden());
    EXPECT_TRUE(w.strip.failure());

    w.strip.close();
    EXPECT_EQ(str(w.strip.noticeId()), "hold");
    w.strip.act();
    EXPECT_FALSE(dayState(w.model).holdClash());
    EXPECT_EQ(str(w.strip.noticeId()), "update:2.1");

    // Closing the update hides that version only.
    w.strip.close();
    EXPECT_FALSE(w.strip.shown());
    w.ready = q("2.2");
    w.strip.refresh();
    EXPECT_EQ(str(w.strip.noticeId()), "update:2.2");

    // Nothing left: the strip takes no row.
    w.ready.reset();
    w.strip.refresh();
    EXPECT_FALSE(w.strip.shown());
    EXPECT_TRUE(w.strip.line().isEmpty());
}

TEST(NoticeStrip, ARowComesFromTheBottomEdgeAndGoesBackToItByItsHeight) {
    StripWorld w;
    w.clashingHold();
    w.ready = q("2.1");
    test::QmlWindow window(R"(import QtQuick
import Brenvix
Window {
    id: win
    required property NoticeStripModel strip
    width: 520; height: 200; visible: true
    NoticeStrip { y: 60; width: 480; strip: win.strip }
})",
                           {{q("strip"), QVariant::fromValue(&w.strip)}});
    ASSERT_TRUE(window.window) << window.error;
    // The hold clash and the update stand from the start.
    QQuickItem* row = window.named("noticeRow");
    QQuickItem* leaving = window.named("noticeRowLeaving");
    ASSERT_TRUE(row && leaving);
    w.strip.close();
    w.strip.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !row->isVisible(); }));

    test::expectRowStepsMoveByTheirHeight(
        row, leaving,
        {
            {"a failure comes", [&] { w.fail(q("Google sign-in needs renewing. Reconnect in Settings \u2192 Accounts.")); },
             false, test::Rest::after},
            {"a hold clash takes its place: the failure's row goes",
             [&] {
                 w.clashingHold();
                 w.strip.close();
             },
             true, test::Rest::before},
            {"the update takes the clash's place and comes",
             [&] {
                 w.ready = q("2.2");
                 w.strip.act();
             },
             false, test::Rest::after},
            {"the strip closes", [&] { w.strip.close(); }, false, test::Rest::before},
        });
    EXPECT_GE(row->height(), 44);
    EXPECT_TRUE(window.warnings.isEmpty()) << window.warnings.join(u'\n').toStdString();
}

// The strip follows the model's clock: a failure leaves it a quarter of an
// hour after it was last reported, with no other change.
TEST(NoticeStrip, AFailureLeavesTheStripByTheClock) {
    StripWorld w;
    const Timestamp reported = coreState(w.model).exactNow;
    w.fail(q("Google sign-in needs renewing. Reconnect in Settings \u2192 Accounts."));
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.strip.shown());
    test::setNow(w.model, reported + 899);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.strip.shown());
    test::setNow(w.model, reported + 900);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.strip.shown());
}

TEST(NoticeStrip, ThePolicyNoticeOpensTheSharingSheetOrWaitsAWeek) {
    StripWorld w;
    coreState(w.model).mutatePrefs([](Preferences& p) {
        p.demoMode = false;
        p.dataSharingAgreedAt = Timestamp{1};
        p.dataSharingVersion = 8;
    });
    w.strip.refresh();
    ASSERT_EQ(str(w.strip.noticeId()), "policy");
    // Computed, or drawn where no one sees it, it has not been on screen:
    // the earlier agreement does not turn search and chat on.
    QWindow hidden;
    for (QWindow* window : {static_cast<QWindow*>(nullptr), &hidden})
        w.strip.markShownOnScreen(window);
    EXPECT_FALSE(coreState(w.model).prefs().contextNoticeShownAt);
    w.strip.act();
    EXPECT_EQ(w.settingsOpened, 1);
    EXPECT_EQ(str(listState(w.model).settingsTab()), "accounts");
    EXPECT_EQ(listState(w.model).pendingSetup(), SetupSheet::sharing);
    w.strip.close();
    EXPECT_FALSE(w.strip.shown());
    ASSERT_TRUE(coreState(w.model).prefs().policyNoticeHiddenUntil);
    EXPECT_EQ(*coreState(w.model).prefs().policyNoticeHiddenUntil, coreState(w.model).exactNow + 604800);
}

} // namespace
} // namespace brx

#include "google/SourceProblemFix.h"
#include "list/ListNotices.h"
#include "service/GoogleAuth.h"
#include "tests/support/Async.h"
#include "tests/support/Gate.h"
#include "tests/support/ServedModel.h"

namespace brx {
namespace {

// The Google fix signs in once however often it is pressed: its button
// waits, saying why, until that sign-in has ended, then starts a new one.
TEST(NoticeStrip, TheGoogleFixStartsOneSignInAtATime) {
    test::ServedModelWithSecrets w;
    AppModel& model = *w.model;
    coreState(model).mutatePrefs([](Preferences& p) {
        p.demoMode = false;
        p.dataSharingAgreedAt = Timestamp{1};
        p.dataSharingVersion = 99;
    });
    sourcesState(model).brenvixClient = GoogleOAuthClient{q("service.apps"), q("s")};
    int signIns = 0;
    test::Gate browser;
    const QString google = q("Google");
    googleBrowserSignInForTesting(model) =
        [&](GoogleAuth&, std::optional<QString>) -> QCoro::Task<GoogleAuth::SignInResult> {
        ++signIns;
        test::GateWait wait{&browser};
        co_await wait;
        co_return GoogleAuth::SignInResult(std::unexpected(APIError::of(APIError::Kind::signInDeclined, google)));
    };
    const QString renew = q("Google sign-in needs renewing. Reconnect in Settings \u2192 Accounts.");
    recordProblem(model, renew, ErrorSource::google(q("me@acme.com")));
    windows::NoticeStripModel strip{model};
    ASSERT_EQ(str(strip.action()), "Reconnect");
    ASSERT_TRUE(strip.actionEnabled());

    strip.act();
    strip.act();
    EXPECT_EQ(signIns, 1);
    EXPECT_FALSE(strip.actionEnabled());
    EXPECT_EQ(str(strip.actionHelp()), "Signing in to Google: finish in your browser");
    list::fixProblem(model, renew, {});
    EXPECT_EQ(signIns, 1) << "the list's own fix waits for it too";

    browser.release();
    ASSERT_TRUE(test::spinUntil([&] { return !ui::signingInAgain(model, q("me@acme.com")); }));
    recordProblem(model, renew, ErrorSource::google(q("me@acme.com")));
    strip.refresh();
    EXPECT_TRUE(strip.actionEnabled());
    browser = test::Gate{};
    browser.open = true;
    strip.act();
    EXPECT_EQ(signIns, 2) << "a press after the sign-in ended starts a new one";
}

} // namespace
} // namespace brx

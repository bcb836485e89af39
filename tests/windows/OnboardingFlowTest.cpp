// The first run's flow without a window: which pages a run shows, where a
// run resumes, what moving on does and reports, and the finish.
#include "windows/OnboardingFlow.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/LoginItem.h"
#include "model/AppModel.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/Problems.h"
#include "model/records/TrackedUsage.h"
#include "platform/AccountName.h"
#include "platform/UserDefaults.h"
#include "state/Preferences.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/TempHome.h"
#include "ui/GlobalHotKey.h"
#include "windows/OnboardingChrome.h"
#include "windows/OnboardingPage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx::windows {
namespace {

using P = OnboardingPage;

// Turns pages into names, so that a failed comparison prints readable text.
QStringList names(const std::vector<OnboardingPage>& pages) {
    QStringList out;
    for (OnboardingPage p : pages)
        out << pageName(p);
    return out;
}

// Each input is the picked places, the glass look, whether the service reads Gmail, and the quick
// run, in that order. Picking nothing keeps the inbox page, just as picking email does; only a
// pick without email drops it. The glass look adds midday. When the service reads Gmail, the pages
// from name to voice and the people page go, whatever was picked. The quick run overrides all the
// other inputs.
TEST(OnboardingPages, ShownPagesFollowTheLookThePlacesAndTheService) {
    const QStringList email{QStringLiteral("email")};
    const QStringList slackGithub{QStringLiteral("slack"), QStringLiteral("github")};
    const struct {
        const char* what;
        ShownPagesInputs in;
        const char* pages;
    } cases[] = {
        {"glass, email", {email, true, false, false},
         "welcome name role places inbox sample voice connect people day notes midday home ready"},
        {"plain, email", {email, false, false, false},
         "welcome name role places inbox sample voice connect people day notes home ready"},
        {"glass, no email", {slackGithub, true, false, false},
         "welcome name role places sample voice connect people day notes midday home ready"},
        {"glass, nothing picked", {{}, true, false, false},
         "welcome name role places inbox sample voice connect people day notes midday home ready"},
        {"glass, the service reads Gmail", {email, true, true, false}, "welcome connect day notes midday home ready"},
        {"plain, the service reads Gmail", {slackGithub, false, true, false}, "welcome connect day notes home ready"},
        {"quick", {slackGithub, false, false, true}, "connect people firstCard day"},
        {"quick tests nothing else", {email, true, true, true}, "connect people firstCard day"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names(shownPages(c.in)).join(u' '), QLatin1String(c.pages)) << c.what;
    EXPECT_EQ(shownPages({email, true, false, false}).size(), 14u);
    EXPECT_EQ(shownPages({email, false, false, false}).size(), 13u);
}

// A shown page is its own answer. Otherwise the closest shown page before it is taken: people is
// missing from the server run, so it gives connect. With nothing shown before it, the first shown
// page is the answer, and an empty list still gives welcome, so a caller always gets a page.
TEST(OnboardingPages, NearestShownPage) {
    const auto server = shownPages({{}, true, true, false});
    const auto quick = shownPages({{}, true, false, true});
    const auto noInbox = shownPages({{QStringLiteral("slack")}, true, false, false});
    const struct {
        P page;
        std::vector<P> shown;
        P expected;
    } cases[] = {
        {P::role, server, P::welcome},  // the service starts reading on the role page
        {P::voice, server, P::welcome},
        {P::people, server, P::connect},
        {P::notes, server, P::notes},
        {P::inbox, noInbox, P::places},
        {P::welcome, quick, P::connect}, // nothing before welcome: the first shown page
        {P::firstCard, quick, P::firstCard},
        {P::ready, quick, P::day},
        {P::voice, {}, P::welcome},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nearestShownPage(c.page, c.shown), c.expected) << pageName(c.page).toStdString();
}

// A run over a model with its own user defaults, in a home of its own (the
// finish writes the autostart entry).
class Flow : public test::TempHome {
  protected:
    // The home has to exist first, since the defaults file lives in it. The defaults are made
    // before the model because the environment carries a pointer to them. Demo mode starts off so
    // that a test can see a run turn it on.
    void SetUp() override {
        TempHome::SetUp();
        defaults.emplace(home() + QStringLiteral("/defaults.json"));
        AppModelEnv env = world.env();
        env.defaults = &*defaults;
        model.emplace(env);
        modelHotKeys(*model) = &keys;
        coreState(*model).mutatePrefs([](Preferences& p) {
            p.firstName = QStringLiteral("Dana");
            p.demoMode = false;
        });
    }
    // The flow refers to the model, so it goes first, and the home goes last, after everything
    // that was set up inside it.
    void TearDown() override {
        flow.reset();
        model.reset();
        TempHome::TearDown();
    }
    // The starting page is settled during construction, so preferences and defaults a test wants
    // to resume from must be set before this call. A second call destroys the earlier flow, and
    // references to it must not be used afterwards.
    OnboardingFlow& start() {
        flow = std::make_unique<OnboardingFlow>(*model);
        flow->swapWindows = [this] { ++swaps; };
        return *flow;
    }
    // Lists the tracked events in order: a step event appears as its page name, any other event
    // under its own name, so one list covers both the pages and the finish.
    QStringList steps() const {
        QStringList out;
        for (const auto& e : usageTracked(*model))
            out << (e.name == u"onboarding_step" ? std::get<QString>(e.properties.at(QStringLiteral("step")))
                                                 : e.name);
        return out;
    }
    void prefs(const std::function<void(Preferences&)>& change) { coreState(*model).mutatePrefs(change); }

    // The world, the defaults and the keys are declared before the model that uses them, and the
    // flow after it, so that destruction in reverse order leaves no user without what it refers
    // to.
    test::ModelWorld world;
    std::optional<UserDefaults> defaults;
    GlobalHotKey keys;
    std::optional<AppModel> model;
    std::unique_ptr<OnboardingFlow> flow;
    int swaps = 0;
};

// The defaults key is looked at first, then the saved number, which counts only before onboarding
// is done. A key that is present but unusable leads to welcome and does not fall through to the
// saved 6, which would give voice. A valid page that this run leaves out falls back to the nearest
// shown one, here people.
TEST_F(Flow, ResumesAtTheSavedPageUnlessTheDefaultsNameOne) {
    const struct {
        const char* what;
        std::optional<DefaultsValue> key;
        std::optional<qint64> saved;
        bool onboarded;
        P expected;
    } cases[] = {
        {"the saved page", std::nullopt, 6, false, P::voice},
        {"the key wins", qint64(3), 6, false, P::places},
        {"a key that is no page", qint64(99), 6, false, P::welcome},
        {"a negative key", qint64(-1), 6, false, P::welcome},
        {"a key of another type", QStringLiteral("3"), 6, false, P::welcome},
        {"after onboarding", std::nullopt, 6, true, P::welcome},
        {"a saved number that is no page", std::nullopt, 40, false, P::welcome},
        {"a saved page this run does not show", std::nullopt, 14, false, P::people},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the key of one case would still be set in the later cases that have none.
        defaults->clear();
        if (c.key)
            defaults->set(QStringLiteral("BrenvixWelcomeStep"), *c.key);
        prefs([&](Preferences& p) {
            p.onboardingStep = c.saved;
            p.hasOnboarded = c.onboarded;
        });
        OnboardingFlow& run = start();
        EXPECT_EQ(run.step(), c.expected);
        // The resumed page counts as already reached, so furthest does not start again at welcome.
        EXPECT_EQ(run.furthest(), c.expected);
    }
}

// The resumed page is reported by appeared(), each later move by the move itself. Advancing from
// ready, the last page, reports the finish in place of another step.
TEST_F(Flow, ReportsEachPageAndTheFinish) {
    prefs([](Preferences& p) { p.onboardingStep = qint64(P::voice); });
    OnboardingFlow& run = start();
    run.appeared();
    run.advance();
    run.goBack();
    run.go(P::ready);
    run.advance();
    EXPECT_EQ(steps(), QStringList({"voice", "connect", "voice", "ready", "onboarding_finished"}));
    // Connect was left by going back, not by advancing, so the samples were not turned on along
    // the way.
    EXPECT_EQ(usageTracked(*model).back().properties.at(QStringLiteral("samples")), UsageValue(false));
    EXPECT_TRUE(coreState(*model).prefs().hasOnboarded);
    // The finish clears the saved step along with setting hasOnboarded.
    EXPECT_FALSE(coreState(*model).prefs().onboardingStep);
    EXPECT_EQ(swaps, 1);
}

// A jump with go() counts as a move like any other: it is saved at once and sets the direction.
// Going back from voice lands on sample, yet furthest stays at voice.
TEST_F(Flow, EveryMoveIsSavedAsTheStepAndFurthestOnlyGrows) {
    OnboardingFlow& run = start();
    run.go(P::voice);
    EXPECT_EQ(coreState(*model).prefs().onboardingStep, qint64(P::voice));
    EXPECT_TRUE(run.goingForward());
    run.goBack();
    EXPECT_EQ(run.step(), P::sample);
    EXPECT_FALSE(run.goingForward());
    EXPECT_EQ(run.furthest(), P::voice);
}

TEST_F(Flow, AdvanceAndBackAlongTheShownPages) {
    OnboardingFlow& run = start();
    const std::vector<P> pages = run.shown();
    // Stops one short of the end, because advancing from the last page finishes the run. Writing i
    // + 1 < size, not i < size - 1, also avoids wrapping below zero if the list were empty.
    for (std::size_t i = 0; i + 1 < pages.size(); ++i) {
        // Sets the starting page outright, so each pair is checked from a known place.
        run.go(pages[i]);
        run.advance();
        EXPECT_EQ(run.step(), pages[i + 1]) << pageName(pages[i]).toStdString();
        run.goBack();
        EXPECT_EQ(run.step(), pages[i]) << pageName(pages[i]).toStdString();
    }
    // From a page this run does not show: on to the first page, back to it.
    run.go(P::firstCard);
    run.advance();
    EXPECT_EQ(run.step(), P::welcome);
    run.go(P::firstCard);
    run.goBack();
    EXPECT_EQ(run.step(), P::welcome);
}

TEST_F(Flow, LeavingThePlacesStoresThemInTheirOrder) {
    OnboardingFlow& run = start();
    run.go(P::places);
    // One unknown name, and two known ones in the reverse of the order expected back: advancing
    // must drop the first and put slack before agents.
    run.setPicked({QStringLiteral("agents"), QStringLiteral("bogus"), QStringLiteral("slack")});
    run.advance();
    EXPECT_EQ(coreState(*model).prefs().sources,
              TextList({QStringLiteral("slack"), QStringLiteral("agents")}));
    EXPECT_EQ(run.step(), P::sample); // no email: no inbox page
    EXPECT_TRUE(run.placesTouched());
    // Sources set elsewhere come back as the picked places.
    prefs([](Preferences& p) { p.sources = {QStringLiteral("email")}; });
    // The picked places follow the preferences even after the user has picked some in this run.
    EXPECT_EQ(run.picked(), QStringList({QStringLiteral("email")}));
}

// SetUp turned demo mode off and nothing is connected here, so the true below can only come from
// advancing past connect.
TEST_F(Flow, LeavingConnectWithNothingConnectedTurnsSamplesOn) {
    OnboardingFlow& run = start();
    run.go(P::connect);
    run.advance();
    EXPECT_TRUE(coreState(*model).prefs().demoMode);
    EXPECT_EQ(run.step(), P::people);
}

TEST_F(Flow, TheServiceStartingToReadMovesBackToAShownPage) {
    OnboardingFlow& run = start();
    run.go(P::role);
    prefs([](Preferences& p) { p.serverGmail = {QStringLiteral("dana@example.com")}; });
    // No method of the flow was called in between: the change of preferences alone takes it off
    // the role page, which this run no longer shows, to the nearest shown page before it.
    EXPECT_EQ(run.step(), P::welcome);
    // Welcome, connect, day, notes, midday, home and ready.
    EXPECT_EQ(run.pageCount(), 7);
}

// Both conditions have to hold. The cases run on one flow, so they also check that practising
// stops when the window is hidden, and that showing it again on another page does not start it.
TEST_F(Flow, TheShortcutIsPractisedOnlyOnTheHomePageInAShownWindow) {
    OnboardingFlow& run = start();
    const struct {
        P page;
        bool onScreen;
        bool practising;
    } cases[] = {{P::home, true, true}, {P::home, false, false}, {P::ready, true, false}, {P::day, true, false}};
    for (const auto& c : cases) {
        run.go(c.page);
        run.setOnScreen(c.onScreen);
        EXPECT_EQ(keys.isPractising, c.practising) << pageName(c.page).toStdString() << c.onScreen;
    }
    run.go(P::home);
    run.setOnScreen(true);
    // Stands in for the user pressing the shortcut while it is being practised.
    keys.postPractice();
    EXPECT_TRUE(run.shortcutTried());
    // Closing the window must end practising even though the run is still on the home page;
    // otherwise the keys would stay in practice mode with no page to show the result.
    run.disappeared();
    EXPECT_FALSE(keys.isPractising);
}

// Closing asks when the run has got as far as the notifications page and the user has neither
// answered nor declined. Jumping straight to home counts as having got that far.
TEST_F(Flow, ClosingTheWindowUnansweredAfterTheNotificationsPageAsksOnce) {
    int asked = 0;
    // Replaces the model's request with a counter, so the test can tell one request from none.
    askNotificationPermission(*model) = [&] { ++asked; };
    const struct {
        const char* what;
        P reached;
        bool answered;
        bool declined;
        int asks;
    } cases[] = {
        {"before the notifications page", P::day, false, false, 0},
        {"on the notifications page", P::notes, false, false, 1},
        {"past it", P::home, false, false, 1},
        {"answered", P::notes, true, false, 0},
        {"declined", P::notes, false, true, 0},
    };
    for (const auto& c : cases) {
        asked = 0;
        prefs([&](Preferences& p) {
            // Every case saves its step as it moves, so this is cleared to make the next one begin
            // at welcome and not with the progress of the last.
            p.onboardingStep = std::nullopt;
            p.notificationsDeclined = c.declined;
        });
        OnboardingFlow& run = start();
        run.appeared();
        run.go(c.reached);
        run.setNotificationsAnswered(c.answered);
        run.disappeared();
        EXPECT_EQ(asked, c.asks) << c.what;
    }
}

TEST_F(Flow, FinishingWritesTheLoginItemAndSwapsTheWindows) {
    OnboardingFlow& run = start();
    // Opening at login is on unless the user changes it, so finishing without touching the setting
    // writes the entry.
    EXPECT_TRUE(run.openAtLogin());
    run.go(P::ready);
    run.advance();
    EXPECT_TRUE(LoginItem::opensAtLogin());
    EXPECT_FALSE(listState(*model).lastError());
    EXPECT_EQ(swaps, 1);
}

TEST_F(Flow, ALoginItemThatCannotBeWrittenIsReportedAndTheRunStillFinishes) {
    // A file where the autostart folder should be.
    QFile blocker(configHome() + QStringLiteral("/autostart"));
    // Opening for writing creates the file. It must succeed, or the login item could be written
    // normally and the test would prove nothing.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    OnboardingFlow& run = start();
    run.go(P::ready);
    run.advance();
    EXPECT_EQ(listState(*model).lastError(), OnboardingFlow::loginItemProblem());
    // The problem is filed under the app itself, with no further detail in the source.
    EXPECT_EQ(listState(*model).lastErrorSource, (ErrorSource{ErrorSource::Kind::app, {}}));
    // The failed write must not hold the user in the first run: onboarding is still marked done
    // and the windows still swap once.
    EXPECT_TRUE(coreState(*model).prefs().hasOnboarded);
    EXPECT_EQ(swaps, 1);
}

// The quick list starts at connect, so that is where a new run opens, and advancing from day
// finishes it. The preference is set before start(), which picks the opening page.
TEST_F(Flow, TheQuickRunEndsOnTheDayPage) {
    prefs([](Preferences& p) { p.quickFirstRun = true; });
    OnboardingFlow& run = start();
    EXPECT_EQ(run.step(), P::connect);
    run.go(P::day);
    run.advance();
    EXPECT_TRUE(coreState(*model).prefs().hasOnboarded);
    EXPECT_TRUE(coreState(*model).prefs().showWhereYouAre);
    EXPECT_EQ(swaps, 1);
}

// Text without a comma is taken whole, and a field that begins with a comma gives an empty name.
TEST(AccountName, TheFullNameEndsAtTheFirstComma) {
    const struct {
        const char* gecos;
        const char* name;
    } cases[] = {{"Dana Scully,,,", "Dana Scully"}, {"Dana,,,", "Dana"}, {"Dana", "Dana"}, {",,,", ""}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(fullNameOfGecos(QString::fromUtf8(c.gecos)), QString::fromUtf8(c.name)) << c.gecos;
}

TEST(ClockText, ADailyTimeInTheUsersLocale) {
    // Sets the locale for this test alone, since the expected text depends on it.
    test::ScopedLocale locale;
    const QString nnbsp(QChar(0x202F)); // ICU's space before the day period
    const QTimeZone york("America/New_York");
    const QDateTime summer(QDate(2024, 7, 1), QTime(12, 0), york);
    // The third argument supplies the day and the time zone; its own time of 12:00 does not appear
    // in the result.
    EXPECT_EQ(clockText(8, 45, summer), "8:45" + nnbsp + "AM");
    EXPECT_EQ(clockText(16, 30, summer), "4:30" + nnbsp + "PM");
    // 2:30 does not exist on the day the clocks spring forward: the next time
    // that does.
    const QDateTime springForward(QDate(2024, 3, 10), QTime(12, 0), york);
    // On that day New York clocks go from 2:00 straight to 3:00, so the result is the first moment
    // after the gap, 3:00, and not 3:30, an hour added to 2:30.
    EXPECT_EQ(clockText(2, 30, springForward), "3:00" + nnbsp + "AM");
}

} // namespace
} // namespace brx::windows

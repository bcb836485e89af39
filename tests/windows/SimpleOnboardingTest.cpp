// The simple look's first run without a window: where a run starts and
// resumes, the footer in each situation, the finish and its login item, and
// the notification request on the way out and through the day page.
#include "windows/SimpleOnboarding.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/LoginItem.h"
#include "model/AppModel.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/SourcesState.h"
#include "model/records/BrenvixAccount.h"
#include "model/records/PeopleBook.h"
#include "platform/AccountName.h"
#include "platform/UserDefaults.h"
#include "shell/WindowRegistry.h"
#include "state/Preferences.h"
#include "tests/support/Async.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/TempHome.h"
#include "tests/support/WindowItems.h"
#include "ui/Notifier.h"
#include "ui/ShowMainWindow.h"
#include "windows/OnboardingFlow.h"
#include "windows/OnboardingWelcome.h"
#include "windows/SimpleOnboardingPages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace brx::windows {
namespace {

using SP = SimpleOnboardingPage;

// Each test gets a temporary home, its own defaults store and a fresh model, with the flow's
// outward calls replaced by counters. A test calls start(), drives the flow by calls or keys, then
// reads the preferences and the counters.
class SimpleRun : public test::TempHome {
  protected:
    // The order matters: home() gives the defaults file its path, so the base goes first, and the
    // model's environment holds a pointer to the defaults, so they must exist before the model
    // does.
    void SetUp() override {
        TempHome::SetUp();
        // A fixed account name keeps the machine's own user out of the tests. Its first word is
        // the "Dana" that an empty first name is filled with.
        setAccountNameSource([] { return QStringLiteral("Dana Whitfield"); });
        defaults.emplace(home() + QStringLiteral("/defaults.json"));
        AppModelEnv env = world.env();
        // This points into the optional member, so the defaults must not be emplaced again or
        // reset while the model lives. Tests that need an empty store call clear() on it instead.
        env.defaults = &*defaults;
        model.emplace(env);
        // Sample data starts off, so that a test can see the connect page's "Use samples for now"
        // turn it on.
        coreState(*model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.simpleWindow = true;
        });
        // Two separate ways to reach the system are counted apart: `asked` goes up when the flow
        // asks on its way out, `requested` when the day page's own button asks for authorization.
        askNotificationPermission(*model) = [this] { ++asked; };
        listState(*model).notifier->authorization = [this] {
            // The count goes up before the hook runs, and the hook runs before the answer is
            // returned. A test can therefore close or destroy the flow while its request is still
            // under way.
            ++requested;
            if (duringRequest)
                duringRequest();
            return Notifier::Authorization::authorized;
        };
    }
    // The flow refers to the model, so it goes first. The account name source is set for the whole
    // process and is cleared here so that it doesn't reach later tests.
    void TearDown() override {
        flow.reset();
        model.reset();
        setAccountNameSource({});
        TempHome::TearDown();
    }
    // Replaces the flow of an earlier call, so a reference from that call dangles from here on.
    // The model, the preferences and the counters carry over, which lets a loop of cases run on
    // one model but means each case must set what it depends on.
    SimpleOnboardingFlow& start() {
        flow = std::make_unique<SimpleOnboardingFlow>(*model);
        flow->swapWindows = [this] { ++swaps; };
        return *flow;
    }
    void prefs(const std::function<void(Preferences&)>& change) { coreState(*model).mutatePrefs(change); }
    // Counts the finish events in the usage record by adding each comparison as 0 or 1. A run that
    // finished twice would give 2, which a look at hasOnboarded alone could not tell.
    int finishes() const {
        int n = 0;
        for (const auto& e : usageTracked(*model))
            n += e.name == u"onboarding_finished";
        return n;
    }

    // Members are destroyed from the last to the first, so the flow goes before the model, and the
    // model before the defaults and the world it was built from.
    test::ModelWorld world;
    std::optional<UserDefaults> defaults;
    std::optional<AppModel> model;
    std::unique_ptr<SimpleOnboardingFlow> flow;
    // Empty unless a test sets it; the authorization stub checks for that before calling.
    std::function<void()> duringRequest;
    // Not reset by start(), so the count adds up over the runs of one test: three finishes in a
    // row leave 3.
    int swaps = 0;
    int asked = 0;
    int requested = 0;
};

TEST(SimpleOnboardingPages, NumbersAndStartPages) {
    // The numbers sit on each side of the borders: 7 is still the connect page, 8 alone is the
    // people page, and 9 begins the day page. Numbers below or above the known ones fall to the
    // nearest end instead of being refused.
    const struct {
        qint64 number;
        SP chosen;
    } cases[] = {
        {-1, SP::connect}, {3, SP::connect}, {7, SP::connect}, {8, SP::people}, {9, SP::day}, {12, SP::day},
    };
    for (const auto& c : cases)
        EXPECT_EQ(simplePageChosenBy(c.number), c.chosen) << c.number;
}

// The key in the defaults comes first, then the saved page, and the saved page counts only until
// the user has onboarded. A key that is present wins even when its value is of no use: the text
// "9" counts as 0 and gives the connect page, although 8 is saved.
TEST_F(SimpleRun, StartsWhereTheDefaultsKeySaysElseResumesTheSavedPage) {
    const struct {
        const char* what;
        std::optional<DefaultsValue> key;
        std::optional<qint64> saved;
        bool onboarded;
        SP expected;
    } cases[] = {
        {"nothing stored", std::nullopt, std::nullopt, false, SP::connect},
        {"key 3 wins over the saved page", qint64(3), 8, false, SP::connect},
        {"key 12", qint64(12), std::nullopt, false, SP::day},
        {"key 8", qint64(8), 9, false, SP::people},
        {"a key of another type counts as 0", QStringLiteral("9"), 8, false, SP::connect},
        {"saved 8 before onboarding", std::nullopt, 8, false, SP::people},
        {"saved 8 after onboarding", std::nullopt, 8, true, SP::connect},
        {"a saved number of the full run", std::nullopt, 14, false, SP::day},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The store is shared by all the cases, so a key left by the one before would win over
        // this case's saved page.
        defaults->clear();
        if (c.key)
            defaults->set(QStringLiteral("BrenvixWelcomeStep"), *c.key);
        // Both values are written even when they are empty, so that nothing the previous run saved
        // decides where this one starts.
        prefs([&](Preferences& p) {
            p.onboardingStep = c.saved;
            p.hasOnboarded = c.onboarded;
        });
        SimpleOnboardingFlow& run = start();
        run.appeared();
        EXPECT_EQ(run.step(), c.expected);
        // A resumed page counts as reached from the start, so a run that opens on the day page has
        // that page as its furthest without any move.
        EXPECT_EQ(run.furthest(), c.expected);
    }
}

TEST_F(SimpleRun, AppearingFillsAnEmptyFirstNameAndReportsThePage) {
    SimpleOnboardingFlow& run = start();
    run.appeared();
    EXPECT_EQ(coreState(*model).prefs().firstName, QStringLiteral("Dana"));
    // A name that is already there must survive a second appearance, so only an empty one is
    // filled in.
    prefs([](Preferences& p) { p.firstName = QStringLiteral("Dee"); });
    run.appeared();
    EXPECT_EQ(coreState(*model).prefs().firstName, QStringLiteral("Dee"));
    run.advance(); // nothing connected: the samples go on
    EXPECT_TRUE(coreState(*model).prefs().demoMode);
    run.advance();
    run.goBack();
    EXPECT_EQ(run.step(), SP::people);
    EXPECT_FALSE(run.goingForward());
    // Going back saves the page gone to, by its number, so a run closed here would resume on the
    // people page and not on the day page.
    EXPECT_EQ(coreState(*model).prefs().onboardingStep, std::optional<qint64>(8));
    QStringList steps;
    for (const auto& e : usageTracked(*model))
        if (e.name == u"onboarding_step")
            steps << std::get<QString>(e.properties.at(QStringLiteral("step")));
    // One report for each appearance and each move: the two calls of appeared() give "connect"
    // twice, the two advances give "people" and "day", and going back gives "people" again.
    EXPECT_EQ(steps, QStringList({"connect", "connect", "people", "day", "people"}));
}

TEST(SimpleOnboardingFooter, TheConnectPageByGoogleSituation) {
    // Sets only the three Google facts. The page is left at its default, which the footer treats
    // as the connect page, with nothing connected and no sign-in running.
    const auto connect = [](bool builtIn, bool session, bool client) {
        SimpleFooterInputs in;
        in.builtInClient = builtIn;
        in.serviceSession = session;
        in.googleClient = client;
        return in;
    };
    // A built-in client without a session asks for the sign-in; any other client, or the built-in
    // one with a session, offers to connect Gmail. With no client at all there is nothing to sign
    // in with, so the same button leads to the setup instead.
    const struct {
        const char* what;
        SimpleFooterInputs in;
        const char* title;
        const char* help;
        SimpleFooterAction action;
    } cases[] = {
        {"built-in client, no session", connect(true, false, true), "Sign in with Google",
         "Sign in with your own Google account, not a shared one, in your browser (Return)",
         SimpleFooterAction::googleSignIn},
        {"built-in client and a session", connect(true, true, true), "Connect Gmail",
         "Sign in with Google in your browser (Return)", SimpleFooterAction::googleSignIn},
        {"the user's own client", connect(false, false, true), "Connect Gmail",
         "Sign in with Google in your browser (Return)", SimpleFooterAction::googleSignIn},
        {"no client at all", connect(false, false, false), "Set up Gmail",
         "Walk through the one-time Gmail setup, about 10 minutes (Return)", SimpleFooterAction::googleSetup},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SimpleFooter f = simpleFooter(c.in);
        // The whole button is compared, so the last two values also pin that it is shown and not
        // disabled.
        EXPECT_EQ(f.primary, (SimpleFooterButton{QString::fromUtf8(c.title), QString::fromUtf8(c.help), true, false}));
        EXPECT_EQ(f.action, c.action);
        EXPECT_EQ(f.skip.title, QStringLiteral("Use samples for now"));
        EXPECT_FALSE(f.back.shown);
        // While a sign-in runs only the title changes.
        SimpleFooterInputs signingIn = c.in;
        signingIn.signingInToGoogle = true;
        const SimpleFooter waiting = simpleFooter(signingIn);
        EXPECT_EQ(waiting.primary.title, QStringLiteral("Waiting for Google…"));
        EXPECT_EQ(waiting.primary.help, f.primary.help);
        EXPECT_EQ(waiting.action, f.action);
        EXPECT_FALSE(waiting.primary.disabled);
    }
    // Something connected: "Continue", and no skip button for Escape.
    SimpleFooterInputs connected = connect(false, false, false);
    connected.somethingConnected = true;
    const SimpleFooter f = simpleFooter(connected);
    EXPECT_EQ(f.primary.title, QStringLiteral("Continue"));
    EXPECT_EQ(f.action, SimpleFooterAction::advance);
    EXPECT_FALSE(f.skip.shown);
}

TEST(SimpleOnboardingFooter, ThePeopleAndDayPages) {
    SimpleFooterInputs in;
    in.page = SP::people;
    // Spaces alone count as nothing typed, so the button still says "Continue" and doesn't offer
    // to add a blank person.
    in.typedPerson = QStringLiteral("   ");
    SimpleFooter f = simpleFooter(in);
    EXPECT_EQ(f.primary.title, QStringLiteral("Continue"));
    EXPECT_EQ(f.skip.title, QStringLiteral("Skip"));
    EXPECT_TRUE(f.back.shown);
    // A typed name turns the main button into "Add" and takes the skip button away, so the name
    // can't be dropped by a press of Escape meant for the skip.
    in.typedPerson = QStringLiteral("Ana");
    f = simpleFooter(in);
    EXPECT_EQ(f.primary.title, QStringLiteral("Add"));
    EXPECT_EQ(f.action, SimpleFooterAction::addTypedPerson);
    EXPECT_FALSE(f.skip.shown);
    in.typedPerson.clear();
    // With the field empty again, a person already in the list is enough to hide the skip:
    // "Continue" then says the same thing.
    in.priorityPeopleEmpty = false;
    EXPECT_FALSE(simpleFooter(in).skip.shown);

    in.page = SP::day;
    // The time holds a narrow no-break space before AM, and the title must carry it through
    // unchanged; a plain space there would fail the comparison.
    in.planTime = QStringLiteral("8:45\u202FAM");
    f = simpleFooter(in);
    EXPECT_EQ(f.primary.title, QStringLiteral("Notify me at 8:45\u202FAM"));
    EXPECT_EQ(f.skip.title, QStringLiteral("Not now"));
    // While the system's question is open the main button is disabled and "Not now" is gone, so
    // neither can give a second answer to the same request.
    in.requestingNotifications = true;
    f = simpleFooter(in);
    EXPECT_TRUE(f.primary.disabled);
    EXPECT_FALSE(f.skip.shown);
}

TEST_F(SimpleRun, ReturnWalksThePagesAndFinishes) {
    // Starts from an earlier refusal, so that the end of the test can show that an authorization
    // clears it.
    prefs([](Preferences& p) { p.notificationsDeclined = true; });
    SimpleOnboardingFlow& run = start();
    run.appeared();
    // No Google client: Return on the connect page opens the Google setup
    // guide; Settings stays closed.
    QStringList windowsOpened;
    // The hook keeps a reference to the local list, so it is taken out again below, before the
    // list goes out of scope.
    setKeptOpenWindow([&](const QString& id) { windowsOpened << id; });
    EXPECT_TRUE(run.pressKey(Qt::Key_Return, Qt::NoModifier));
    EXPECT_TRUE(windowsOpened.isEmpty());
    EXPECT_EQ(run.setup(), u"google");
    EXPECT_TRUE(run.setupGuide());
    run.setSetup(QString());
    setKeptOpenWindow({});
    // Keys go to a sheet while it shows.
    run.setSetup(QStringLiteral("google"));
    // False means the key was not used, which leaves it for the sheet. The same Escape is taken
    // two presses later, once no sheet shows.
    EXPECT_FALSE(run.pressKey(Qt::Key_Escape, Qt::NoModifier));
    run.setSetup(QString());
    EXPECT_FALSE(run.pressKey(Qt::Key_BracketLeft, Qt::ControlModifier)); // no Back on the first page
    EXPECT_TRUE(run.pressKey(Qt::Key_Escape, Qt::NoModifier));           // samples
    EXPECT_EQ(run.step(), SP::people);
    run.setTypedPerson(QStringLiteral("ana@acme.com"));
    // The keypad's Enter does the same as Return. With a name typed it adds the person and empties
    // the field but stays on the page, so a second press is needed to move on.
    EXPECT_TRUE(run.pressKey(Qt::Key_Enter, Qt::KeypadModifier));
    EXPECT_EQ(run.step(), SP::people);
    EXPECT_TRUE(run.typedPerson().isEmpty());
    EXPECT_EQ(coreState(*model).prefs().priorityPeople, TextList{QStringLiteral("ana@acme.com")});
    // The field is empty and the list has a person, so the same key now means "Continue".
    EXPECT_TRUE(run.pressKey(Qt::Key_Return, Qt::NoModifier));
    EXPECT_EQ(run.step(), SP::day);
    EXPECT_TRUE(run.pressKey(Qt::Key_Return, Qt::NoModifier));
    // The run finishes on the answer to the request, not on the key press itself, so events are
    // processed before the results are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(requested, 1);
    EXPECT_FALSE(coreState(*model).prefs().notificationsDeclined);
    EXPECT_TRUE(coreState(*model).prefs().hasOnboarded);
    // The saved page is dropped at the finish, leaving no half-done run to resume.
    EXPECT_FALSE(coreState(*model).prefs().onboardingStep);
    EXPECT_EQ(finishes(), 1);
    EXPECT_EQ(swaps, 1);
}

// Escape has two possible takers here, the open menu and the footer. The first press may only
// close the menu; the second, with the menu gone, is the footer's "Not now".
TEST_F(SimpleRun, AnOpenMenuKeepsReturnAndEscape) {
    test::QmlWindow w(R"(import QtQuick
import QtQuick.Controls.Basic
Window {
    width: 300; height: 300; visible: true
    property Item menu: box
    ComboBox { id: box; model: ["8:45", "9:00"] }
})");
    ASSERT_TRUE(w.window) << w.error;
    SimpleOnboardingFlow& run = start();
    run.appeared();
    // Goes straight to the day page, where Escape declines the notifications and finishes, so a
    // key that slipped past the menu would show in both the preference and the swap count.
    run.move(SP::day);
    takeSimpleFooterKeys(*w.window, run);
    auto* box = w.item("menu");
    QMetaObject::invokeMethod(box, "forceActiveFocus");
    QObject* popup = box->property("popup").value<QObject*>();
    QMetaObject::invokeMethod(popup, "open");
    // A popup is opened only once its opening transition is over, so the key waits for that state
    // and not just for the call.
    ASSERT_TRUE(test::spinUntil([&] { return popup->property("opened").toBool(); }));
    QTest::keyClick(w.window, Qt::Key_Escape);
    EXPECT_FALSE(coreState(*model).prefs().notificationsDeclined);
    EXPECT_EQ(swaps, 0);
    // A closing popup stays visible until its exit transition ends. Sending the second Escape
    // earlier could give it to the menu again.
    ASSERT_TRUE(test::spinUntil([&] { return !popup->property("visible").toBool(); }));
    QTest::keyClick(w.window, Qt::Key_Escape); // "Not now"
    EXPECT_TRUE(coreState(*model).prefs().notificationsDeclined);
    EXPECT_EQ(swaps, 1);
}

TEST_F(SimpleRun, TheWelcomeWindowShowsTheSimpleRunInTheSimpleLookAndKeysWalkIt) {
    // Declared before the registries, so it outlives the windows they make with it.
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QList<QQmlError> warnings;
    // Collected rather than checked at once, so that the walk goes on and each warning is reported
    // as a failure of its own at the end.
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& w) { warnings += w; });
    test::LogCapture log;
    {
        // The classic look keeps the full run.
        prefs([](Preferences& p) { p.classicLook = true; });
        // This registry lives only in the inner block. The look decides which run the welcome
        // window holds when it opens, so the simple look gets a new registry and a new window.
        shell::WindowRegistry windows(engine, *model);
        QQuickWindow* window = windows.open(QString::fromLatin1(shell::kWelcomeWindow));
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->findChild<OnboardingFlow*>());
        EXPECT_FALSE(window->findChild<SimpleOnboardingFlow*>());
    }
    prefs([](Preferences& p) { p.classicLook = false; });
    shell::WindowRegistry windows(engine, *model);
    QQuickWindow* window = windows.open(QString::fromLatin1(shell::kWelcomeWindow));
    ASSERT_TRUE(window);
    auto* run = window->findChild<SimpleOnboardingFlow*>();
    ASSERT_TRUE(run);
    EXPECT_FALSE(window->findChild<OnboardingFlow*>());
    EXPECT_EQ(window->size(), QSize(560, 540));
    QCoreApplication::processEvents();
    // The keys go through the window and not through pressKey(), so this walk also covers their
    // delivery to the flow.
    QTest::keyClick(window, Qt::Key_Escape); // samples
    EXPECT_EQ(run->step(), SP::people);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(run->step(), SP::day);
    QTest::keyClick(window, Qt::Key_BracketLeft, Qt::ControlModifier);
    EXPECT_EQ(run->step(), SP::people);
    // The step back returned to the people page, so this press reaches the day page a second time
    // and Escape can then finish from there.
    QTest::keyClick(window, Qt::Key_Return);
    QTest::keyClick(window, Qt::Key_Escape); // "Not now"
    QCoreApplication::processEvents();
    EXPECT_TRUE(coreState(*model).prefs().hasOnboarded);
    EXPECT_FALSE(window->isVisible());
    // The registry's own swap is in use here, not the fixture's counter: finishing hides the
    // welcome window and brings up the main one.
    QQuickWindow* main = windows.window(QString::fromLatin1(shell::kMainWindow));
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->isVisible());
    for (const QQmlError& w : warnings)
        ADD_FAILURE() << w.toString().toStdString();
    // Some complaints about components reach only the log. The filter lets unrelated log lines
    // pass without failing the test.
    for (const QString& line : log.take())
        if (line.contains(u"qml", Qt::CaseInsensitive) || line.contains(u"Component"))
            ADD_FAILURE() << line.toStdString();
}

TEST_F(SimpleRun, FinishingWritesTheAutostartEntryUnlessOneIsThere) {
    const QString entry = LoginItem::autostartFilePath();
    ASSERT_FALSE(entry.isEmpty());
    // The finish needs no appearance or walk before it, so the login item can be tested by itself.
    start().finish();
    EXPECT_TRUE(LoginItem::opensAtLogin());
    EXPECT_EQ(swaps, 1);

    // An entry the user switched off stays as it is.
    const QByteArray off = "[Desktop Entry]\nType=Application\nName=Brenvix\nExec=brenvix\nHidden=true\n";
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(off);
    file.close();
    // Makes the next run a first run again, since the finish above marked the user as onboarded.
    prefs([](Preferences& p) { p.hasOnboarded = false; });
    start().finish();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared byte for byte, so even a rewrite with the same meaning would fail.
    EXPECT_EQ(file.readAll(), off);
    file.close();

    // One that cannot be written is reported, and the run still finishes.
    ASSERT_TRUE(QFile::remove(entry));
    ASSERT_TRUE(QDir(QFileInfo(entry).path()).removeRecursively());
    // A plain file takes the place of the entry's folder, so the folder can't be made and nothing
    // can be written under it. Unlike a permission bit, this also holds when the tests run as
    // root.
    QFile blocker(QFileInfo(entry).path());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    prefs([](Preferences& p) { p.hasOnboarded = false; });
    start().finish();
    EXPECT_EQ(listState(*model).lastError(),
              QStringLiteral(
                  "Brenvix couldn't add itself to your login items. Try the switch in Settings → General."));
    EXPECT_TRUE(coreState(*model).prefs().hasOnboarded);
    // One swap for each of the three finishes: the failed login item is only reported and doesn't
    // hold the run back.
    EXPECT_EQ(swaps, 3);
}

// What counts is whether the day page was reached, not which page shows at the close: going back
// from it to the people page still asks once. An earlier refusal stops the question.
TEST_F(SimpleRun, ClosingAsksForNotificationsOnceOnlyAfterTheDayPage) {
    const struct {
        const char* what;
        SP reached;
        bool back;
        bool declined;
        int asks;
    } cases[] = {
        {"on the connect page", SP::connect, false, false, 0},
        {"on the people page", SP::people, false, false, 0},
        {"on the day page", SP::day, false, false, 1},
        {"back from the day page", SP::day, true, false, 1},
        {"declined before", SP::day, false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        asked = 0;
        prefs([&](Preferences& p) {
            // The moves of the case before saved a page; left in place, this run would resume
            // there and could count the day page as reached.
            p.onboardingStep = std::nullopt;
            p.notificationsDeclined = c.declined;
        });
        SimpleOnboardingFlow& run = start();
        run.appeared();
        run.move(c.reached);
        if (c.back)
            run.goBack();
        run.disappeared();
        EXPECT_EQ(asked, c.asks);
        // Leaving goes through the model's permission hook, so the notifier's own request, which
        // belongs to the day page's button, stays at zero.
        EXPECT_EQ(requested, 0);
    }
    // "Not now" answers: no request on the way in or out.
    SimpleOnboardingFlow& run = start();
    run.appeared();
    run.move(SP::day);
    run.pressSkip();
    run.disappeared();
    EXPECT_TRUE(coreState(*model).prefs().notificationsDeclined);
    EXPECT_EQ(requested, 0);
    EXPECT_EQ(asked, 0);
}

// The answer to a notification request can come when nobody waits for it any more. It must then
// neither mark the user as onboarded, nor report a finish, nor swap the windows.
TEST_F(SimpleRun, AnAnswerAfterTheWindowWentAwayFinishesNothing) {
    const struct {
        const char* what;
        bool destroyed;
    } cases[] = {{"the window closed", false}, {"the flow destroyed", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prefs([](Preferences& p) { p.hasOnboarded = false; });
        SimpleOnboardingFlow& run = start();
        run.appeared();
        run.move(SP::day);
        // Runs inside the authorization stub, so the flow goes away between its request and the
        // answer. In the second case the flow is destroyed within its own call chain, and the code
        // that handles the answer may not touch it afterwards.
        duringRequest = [&] {
            if (c.destroyed)
                flow.reset();
            else
                run.disappeared();
        };
        run.pressPrimary();
        QCoreApplication::processEvents();
        EXPECT_FALSE(coreState(*model).prefs().hasOnboarded);
        EXPECT_EQ(finishes(), 0);
        EXPECT_EQ(swaps, 0);
        // After a destroy, `run` refers to a flow that is gone, so only the closed one can be
        // asked. It must have left the requesting state, or its button would stay disabled.
        if (!c.destroyed) {
            EXPECT_FALSE(run.requestingNotifications());
        }
    }
}

TEST_F(SimpleRun, TheConnectPageFollowsTheSituation) {
    SimpleOnboardingFlow& run = start();
    SimpleOnboardingConnect page;
    // The page object is used without its QML: it reads its texts from the flow's model, so a
    // change of preferences shows at the next read.
    page.setFlow(&run);
    EXPECT_EQ(page.title(), QStringLiteral("Let's find what's waiting for you."));
    // No client and nothing connected: the row leaves the setup to the
    // page's own button (Return opens the Google setup guide).
    EXPECT_EQ(page.gmailTrailing(), QStringLiteral("none"));
    EXPECT_EQ(page.gmailDetail(), QString());
    EXPECT_EQ(page.termsOpening(), QStringLiteral("By connecting Google, you agree to Brenvix's"));

    // Gmail addresses known to the Brenvix account make this a returning user. The title greets by
    // name, the row counts as connected and lists the addresses, and the agreement no longer
    // speaks of connecting Google.
    prefs([](Preferences& p) {
        p.firstName = QStringLiteral("Dana");
        p.serverGmail = {QStringLiteral("dana@acme.com"), QStringLiteral("dana@gmail.com")};
    });
    EXPECT_EQ(page.title(), QStringLiteral("Welcome back, Dana. Your list is here."));
    EXPECT_EQ(page.gmailTitle(), QStringLiteral("Gmail"));
    EXPECT_EQ(page.gmailDetail(), QStringLiteral("dana@acme.com, dana@gmail.com · from your Brenvix account"));
    EXPECT_EQ(page.gmailTrailing(), QStringLiteral("connected"));
    EXPECT_EQ(page.termsOpening(), QStringLiteral("By continuing, you agree to Brenvix's"));
}

// The day page's summary follows a calendar read while it shows.
TEST_F(SimpleRun, TheDayPageFollowsTheDaysMeetings) {
    // The clock is fixed at ten on a Wednesday, so the meeting at eleven is still ahead on the
    // same day whenever the test runs.
    test::setNow(*model, test::local(test::kWednesday, 10, 0));
    SimpleOnboardingFlow& run = start();
    SimpleOnboardingDay page;
    page.setFlow(&run);
    const QString before = page.message();
    coreState(*model).setMeetings({test::halfHourMeeting(QStringLiteral("Design crit"), test::local(test::kWednesday, 11, 0))});
    // The page hears of the new meetings through the event loop; the message is read only after it
    // has run.
    QCoreApplication::processEvents();
    EXPECT_NE(page.message(), before);
    EXPECT_TRUE(page.message().startsWith(QStringLiteral("1 meeting"))) << page.message().toStdString();
}

TEST(SimpleOnboardingGmailRow, TheButtonWhileAnotherSourceIsConnected) {
    // The second fact tells no account (nullopt) from an account whose address is unknown (an
    // empty QString). The latter still counts as connected, and the row says "Connected" where the
    // address would stand.
    const struct {
        const char* what;
        SimpleGmailFacts facts;
        SimpleGmailTrailing trailing;
        const char* button;
        const char* detail;
    } cases[] = {
        {"built-in client, no session", {{}, std::nullopt, true, true, false, true}, SimpleGmailTrailing::signIn,
         "Sign in", "Your own Google account, not a shared one"},
        {"a session", {{}, std::nullopt, true, true, true, true}, SimpleGmailTrailing::signIn, "Connect", ""},
        {"no client", {{}, std::nullopt, true, false, false, false}, SimpleGmailTrailing::setUp, "Set up", ""},
        {"an account without an address", {{}, QString(), true, false, false, true}, SimpleGmailTrailing::connected,
         "", "Connected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SimpleGmailRow row = simpleGmailRow(c.facts);
        EXPECT_EQ(row.trailing, c.trailing);
        EXPECT_EQ(row.buttonTitle, QString::fromUtf8(c.button));
        EXPECT_EQ(row.detail, QString::fromUtf8(c.detail));
    }
}

// The first name inside the day page's sentence: taking the focus selects
// the name filled in from the account, so what is typed replaces it.
TEST(SimpleOnboardingInlineName, TypingReplacesTheFilledInName) {
    test::QmlWindow w(R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    id: window
    width: 300; height: 60; visible: true
    property string typed
    SimpleOnboardingInlineName {
        name: "root"
        prompt: "your name"
        onEdited: (name) => window.typed = name
    }
})");
    ASSERT_TRUE(w.window) << w.error;
    // Key presses reach the field only while its window is active, so the test stops here if the
    // window never becomes so.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window));
    // Finds the field by its place as the last child of the inline name, since it has no name to
    // look up. The placeholder check below makes sure that this is the text field before keys are
    // sent to it.
    QQuickItem* field = w.window->contentItem()->childItems().front()->childItems().back();
    ASSERT_TRUE(field->property("placeholderText").isValid());
    // Focus is taken as if by Tab, which selects "root". The first letter then replaces it;
    // without the selection the result would hold both the old name and the new one.
    field->forceActiveFocus(Qt::TabFocusReason);
    for (const char c : {'A', 'n', 'a'})
        QTest::keyClick(w.window, c);
    EXPECT_EQ(w.window->property("typed").toString(), u"Ana");
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join(u'\n').toStdString();
}

// A connection row keeps its words 12 + 8 + 12 clear of the button that
// ends it (the gap, the least space, the gap), and 12 + 8 clear of its
// padding when nothing ends it; a long detail wraps and the row grows.
TEST(SimpleOnboardingConnectRow, TheWordsKeepTheLeastSpaceBeforeTheEnd) {
    test::QmlWindow w(R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    width: 420; height: 240; visible: true
    property Item ended: endedRow
    property Item bare: bareRow
    Column {
        width: 400
        SimpleOnboardingConnectRow {
            id: endedRow
            width: 400
            symbol: "envelope"
            title: "Gmail"
            detail: "Your own Google account, not a shared one, and a detail long enough to wrap over two lines"
            Rectangle { width: 60; height: 24 }
        }
        SimpleOnboardingConnectRow {
            id: bareRow
            width: 400
            symbol: "envelope"
            title: "Gmail"
        }
    }
})");
    ASSERT_TRUE(w.window) << w.error;
    w.layOut();
    // Looks the words up by object name, so the test doesn't depend on how the row nests its
    // items.
    const auto wordsOf = [](QQuickItem* row) { return row->findChild<QQuickItem*>(QStringLiteral("connectRowWords")); };
    QQuickItem* ended = w.item("ended");
    QQuickItem* words = wordsOf(ended);
    ASSERT_TRUE(words);
    // The row's padding, the button, then 12 + 8 + 12.
    EXPECT_DOUBLE_EQ(words->x() + words->width(), 400 - 12 - 60 - 32);
    // The long detail can't fit on one line in the space left, so the row must end up taller than
    // 56.
    EXPECT_GT(ended->height(), 32 + 24);
    QQuickItem* bare = wordsOf(w.item("bare"));
    ASSERT_TRUE(bare);
    // With no button the words reach to 400 - 12 - 20 = 368, so the second gap of 12 is dropped
    // along with the item it would set apart.
    EXPECT_DOUBLE_EQ(bare->x() + bare->width(), 400 - 12 - 20);
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join(u'\n').toStdString();
}

// Over the page of either run, a setup note, the agent's question and a
// setup guide come up while the flow asks for them, and go when it no
// longer does; the note's Close ends its step.
TEST_F(SimpleRun, TheWelcomeWindowsNoteQuestionAndGuideComeUpWhileAsked) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QList<QQmlError> warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& w) { warnings += w; });
    for (const bool simple : {false, true}) {
        SCOPED_TRACE(simple);
        prefs([&](Preferences& p) { p.classicLook = !simple; });
        shell::WindowRegistry windows(engine, *model);
        QQuickWindow* window = windows.open(QString::fromLatin1(shell::kWelcomeWindow));
        ASSERT_TRUE(window);
        // The two flows are unrelated classes with the same property names, so the rest of the
        // test works on a plain QObject and sets the properties by name.
        QObject* run = simple ? static_cast<QObject*>(window->findChild<SimpleOnboardingFlow*>())
                              : static_cast<QObject*>(window->findChild<OnboardingFlow*>());
        ASSERT_TRUE(run);
        // The popups of kind `type` standing over the page.
        const auto up = [&](const char* type) {
            QList<QObject*> shown;
            for (QObject* o : window->findChildren<QObject*>())
                if (o->inherits(type) && o->property("visible").toBool())
                    shown << o;
            return shown;
        };
        QCoreApplication::processEvents();
        EXPECT_TRUE(up("QQuickPopup").isEmpty());

        // The second time shows that closing left nothing behind that would keep the same note
        // from coming up again.
        for (int time = 0; time < 2; ++time) {
            run->setProperty("setup", QStringLiteral("sharing"));
            ASSERT_TRUE(test::spinUntil([&] { return up("QQuickDialog").size() == 1; }));
            QObject* note = up("QQuickDialog").first();
            EXPECT_EQ(note->property("title").toString(), QStringLiteral("What Brenvix reads, and where it goes"));
            QMetaObject::invokeMethod(note, "close");
            // Closing the note must also empty the flow's `setup`. If it stayed at "sharing",
            // setting the same value again would be no change and the note could not return.
            EXPECT_TRUE(test::spinUntil([&] { return run->property("setup").toString().isEmpty(); }));
            // Waits for the dialog to be gone, since one still fading out would be counted with
            // the next.
            ASSERT_TRUE(test::spinUntil([&] { return up("QQuickDialog").isEmpty(); }));
        }

        // The question comes and goes with the property: a name brings it up, and an empty string
        // takes it down without any button being pressed.
        run->setProperty("confirmingAgent", QStringLiteral("codex"));
        EXPECT_TRUE(test::spinUntil([&] { return up("QQuickDialog").size() == 1; })) << "the agent's confirmation";
        run->setProperty("confirmingAgent", QString());
        ASSERT_TRUE(test::spinUntil([&] { return up("QQuickDialog").isEmpty(); }));

        for (const char* sheet : {"slack", "linear"}) {
            run->setProperty("setup", QString::fromLatin1(sheet));
            EXPECT_TRUE(test::spinUntil([&] { return up("QQuickPopup").size() == 1; })) << sheet;
            run->setProperty("setup", QString());
            ASSERT_TRUE(test::spinUntil([&] { return up("QQuickPopup").isEmpty(); })) << sheet;
        }
    }
    for (const QQmlError& e : warnings)
        ADD_FAILURE() << e.toString().toStdString();
}

// The full run's welcome window, in either look, imports no module beyond
// those its launch loads ahead of its views (and the language's own, which
// QtQuick brings): one first imported on the engine's loading thread would
// hold that thread up until the model is made.
TEST_F(SimpleRun, TheFullRunsWelcomeWindowImportsOnlyTheModulesItsLaunchLoadsAhead) {
    // The captured part is the module's name, the quoted word of a trace line. The raw string
    // needs its own delimiter because the pattern itself holds a bracket followed by a quote,
    // which would end a plain one.
    const QRegularExpression import(QStringLiteral(R"re(addLibraryImport: \S+ "([^"]+)")re"));
    for (const bool glass : {true, false}) {
        SCOPED_TRACE(glass);
        coreState(*model).mutatePrefs([&](Preferences& p) {
            p.classicLook = true;
            p.glassSea = glass;
        });
        // The list depends on the look, so it is read after the preferences are set and before the
        // window opens.
        const QStringList ahead = shell::modulesAtLaunch(coreState(*model).prefs());
        // A fresh engine reads every import of the views again.
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QStringList lines;
        {
            // Import tracing has to be on, and the capture in place, before the registry opens the
            // window, or the first imports would be missed. The rules hold for the whole process,
            // so they are emptied again below.
            QLoggingCategory::setFilterRules(QStringLiteral("qt.qml.import.debug=true"));
            test::LogCapture log;
            shell::WindowRegistry windows(engine, *model);
            ASSERT_TRUE(windows.open(QString::fromLatin1(shell::kWelcomeWindow)));
            QCoreApplication::processEvents();
            QLoggingCategory::setFilterRules(QString());
            lines = log.take();
        }
        QStringList imported;
        for (const QString& line : std::as_const(lines))
            if (const QRegularExpressionMatch m = import.match(line); m.hasMatch())
                imported << m.captured(1);
        // Without this the test could pass on nothing: if no trace line matched, the list would be
        // empty and the loop below would check no module.
        ASSERT_TRUE(imported.contains(u"QtQuick")) << "the engine traces its imports";
        for (const QString& module : std::as_const(imported)) {
            // Leaves out the language's own modules and the application's own; each other module
            // imported must be among those loaded ahead.
            if (!module.startsWith(u"QtQml") && module != u"Brenvix") {
                EXPECT_TRUE(ahead.contains(module)) << module.toStdString();
            }
        }
    }
}

// The full run in the glass look: the welcome page, laid on the sky itself,
// has no heading in the sky band and shows the agreement line to a returning
// user alone; the next page's heading stands in the sky band.
TEST_F(SimpleRun, TheFullRunsSkyHeadingAndAgreementShowWhenTheirPageHasThem) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QList<QQmlError> warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& w) { warnings += w; });
    // The texts shown in the window, each with whether it lies in the sky
    // band's heading.
    const auto shown = [](QQuickWindow* window) {
        QList<std::pair<QString, bool>> texts;
        for (QObject* o : test::objectsOf(window)) {
            auto* item = qobject_cast<QQuickItem*>(o);
            // An item is visible only if its parents are too, so texts on hidden pages are left
            // out.
            if (!item || !item->inherits("QQuickText") || !item->isVisible())
                continue;
            bool inSky = false;
            // Climbs from the text through its parents until it meets the heading or runs out of
            // them. Class names of QML types carry a generated ending, so only their beginning is
            // compared.
            for (QQuickItem* up = item; up && !inSky; up = up->parentItem())
                inSky = QByteArray(up->metaObject()->className()).startsWith("SkyHeading");
            texts.append({item->property("text").toString(), inSky});
        }
        return texts;
    };
    for (const bool returning : {false, true}) {
        SCOPED_TRACE(returning);
        // The full run out of the simple window; the classic look would
        // turn the glass off.
        coreState(*model).mutatePrefs([&](Preferences& p) {
            p.simpleWindow = false;
            p.classicLook = false;
            p.glassSea = true;
            p.serverGmail = returning ? TextList{QStringLiteral("dana@acme.com")} : TextList{};
        });
        BrenvixAccount account;
        account.email = QStringLiteral("dana@acme.com");
        // Set in both rounds, with nullopt for a new user, so that the account and the Gmail
        // addresses agree about who is returning.
        sourcesState(*model).setBrenvixAccount(returning ? std::optional(account) : std::nullopt);
        shell::WindowRegistry windows(engine, *model);
        QQuickWindow* window = windows.open(QString::fromLatin1(shell::kWelcomeWindow));
        ASSERT_TRUE(window);
        auto* run = window->findChild<OnboardingFlow*>();
        auto* welcome = window->findChild<OnboardingWelcome*>();
        ASSERT_TRUE(run && welcome);
        QCoreApplication::processEvents();

        const auto texts = shown(window);
        EXPECT_TRUE(std::ranges::none_of(texts, [](const auto& t) { return t.second; }));
        // The pair with false asks for the agreement outside the sky band, and the count makes
        // sure that it stands there exactly once for a returning user.
        EXPECT_EQ(std::ranges::count(texts, std::pair(welcome->termsTitle(), false)), returning ? 1 : 0);

        run->advance();
        ASSERT_NE(run->stepName(), u"welcome");
        QObject* view = nullptr;
        // The view is a QML type with no C++ class to search for, so it is found by the beginning
        // of its class name.
        for (QObject* o : window->findChildren<QObject*>())
            if (QByteArray(o->metaObject()->className()).startsWith("OnboardingView"))
                view = o;
        ASSERT_TRUE(view);
        // The page offers its heading some time after the step changes, so the test waits for it
        // instead of reading it once.
        ASSERT_TRUE(test::spinUntil([&] { return view->property("heading").value<QObject*>() != nullptr; }))
            << "the page of " << run->stepName().toStdString() << " offers no heading";
        QObject* heading = view->property("heading").value<QObject*>();
        const QString title = heading->property("title").toString();
        // An empty title could match some empty text in the window and make the last check pass
        // without a heading.
        ASSERT_FALSE(title.isEmpty());
        EXPECT_TRUE(test::spinUntil([&] { return shown(window).contains(std::pair(title, true)); }))
            << title.toStdString();
    }
    for (const QQmlError& e : warnings)
        ADD_FAILURE() << e.toString().toStdString();
}

} // namespace
} // namespace brx::windows

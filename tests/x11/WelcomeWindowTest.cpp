// The first run's welcome window on a real X server, as the app starts it: a
// fresh home in demo mode, the windows opened at launch, the bar's keys and
// Ctrl+Alt+Space pressed with XTest, the ordered quit, and a start again
// over the same folders. Runs only where Qt draws its windows on the
// throwaway Xvfb display (CTest's x11-windows).
#include "foundation/APIError.h"
#include "foundation/Endpoints.h"
#include "foundation/HttpClient.h"
#include "foundation/LoginItem.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/OwnedModel.h"
#include "model/Problems.h"
#include "platform/UserDefaults.h"
#include "shell/Quit.h"
#include "shell/WindowRegistry.h"
#include "state/Preferences.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/Files.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedHome.h"
#include "tests/x11/AppWindowsX11.h"
#include "ui/GlobalHotKey.h"
#include "windows/OnboardingBar.h"
#include "windows/OnboardingChrome.h"
#include "windows/OnboardingFlow.h"
#include "windows/OnboardingPage.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace brx {
namespace {

using windows::OnboardingFlow;
using P = windows::OnboardingPage;

// The glass look's pages, first to last.
const std::vector<P> kGlassPages{P::welcome, P::name,  P::role,  P::places, P::inbox,  P::sample, P::voice,
                                 P::connect, P::people, P::day,  P::notes,  P::midday, P::home,   P::ready};

// Bounded waits on the X server and the event loop only.
bool within(const std::function<bool()>& done) { return QTest::qWaitFor(done, 5000); }

// One start of the app over the folders of the current home: its user
// defaults, its model (on a fake clock, the outside services at a fake
// server), its ordered quit and its windows, opened as at launch.
struct Start {
    Start(SecretStore& secrets, GlobalHotKey& keys) : defaults(UserDefaults::standard()) {
        const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Brenvix");
        QDir().mkpath(folder);
        world.folder = folder;
        AppModelEnv env = world.env();
        env.secrets = &secrets;
        env.defaults = &defaults;
        env.endpoints = Endpoints::under(server.baseUrl());
        env.http = &http;
        model = makeModel(env);
        modelHotKeys(*model) = &keys;
        quit = std::make_unique<shell::Quit>(*model);
        quit->clock = &world.clock;
        quit->install();
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        windows = std::make_unique<shell::WindowRegistry>(engine, *model);
        windows->openAtLaunch(defaults);
    }
    ~Start() {
        windows.reset();
        quit.reset();
        model.reset();
    }

    QQuickWindow* welcome() const { return windows->window(QString::fromLatin1(shell::kWelcomeWindow)); }
    QQuickWindow* main() const { return windows->window(QString::fromLatin1(shell::kMainWindow)); }
    OnboardingFlow* flow() const {
        return welcome() ? welcome()->property("flow").value<OnboardingFlow*>() : nullptr;
    }
    // The QML file of the page the welcome window draws.
    QString pageOnScreen() const {
        if (!welcome())
            return {};
        for (const QQuickItem* item : welcome()->findChildren<QQuickItem*>())
            if (item->metaObject()->indexOfProperty("currentFile") >= 0)
                return item->property("currentFile").toString();
        return {};
    }
    bool showing(P page) const {
        return flow() && flow()->step() == page && pageOnScreen() == windows::pageFile(page);
    }

    UserDefaults defaults;
    test::ModelWorld world;
    test::FakeHttpServer server;
    HttpClient http{world.clock};
    ModelHolder model;
    std::unique_ptr<shell::Quit> quit;
    QQmlEngine engine;
    std::unique_ptr<shell::WindowRegistry> windows;
};

class WelcomeWindowX11 : public test::AppWindowsX11 {
  protected:
    void SetUp() override {
        AppWindowsX11::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The show key as the app takes it from the X server; the others
        // have no action here and stay with the server.
        ASSERT_TRUE(keys.useX11());
        keys.registerKeys();
        ASSERT_TRUE(keys.isRegistered(GlobalHotKey::show));
    }
    void TearDown() override {
        if (!IsSkipped())
            keys.unregisterKeys();
        AppWindowsX11::TearDown();
    }

    void tap(KeySym sym) {
        press(sym, true);
        press(sym, false);
    }
    void chord(std::initializer_list<KeySym> held, KeySym sym) {
        for (KeySym k : held)
            press(k, true);
        tap(sym);
        for (auto it = std::rbegin(held); it != std::rend(held); ++it)
            press(*it, false);
    }

    // Minimises `window` as a window manager does at the user's click (the
    // display runs none): unmapped, and its WM_STATE iconic.
    void minimise(QWindow* window) {
        const ::Window id = ::Window(window->winId());
        XUnmapWindow(display, id);
        const Atom wmState = XInternAtom(display, "WM_STATE", False);
        const long iconic[2] = {3 /* IconicState */, 0 /* no icon window */};
        XChangeProperty(display, id, wmState, wmState, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(iconic), 2);
        XSync(display, False);
    }

    // The welcome window shown, in front and with the focus.
    static void activate(QQuickWindow* window) {
        ASSERT_TRUE(window);
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // Presses the bar's keys from the page on screen until `last` shows:
    // Escape where the bar offers its secondary action, Return elsewhere.
    // Gives the pages passed through, `last` included.
    std::vector<P> walkTo(Start& run, P last) {
        std::vector<P> reached{run.flow()->step()};
        const QMetaObject::Connection watch =
            QObject::connect(run.flow(), &OnboardingFlow::stepChanged, run.flow(),
                             [&reached, flow = run.flow()] { reached.push_back(flow->step()); });
        while (run.flow()->step() != last) {
            const P at = run.flow()->step();
            if (!within([&] { return run.showing(at); })) {
                ADD_FAILURE() << "the page " << windows::pageName(at).toStdString() << " does not show";
                break;
            }
            const bool secondary = windows::bar(windows::barInputs(*run.flow())).secondary.shown;
            tap(secondary ? XK_Escape : XK_Return);
            if (!within([&] { return run.flow()->step() != at; })) {
                ADD_FAILURE() << (secondary ? "Escape" : "Return") << " does nothing on the page "
                              << windows::pageName(at).toStdString();
                break;
            }
        }
        EXPECT_TRUE(within([&] { return run.showing(last); })) << windows::pageName(last).toStdString();
        QObject::disconnect(watch);
        return reached;
    }
    std::vector<P> pagesUpTo(P last) {
        return {kGlassPages.begin(), std::ranges::find(kGlassPages, last) + 1};
    }

    GlobalHotKey keys;
};

QStringList names(const std::vector<P>& pages) {
    QStringList out;
    for (P p : pages)
        out << windows::pageName(p);
    return out;
}

TEST_F(WelcomeWindowX11, AFreshStartOpensTheWelcomeWindowAlone) {
    Start run(secrets, keys);
    ASSERT_TRUE(run.welcome());
    EXPECT_TRUE(within([&] { return run.welcome()->isExposed(); }));
    EXPECT_TRUE(run.showing(P::welcome));
    EXPECT_TRUE(run.flow()->glass());
    EXPECT_TRUE(coreState(*run.model).prefs().demoMode);
    EXPECT_EQ(run.main(), nullptr);
}

TEST_F(WelcomeWindowX11, TheBarsKeysWalkEveryPageInOrder) {
    Start run(secrets, keys);
    activate(run.welcome());
    test::LogCapture log;
    EXPECT_EQ(names(walkTo(run, P::ready)), names(kGlassPages));
    // Each page made once, and drawn without a complaint.
    const QStringList said = log.take().filter(QStringLiteral("qml"), Qt::CaseInsensitive);
    EXPECT_TRUE(said.isEmpty()) << said.join(u'\n').toStdString();
    EXPECT_EQ(run.flow()->pageCount(), 14);
    EXPECT_EQ(run.flow()->pageIndex(), 13);
    EXPECT_TRUE(run.welcome()->isVisible());
    EXPECT_EQ(run.main(), nullptr);
}

TEST_F(WelcomeWindowX11, QuittingOnTheVoicePageResumesThereOnTheNextStart) {
    {
        Start run(secrets, keys);
        activate(run.welcome());
        EXPECT_EQ(names(walkTo(run, P::voice)), names(pagesUpTo(P::voice)));
        // Ctrl+Q once the application's loop runs (the application's quit
        // acts only then); the quit's end leaves the loop.
        QTimer::singleShot(0, [&] { chord({XK_Control_L}, XK_q); });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        watchdog.start(5000);
        EXPECT_EQ(QCoreApplication::exec(), 0) << "no quit within 5 seconds";
        EXPECT_TRUE(run.quit->isFinished());
        // Written by the quit, before any window went.
        EXPECT_EQ(Preferences::load(UserDefaults::standard()).onboardingStep, qint64(P::voice));
    }
    Start again(secrets, keys);
    ASSERT_TRUE(again.welcome());
    EXPECT_TRUE(within([&] { return again.showing(P::voice); }));
    EXPECT_EQ(again.main(), nullptr);
}

// Makes the autostart folder one that cannot be written to. Root writes into
// a read-only folder all the same, so for root a file stands where the
// folder should be.
void blockAutostart() {
    const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart");
    if (::geteuid() == 0) {
        test::put(folder, "not a folder");
        return;
    }
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
}

TEST_F(WelcomeWindowX11, FinishingAddsTheLoginItemAndSwapsTheWindowsForGood) {
    const struct {
        const char* what;
        bool blocked;
    } cases[] = {{"a writable autostart folder", false}, {"a read-only autostart folder", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScopedHome home(this->home() + QLatin1Char('/') + QString::number(&c - cases));
        if (c.blocked)
            blockAutostart();
        {
            Start run(secrets, keys);
            activate(run.welcome());
            walkTo(run, P::ready);
            tap(XK_Return);
            ASSERT_TRUE(within([&] { return run.main() && run.main()->isVisible(); })) << "no main window";
            EXPECT_TRUE(within([&] { return !run.welcome()->isVisible(); }));
            EXPECT_TRUE(coreState(*run.model).prefs().hasOnboarded);
            const auto& loops = coreState(*run.model).loops();
            EXPECT_TRUE(std::ranges::any_of(loops, [](const Loop& l) { return l.isDemo; })) << "no sample day";
            EXPECT_EQ(LoginItem::opensAtLogin(), !c.blocked);
            if (c.blocked) {
                EXPECT_EQ(listState(*run.model).lastError(), OnboardingFlow::loginItemProblem());
                EXPECT_EQ(listState(*run.model).lastErrorSource, (ErrorSource{ErrorSource::Kind::app, {}}));
            } else {
                EXPECT_TRUE(QFileInfo(LoginItem::autostartFilePath()).isFile());
                EXPECT_EQ(listState(*run.model).lastError(), std::nullopt);
            }
        }
        Start again(secrets, keys);
        ASSERT_TRUE(again.main());
        EXPECT_TRUE(within([&] { return again.main()->isVisible(); }));
        EXPECT_EQ(again.welcome(), nullptr);
    }
}

TEST_F(WelcomeWindowX11, CtrlAltSpaceIsPractisedOnTheHomePageAndOpensBrenvixWhenMinimised) {
    Start run(secrets, keys);
    activate(run.welcome());
    walkTo(run, P::home);
    ASSERT_TRUE(keys.isPractising);
    EXPECT_FALSE(run.flow()->shortcutTried());

    chord({XK_Control_L, XK_Alt_L}, XK_space);
    EXPECT_TRUE(within([&] { return run.flow()->shortcutTried(); })) << "the practice was not told";
    EXPECT_EQ(run.main(), nullptr) << "the practice opened the main window";
    EXPECT_TRUE(run.welcome()->isVisible());
    EXPECT_TRUE(run.showing(P::home));

    minimise(run.welcome());
    ASSERT_TRUE(within([&] { return !keys.isPractising; })) << "still practising while minimised";
    chord({XK_Control_L, XK_Alt_L}, XK_space);
    EXPECT_TRUE(within([&] { return run.main() && run.main()->isVisible(); })) << "the key did not open Brenvix";
    EXPECT_EQ(run.flow()->step(), P::home);
}

} // namespace
} // namespace brx

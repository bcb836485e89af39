// The where-you-are panel on a real X server: the test plays the window
// manager with xprop, and the panel follows the application in front and
// the title of a browser's window. Runs only on the throwaway Xvfb display
// that tests/run-with-xvfb.sh starts.
#include "capture/AskAnywherePanel.h"
#include "capture/WhereYouAre.h"
#include "capture/WhereYouAreCardModel.h"
#include "foundation/APIError.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "platform/FrontmostWindow.h"
#include "platform/WorkspaceEvents.h"
#include "platform/X11FloatingPanel.h"
#include "speech/DictationFixes.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickView>
#include <QSignalSpy>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <optional>

using namespace brx;

namespace {

// The fixture talks to the server over its own connection, apart from the one the watched code
// uses. Its windows are never mapped: only their properties and the root's matter to these tests.
class WhereYouAreX11 : public ::testing::Test {
  protected:
    // A skip or a failed assertion here keeps the test body from running, but GoogleTest still
    // calls TearDown, which is why `display` starts null and is checked there.
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("BRENVIX_XVFB_TEST") || qEnvironmentVariableIsEmpty("DISPLAY")) {
            GTEST_SKIP() << "sets the active window: runs only under tests/run-with-xvfb.sh";
        }
        if (QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty()) {
            GTEST_SKIP() << "needs xprop";
        }
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        root = DefaultRootWindow(display);
    }
    void TearDown() override {
        if (display) {
            // The active window lives on the root, which outlasts the test, so it is removed or
            // the next test would start with a stale window id. XCloseDisplay sends the buffered
            // request before it disconnects.
            XDeleteProperty(display, root, XInternAtom(display, "_NET_ACTIVE_WINDOW", False));
            XCloseDisplay(display);
        }
    }
    // Makes a window that an application can be recognised by from its WM_CLASS alone. The casts
    // are there because XClassHint has non-const fields; XSetClassHint only reads them.
    Window window(const char* instance, const char* className) {
        const Window w = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
        XClassHint hint{const_cast<char*>(instance), const_cast<char*>(className)};
        XSetClassHint(display, w, &hint);
        // xprop is another client, so the server must have the window before its id is passed on;
        // without the sync the request could still be in this connection's buffer.
        XSync(display, False);
        return w;
    }
    // Arguments go as a list without a shell, so a title with spaces or brackets needs no quoting.
    // A failed assertion returns from this helper only and the calling test goes on; its next wait
    // then fails too.
    static void xprop(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral("xprop"), args);
        ASSERT_TRUE(p.waitForFinished(5000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    static void setTitle(Window w, const QString& title) {
        // The format 8u writes the title as UTF-8, which the long dash in the browser titles
        // needs.
        xprop({QStringLiteral("-id"), QString::number(w), QStringLiteral("-f"), QStringLiteral("_NET_WM_NAME"),
               QStringLiteral("8u"), QStringLiteral("-set"), QStringLiteral("_NET_WM_NAME"), title});
    }
    static void activate(Window w) {
        // The root property holds one 32-bit window id, passed in hex: id 2097153 is written as
        // 0x200001.
        xprop({QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("_NET_ACTIVE_WINDOW"), QStringLiteral("32x"),
               QStringLiteral("-set"), QStringLiteral("_NET_ACTIVE_WINDOW"), QStringLiteral("0x%1").arg(w, 0, 16)});
    }

    Display* display = nullptr;
    Window root = 0;
};

// Follows a change from the root property through the watch and the events to the shared panel,
// and reads the outcome from the panel's card. No card window is attached here, so this needs no
// drawing on the X server.
TEST_F(WhereYouAreX11, AGmailTabInFirefoxArrivesAtGmailWithItsItemAndSlackAtSlack) {
    FrontAppWatch watch;
    ASSERT_TRUE(watch.start());
    WorkspaceEvents events;
    QObject::connect(&watch, &FrontAppWatch::frontAppChanged, &events, &WorkspaceEvents::frontAppChanged);
    QObject::connect(&watch, &FrontAppWatch::frontTitleChanged, &events, &WorkspaceEvents::frontTitleChanged);
    // The signals tell that something changed; this reader lets the title be asked for at any
    // moment. It holds `watch` by reference, which is sound because `watch` is declared before
    // `events` and so outlives it.
    events.frontTitleReader = [&watch] { return watch.frontTitle(); };

    test::ModelWorld world;
    OwnedModel modelOwned(world.env());
    AppModel& model = *modelOwned;
    coreState(model).mutatePrefs([](Preferences& p) {
        p.demoMode = false;
        p.showWhereYouAre = true;
        p.headsUpWhen = HeadsUpWhen::everyTime;
    });
    Loop budget = test::loop(QStringLiteral("budget"));
    budget.gmail = GmailRef{};
    budget.gmail->subject = QStringLiteral("Budget Q3");
    Loop chat = test::loop(QStringLiteral("chat"), Loop::Kind::reply, Loop::Source::slack);
    coreState(model).setLoops({budget, chat});
    windows::WhereYouArePanel& panel = windows::WhereYouArePanel::shared();
    // The panel is one object shared by the whole process, so whatever an earlier test left up is
    // put away before this model is watched.
    panel.hide();
    windows::watchWhereYouAre(model, events);

    const Window firefox = window("Navigator", "firefox");
    // The title is set before the window is activated, so it is already there when the change of
    // application is handled. It starts with the subject of the loop `budget`, which is how the
    // card comes to name that loop.
    setTitle(firefox, QStringLiteral("Budget Q3 - ana@example.com - Gmail \u2014 Mozilla Firefox"));
    QSignalSpy apps(&events, &WorkspaceEvents::frontAppChanged);
    activate(firefox);
    // wait() runs the event loop and counts only emissions that come while it runs, so nothing
    // between activate() and here may run the loop.
    ASSERT_TRUE(apps.wait(5000));
    EXPECT_EQ(watch.frontTitle(), QStringLiteral("Budget Q3 - ana@example.com - Gmail \u2014 Mozilla Firefox"));
    ASSERT_TRUE(panel.card());
    EXPECT_EQ(panel.card()->source, Loop::Source::gmail);
    EXPECT_EQ(panel.card()->here, QStringLiteral("budget"));

    // A new title of the window in front is read again.
    QSignalSpy titles(&events, &WorkspaceEvents::frontTitleChanged);
    // Firefox stays active, so only the title signal can report this. The card stays on Gmail, but
    // no loop has the subject "Inbox (2)", so `here` becomes empty.
    setTitle(firefox, QStringLiteral("Inbox (2) - ana@example.com - Gmail \u2014 Mozilla Firefox"));
    ASSERT_TRUE(titles.wait(5000));
    ASSERT_TRUE(panel.card());
    EXPECT_EQ(panel.card()->here, std::nullopt);

    // This window gets no title: Slack has to be recognised by its class.
    const Window slack = window("slack", "Slack");
    activate(slack);
    ASSERT_TRUE(apps.wait(5000));
    ASSERT_TRUE(panel.card());
    EXPECT_EQ(panel.card()->source, Loop::Source::slack);
    XDestroyWindow(display, firefox);
    XDestroyWindow(display, slack);
    panel.hide();
}

// Counts hidden windows as well as visible ones, so a leftover window that was merely hidden would
// still show up in the count.
int quickWindows() {
    int n = 0;
    for (QWindow* w : QGuiApplication::allWindows()) {
        if (qobject_cast<QQuickWindow*>(w)) {
            ++n;
        }
    }
    return n;
}

// Arriving at Gmail puts the card up in the panel's one window: shown, on
// every desktop, square and opaque without a compositor, and still one
// window after arrivals come and go.
// Its own name, so that it runs where Qt draws on the X server
// (x11-windows); elsewhere Qt has no X connection and it is skipped.
using WhereYouArePanelX11 = WhereYouAreX11;

TEST_F(WhereYouArePanelX11, ArrivingShowsTheCardInOneWindowOnEveryDesktop) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "draws the panel on the X server: runs with QT_QPA_PLATFORM=xcb";
    }
    FrontAppWatch watch;
    ASSERT_TRUE(watch.start());
    WorkspaceEvents events;
    QObject::connect(&watch, &FrontAppWatch::frontAppChanged, &events, &WorkspaceEvents::frontAppChanged);
    QObject::connect(&watch, &FrontAppWatch::frontTitleChanged, &events, &WorkspaceEvents::frontTitleChanged);
    events.frontTitleReader = [&watch] { return watch.frontTitle(); };

    test::ModelWorld world;
    OwnedModel modelOwned(world.env());
    AppModel& model = *modelOwned;
    coreState(model).mutatePrefs([](Preferences& p) {
        p.demoMode = false;
        p.showWhereYouAre = true;
        p.headsUpWhen = HeadsUpWhen::everyTime;
    });
    Loop budget = test::loop(QStringLiteral("budget"));
    budget.gmail = GmailRef{};
    budget.gmail->subject = QStringLiteral("Budget Q3");
    coreState(model).setLoops({budget});
    AskAnywhere ask;
    speech::PlainDictationPanel plain;
    speech::DictationFixes fixes(world.clock, plain);
    capture::AskAnywherePanel shown(ask, [&]() -> speech::DictationFixes& { return fixes; }, world.clock);
    shown.setModel(&model);
    windows::WhereYouArePanel& panel = windows::WhereYouArePanel::shared();
    panel.hide();
    panel.setWindow(&shown);
    // Counted after `shown` is built but before any arrival. The difference of 1 expected below
    // thus also says that the panel makes its window only when a card goes up.
    const int before = quickWindows();
    windows::watchWhereYouAre(model, events);

    const Window firefox = window("Navigator", "firefox");
    const Window other = window("xterm", "XTerm");
    setTitle(firefox, QStringLiteral("Budget Q3 - ana@example.com - Gmail \u2014 Mozilla Firefox"));
    QSignalSpy apps(&events, &WorkspaceEvents::frontAppChanged);
    // Each round leaves Gmail and comes back, giving three arrivals in six changes of application.
    // A window made per arrival would raise the count by 3 instead of 1.
    for (int round = 0; round < 3; ++round) {
        activate(other);
        ASSERT_TRUE(apps.wait(5000));
        activate(firefox);
        ASSERT_TRUE(apps.wait(5000));
    }
    ASSERT_TRUE(shown.window());
    EXPECT_EQ(shown.card(), capture::AskAnywherePanel::Card::whereYouAre);
    EXPECT_TRUE(shown.window()->isVisible());
    // Lets events still queued from showing the window be handled before its desktop is read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(isOnEveryDesktop(*shown.window()));
    EXPECT_EQ(quickWindows() - before, 1);
    const auto* card = qobject_cast<windows::WhereYouAreCardModel*>(shown.content());
    ASSERT_TRUE(card);
    // Together with the next check this requires `opaque` to be true, not merely equal to whatever
    // lacksCompositor() gives.
    EXPECT_EQ(card->property("opaque").toBool(), lacksCompositor());
    EXPECT_TRUE(lacksCompositor()); // Xvfb runs none

    panel.hide();
    // Hiding keeps the window object, so it can still be asked whether it is visible.
    EXPECT_FALSE(shown.window()->isVisible());
    // The shared panel outlives the local `shown`, so it has to let go of it before the test
    // returns.
    panel.setWindow(nullptr);
    XDestroyWindow(display, firefox);
    XDestroyWindow(display, other);
}

} // namespace

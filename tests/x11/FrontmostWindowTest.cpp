// The frontmost window on a real X server: the test plays the window manager,
// naming the active window on the root window. Runs only on the throwaway Xvfb
// display that tests/run-with-xvfb.sh starts.
#include "platform/FrontmostWindow.h"

#include "agents/AgentAsks.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "tests/support/ModelEnv.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <optional>

using namespace brx;

namespace {

// These tests set properties on the root window and on small windows of their own, then ask the
// platform functions what is in front. Those functions are given no display, so they see the
// test's changes only through the X server. That is why every helper ends with XSync: the server
// has handled the change before the next question is asked.
class FrontmostWindowX11 : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("BRENVIX_XVFB_TEST") || qEnvironmentVariableIsEmpty("DISPLAY")) {
            GTEST_SKIP() << "sets the active window: runs only under tests/run-with-xvfb.sh";
        }
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        root = DefaultRootWindow(display);
        active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    }
    // This also runs after SetUp has skipped, and then display is still null.
    void TearDown() override {
        if (!display)
            return;
        // The property belongs to the root window and would outlive this connection, so the next
        // test would start with an old active window. The test's own windows need no such care, as
        // the server destroys them when the connection closes.
        XDeleteProperty(display, root, active);
        XCloseDisplay(display);
    }

    Window window(const char* instance, const char* className) {
        // The window is not mapped: being in front is decided here by the root property alone, so
        // nothing has to be visible.
        const Window w = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
        // XClassHint has non-const pointers, but XSetClassHint just reads the strings, so casting
        // away const does no harm.
        XClassHint hint{const_cast<char*>(instance), const_cast<char*>(className)};
        XSetClassHint(display, w, &hint);
        XSync(display, False);
        return w;
    }
    void setActive(Window w) {
        // For format 32 Xlib reads its data as an array of long, even where long has 64 bits.
        // Window is an unsigned long, so its address can be passed as it is.
        XChangeProperty(display, root, active, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&w), 1);
        XSync(display, False);
    }

    void setText(Window w, const char* property, const char* text) {
        // Format 8 counts bytes and the closing zero is left out: "org.gnome.TextEditor" is stored
        // as 20 elements.
        XChangeProperty(display, w, XInternAtom(display, property, False), XInternAtom(display, "UTF8_STRING", False),
                        8, PropModeReplace, reinterpret_cast<const unsigned char*>(text), int(std::strlen(text)));
        XSync(display, False);
    }

    Display* display = nullptr;
    Window root = 0;
    Atom active = 0;
};

TEST_F(FrontmostWindowX11, TheApplicationInFrontIsNamedByItsDesktopIdElseItsClass) {
    const Window gtk = window("gnome-text-editor", "Gnome-text-editor");
    setText(gtk, "_GTK_APPLICATION_ID", "org.gnome.TextEditor");
    const Window kde = window("kate", "kate");
    // The property may hold a whole path. The expected id is the file name without its ending,
    // here "org.kde.kate".
    setText(kde, "_KDE_NET_WM_DESKTOP_FILE", "/usr/share/applications/org.kde.kate.desktop");
    const Window plain = window("xterm", "XTerm");
    // With an empty class the instance name is the last resort, so "tool" is expected.
    const Window instanceOnly = window("tool", "");
    struct Case {
        Window window;
        std::optional<QString> id;
    };
    const Case cases[] = {
        {gtk, QStringLiteral("org.gnome.TextEditor")},
        {kde, QStringLiteral("org.kde.kate")},
        {plain, QStringLiteral("XTerm")},
        {instanceOnly, QStringLiteral("tool")},
    };
    for (const Case& c : cases) {
        setActive(c.window);
        EXPECT_EQ(frontmostAppId(), c.id);
    }
    // With the property gone the answer has to be empty, not the id of the last case.
    XDeleteProperty(display, root, active);
    XSync(display, False);
    EXPECT_EQ(frontmostAppId(), std::nullopt);
}

TEST_F(FrontmostWindowX11, TheProcessInFrontIsTheOneItsWindowNames) {
    const Window withPid = window("editor", "Editor");
    // This must be a long, because Xlib reads a format 32 element as one; a 32-bit int would be
    // read past its end where long has 64 bits. No process 4242 is needed, as the number is
    // expected back just as the window states it.
    const long pid = 4242;
    XChangeProperty(display, withPid, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    const Window withoutPid = window("tool", "Tool");
    XSync(display, False);

    setActive(withPid);
    EXPECT_EQ(frontmostPid(), std::optional<qint64>(4242));
    // A window without the property gives no pid at all, rather than 0 or the 4242 of the window
    // before it.
    setActive(withoutPid);
    EXPECT_EQ(frontmostPid(), std::nullopt);
    XDeleteProperty(display, root, active);
    XSync(display, False);
    EXPECT_EQ(frontmostPid(), std::nullopt);
    XDestroyWindow(display, withPid);
    XDestroyWindow(display, withoutPid);
}

TEST_F(FrontmostWindowX11, TheActiveWindowsClassTellsWhetherTheUserIsAtACodingTool) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    installDefaultActions(model);
    const Window terminal = window("gnome-terminal-server", "Gnome-terminal");
    const Window browser = window("Navigator", "firefox");

    // No active window named: unknown, so not at a coding tool.
    XDeleteProperty(display, root, active);
    XSync(display, False);
    EXPECT_EQ(frontmostWindowClass(), std::nullopt);
    EXPECT_FALSE(agentsState(model).isAtAgent());

    setActive(terminal);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(frontmostWindowClass(), (WindowClass{"gnome-terminal-server", "Gnome-terminal"}));
    // No event loop runs between setActive and this check, so the state has to follow the switch
    // at the moment it is asked.
    EXPECT_TRUE(agentsState(model).isAtAgent());
    EXPECT_TRUE(agents::quietAtTerminalNow(model));

    setActive(browser);
    EXPECT_EQ(frontmostWindowClass(), (WindowClass{"Navigator", "firefox"}));
    EXPECT_FALSE(agentsState(model).isAtAgent());
    EXPECT_FALSE(agents::quietAtTerminalNow(model));

    // The active window went away: unknown, and nothing breaks.
    XDestroyWindow(display, terminal);
    // The server does not check the id stored in the property, so it now names a destroyed window.
    // Reading that window's class raises an X error, and Xlib's default handler would end the
    // process on it.
    setActive(terminal);
    EXPECT_EQ(frontmostWindowClass(), std::nullopt);
    EXPECT_FALSE(agentsState(model).isAtAgent());
    XDestroyWindow(display, browser);
}

// The watch names the application that came to the front: by the
// desktop-file id its window carries, else by its class; a second window of
// the same application is no change.
TEST_F(FrontmostWindowX11, TheWatchSeesEachApplicationThatComesToTheFront) {
    const Window terminal = window("gnome-terminal-server", "Gnome-terminal");
    const Window secondTerminal = window("gnome-terminal-server", "Gnome-terminal");
    const Window files = window("org.gnome.Nautilus", "Org.gnome.Nautilus");
    setText(files, "_GTK_APPLICATION_ID", "org.gnome.Nautilus");
    const Window konsole = window("konsole", "konsole");
    setText(konsole, "_KDE_NET_WM_DESKTOP_FILE", "/usr/share/applications/org.kde.konsole.desktop");
    // With both names empty and no desktop id, this window can be active and still give no
    // application.
    const Window nameless = window("", "");
    XDeleteProperty(display, root, active);
    XSync(display, False);

    FrontAppWatch watch;
    ASSERT_TRUE(watch.start());
    // The spy is attached after start, so the counts below hold just the changes that follow it.
    QSignalSpy changes(&watch, &FrontAppWatch::frontAppChanged);
    // Makes one switch and returns the id from the newest signal. The count is taken before the
    // switch, so a signal that arrives during it is not waited for again. The text "(none came)"
    // keeps a timeout apart from nullopt, which is a valid answer here.
    const auto next = [&changes](Window w, auto&& set) {
        const qsizetype before = changes.size();
        set(w);
        if (changes.size() == before && !changes.wait(5000)) return std::optional<QString>(QStringLiteral("(none came)"));
        return changes.last().at(0).value<std::optional<QString>>();
    };
    const auto activate = [this](Window w) { setActive(w); };

    EXPECT_EQ(next(terminal, activate), QStringLiteral("Gnome-terminal"));
    // The server has sent the change by the time XSync returns: the watch
    // reads it here, on its own, before the next switch.
    setActive(secondTerminal);
    QCoreApplication::processEvents();
    EXPECT_EQ(next(files, activate), QStringLiteral("org.gnome.Nautilus"));
    // One signal is for the terminal and one for files; a report for secondTerminal would make it
    // 3.
    EXPECT_EQ(changes.size(), 2) << "the terminal's second window is the same application";
    EXPECT_EQ(next(konsole, activate), QStringLiteral("org.kde.konsole"));
    EXPECT_EQ(next(nameless, activate), std::nullopt);
    // Back to a named application first: nameless has already given nullopt, so losing the active
    // window straight after it would be no change to report.
    EXPECT_EQ(next(terminal, activate), QStringLiteral("Gnome-terminal"));
    // The lambda ignores its window, so root is passed merely to fill the argument.
    EXPECT_EQ(next(root, [this](Window) {
                  XDeleteProperty(display, root, active);
                  XSync(display, False);
              }),
              std::nullopt)
        << "no active window";

    for (const Window w : {terminal, secondTerminal, files, konsole, nameless})
        XDestroyWindow(display, w);
}

} // namespace

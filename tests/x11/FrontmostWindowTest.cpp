// The frontmost window on a real X server: the test plays the window manager,
// naming the active window on the root window. Runs only on the throwaway Xvfb
// display that tests/run-with-xvfb.sh starts.
#include "platform/FrontmostWindow.h"

#include "agents/AgentAsks.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "tests/support/ModelEnv.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <optional>

using namespace brx;

namespace {

class FrontmostWindowX11 : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("BRENVIX_XVFB_TEST") || qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "sets the active window: runs only under tests/run-with-xvfb.sh";
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        root = DefaultRootWindow(display);
        active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    }
    void TearDown() override {
        if (!display)
            return;
        XDeleteProperty(display, root, active);
        XCloseDisplay(display);
    }

    Window window(const char* instance, const char* className) {
        const Window w = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
        XClassHint hint{const_cast<char*>(instance), const_cast<char*>(className)};
        XSetClassHint(display, w, &hint);
        XSync(display, False);
        return w;
    }
    void setActive(Window w) {
        XChangeProperty(display, root, active, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&w), 1);
        XSync(display, False);
    }

    Display* display = nullptr;
    Window root = 0;
    Atom active = 0;
};

TEST_F(FrontmostWindowX11, TheActiveWindowsClassTellsWhetherTheUserIsAtACodingTool) {
    AppModel model(test::modelEnv());
    model.installDefaultActions();
    const Window terminal = window("gnome-terminal-server", "Gnome-terminal");
    const Window browser = window("Navigator", "firefox");

    // No active window named: unknown, so not at a coding tool.
    XDeleteProperty(display, root, active);
    XSync(display, False);
    EXPECT_EQ(frontmostWindowClass(), std::nullopt);
    EXPECT_FALSE(model.agents().isAtAgent());

    setActive(terminal);
    EXPECT_EQ(frontmostWindowClass(), (WindowClass{"gnome-terminal-server", "Gnome-terminal"}));
    EXPECT_TRUE(model.agents().isAtAgent());
    EXPECT_TRUE(agents::quietAtTerminalNow(model));

    setActive(browser);
    EXPECT_EQ(frontmostWindowClass(), (WindowClass{"Navigator", "firefox"}));
    EXPECT_FALSE(model.agents().isAtAgent());
    EXPECT_FALSE(agents::quietAtTerminalNow(model));

    // The active window went away: unknown, and nothing breaks.
    XDestroyWindow(display, terminal);
    setActive(terminal);
    EXPECT_EQ(frontmostWindowClass(), std::nullopt);
    EXPECT_FALSE(model.agents().isAtAgent());
    XDestroyWindow(display, browser);
}

} // namespace

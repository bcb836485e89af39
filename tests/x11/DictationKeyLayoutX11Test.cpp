// Which dictation keys are watched on which keyboard layout, against a real
// X server: on the throwaway Xvfb display of tests/run-with-xvfb.sh only,
// since it switches the layout.
#include "platform/KeyWatcher.h"
#include "speech/DictationKey.h"
#include "speech/DictationKeyWatcher.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace brx;

namespace {

// Waits for setxkbmap to end, so a caller goes on only once the switch was made or refused. A
// program that can't start, a crash, a non-zero exit code or ten seconds without an end all give
// false.
bool setLayout(const char* layout) {
    QProcess p;
    p.start(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), QString::fromLatin1(layout)});
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

class DictationKeyLayoutX11 : public ::testing::Test {
  protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("BRENVIX_XVFB_TEST") || qEnvironmentVariableIsEmpty("DISPLAY")) {
            GTEST_SKIP() << "switches the keyboard layout: runs only under tests/run-with-xvfb.sh";
        }
        // On the Xvfb run a missing tool is a failure, not a skip, so the layout checks can't
        // silently drop out.
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("setxkbmap")).isEmpty())
            << "setxkbmap is missing (scripts/install-deps installs it)";
    }
    void TearDown() override {
        // googletest calls TearDown even after SetUp skipped; without this check a skipped run
        // would switch the layout of the user's own display.
        if (!IsSkipped()) {
            EXPECT_TRUE(setLayout("us"));
        }
    }
};

TEST_F(DictationKeyLayoutX11, RightAltIsNotWatchedWhereItIsAltGr) {
    using speech::KeyWatchOutcome;
    const std::uint16_t alt = speech::holdKeyCodes(DictationHoldKey::rightOption).code;
    const std::uint16_t ctrl = speech::holdKeyCodes(DictationHoldKey::rightControl).code;
    const auto handler = [](std::uint32_t, std::uint16_t, std::uint64_t) {};

    ASSERT_TRUE(setLayout("us"));
    EXPECT_EQ(KeyWatcher::shiftsLevel(alt), false);
    {
        // Scoped so that this watcher is gone before the layout changes under it.
        speech::DictationKeyWatcher watcher;
        // Settles the Wayland question as no, whatever session the test is started from.
        watcher.onWayland = [] { return false; };
        EXPECT_EQ(watcher.start(DictationHoldKey::rightOption, handler), KeyWatchOutcome::watching);
        EXPECT_EQ(watcher.note(), std::nullopt);
    }

    ASSERT_TRUE(setLayout("de"));
    // On the German layout Right Alt is AltGr (with Q it types @), so holding it to dictate would
    // get in the way of typing.
    EXPECT_EQ(KeyWatcher::shiftsLevel(alt), true);
    EXPECT_EQ(KeyWatcher::shiftsLevel(ctrl), false);
    speech::DictationKeyWatcher watcher;
    watcher.onWayland = [] { return false; };
    EXPECT_EQ(watcher.start(DictationHoldKey::rightOption, handler), KeyWatchOutcome::keyShiftsLevel);
    ASSERT_TRUE(watcher.note());
    EXPECT_TRUE(watcher.note()->startsWith(QStringLiteral("Right Alt types characters on this keyboard layout")));
    // The same watcher starts again after its refusal: a key that can be watched must also clear
    // the note the refusal left.
    EXPECT_EQ(watcher.start(DictationHoldKey::rightControl, handler), KeyWatchOutcome::watching);
    EXPECT_EQ(watcher.note(), std::nullopt);
}

TEST_F(DictationKeyLayoutX11, TheReleasePollSeesWhetherTheKeyIsHeld) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const std::uint16_t ctrl = speech::holdKeyCodes(DictationHoldKey::rightControl).code;
    // XTest takes this server's own keycode, not the code the watcher uses; 0 means that no key
    // carries the keysym.
    const KeyCode rightCtrl = XKeysymToKeycode(display, XK_Control_R);
    ASSERT_NE(rightCtrl, 0);
    EXPECT_EQ(KeyWatcher::isHeld(ctrl), false);
    XTestFakeKeyEvent(display, rightCtrl, True, CurrentTime);
    // Sends the buffered event and waits until the server has handled it; otherwise the poll could
    // ask before the key is down.
    XSync(display, False);
    EXPECT_EQ(KeyWatcher::isHeld(ctrl), true);
    EXPECT_EQ(KeyWatcher::isHeld(speech::holdKeyCodes(DictationHoldKey::rightOption).code), false);
    XTestFakeKeyEvent(display, rightCtrl, False, CurrentTime);
    XSync(display, False);
    EXPECT_EQ(KeyWatcher::isHeld(ctrl), false);
    // Escape is not down either, but the answer is no value rather than false: "can't tell" stays
    // distinct from "released".
    EXPECT_EQ(KeyWatcher::isHeld(KeyWatcher::escapeKey), std::nullopt);
    XCloseDisplay(display);
}

} // namespace

// Ask anywhere held on a real X server: Ctrl+Alt+A held 1.5 s with XTest
// (the server repeating the key every 20 ms) starts listening once and
// stops it once. Runs only on the throwaway Xvfb display that
// tests/run-with-xvfb.sh starts.
#include "capture/AskAnywhere.h"

#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/Problems.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"
#include "ui/GlobalHotKey.h"

#include <QTest>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <memory>
#include <optional>
#include <vector>

#include "tests/support/X11FastRepeat.h"

using namespace brx;

namespace {

// Kept apart from the fakes because the ask creates those through its factories, leaving the test
// no handle on them.
struct Counts {
    int recognisers = 0;
    int audioStarts = 0;
    int audioStops = 0;
    int audioEnded = 0;
};

class CountingRecogniser final : public AskRecogniser {
  public:
    // Counting in the constructor catches a second recogniser even if it is never begun.
    explicit CountingRecogniser(Counts& counts) : counts_(counts) { ++counts_.recognisers; }
    // The result callback is dropped, so no words ever arrive and the counts depend on the keys
    // alone.
    void begin(OnResult) override {}
    void feed(const std::vector<float>&) override {}
    void endAudio() override { ++counts_.audioEnded; }
    void cancel() override {}

  private:
    Counts& counts_;
};

class CountingAudio final : public AskAudio {
  public:
    explicit CountingAudio(Counts& counts) : counts_(counts) {}
    // Neither callback is kept or called: the microphone never reports that it opened, and no
    // samples flow.
    void start(Microphone::OnAudio, Microphone::OnOpened) override { ++counts_.audioStarts; }
    void stop() override { ++counts_.audioStops; }

  private:
    Counts& counts_;
};

TEST(AskAnywhereX11, HoldingTheAskKeyListensOnce) {
    if (qEnvironmentVariableIsEmpty("BRENVIX_XVFB_TEST") || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "presses keys: runs only under tests/run-with-xvfb.sh";
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);

    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    AskAnywhere ask;
    Counts counts;
    // Both factories are set before any key is pressed, so the hold reaches these fakes.
    ask.makeRecogniser = [&](const QLocale&) { return std::make_unique<CountingRecogniser>(counts); };
    ask.makeAudio = [&] { return std::make_unique<CountingAudio>(counts); };

    GlobalHotKey keys;
    ASSERT_TRUE(keys.useX11());
    keys.onAdd = [](unsigned long) {};
    keys.onNextAgent = [] {};
    keys.onAsk = [&](bool down) {
        if (down)
            ask.keyDown(model);
        else
            ask.keyUp();
    };
    keys.registerKeys();
    keys.setAskKey(true);
    ASSERT_TRUE(keys.isRegistered(GlobalHotKey::ask));

    const auto press = [&](KeySym sym, bool down) {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, sym), down ? True : False, CurrentTime);
        XSync(display, False);
    };
    {
        // The block ends the fast repeat before the display it was given is closed.
        test::FastRepeat repeat(display);
        // The modifiers go down first, so that A arrives as Ctrl+Alt+A; they are let go in the
        // reverse order.
        press(XK_Control_L, true);
        press(XK_Alt_L, true);
        press(XK_a, true);
        // At one repeat every 20 ms, 1500 ms leaves room for up to 75 repeats, each a chance to
        // start a second session wrongly.
        QTest::qWait(1500);
        EXPECT_TRUE(ask.listening());
        press(XK_a, false);
        press(XK_Alt_L, false);
        press(XK_Control_L, false);
        // XSync only ensures that the server has taken the release; the hot key hears of it later,
        // through the event loop.
        EXPECT_TRUE(test::spinUntil([&] { return !ask.keysDown(); }));
        // Leaves time for a late repeat or a second stop to show up in the counts below.
        QTest::qWait(50);
    }
    // One session with one of each count shows that the repeats neither restarted the listening
    // nor ended it early.
    EXPECT_EQ(ask.session(), 1);
    EXPECT_EQ(counts.recognisers, 1);
    EXPECT_EQ(counts.audioStarts, 1);
    EXPECT_EQ(counts.audioStops, 1);
    EXPECT_EQ(counts.audioEnded, 1);

    keys.unregisterKeys();
    QTest::qWait(20);
    XCloseDisplay(display);
}

} // namespace

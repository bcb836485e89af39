/*
 * Drives one DictationKeyWatcher through replaceable callbacks, so no real display, keyboard
 * layout or key watcher is touched. A table of steps changes the faked answers between calls to
 * start(). The watcher remembers what it last logged, so the order of the steps matters. The
 * captured log and the notes shown to the user are checked at the end.
 */
#include "speech/DictationKeyWatcher.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace brx::speech {
namespace {

// The outcomes through the seams: no watcher is made where none can run, no
// start is tried again on its own, and the log says each change once.
TEST(DictationKeyWatcher, SaysOnceWhyTheKeyIsNotWatched) {
    DictationKeyWatcher watcher;
    bool wayland = true;
    std::optional<bool> shifts = false;
    int starts = 0;
    watcher.onWayland = [&] { return wayland; };
    watcher.shiftsLevel = [&](std::uint16_t) { return shifts; };
    // A null pointer plays a watcher that failed to start; start() must report it as noX11, the
    // same outcome as Wayland.
    watcher.startWatcher = [&](DictationKeyWatcher::Handler) {
        ++starts;
        return std::shared_ptr<KeyWatcher>();
    };
    const auto handler = [](std::uint32_t, std::uint16_t, std::uint64_t) {};

    test::LogCapture log;
    struct Step {
        const char* name;
        bool wayland;
        std::optional<bool> shifts;
        KeyWatchOutcome outcome;
        int starts;
    };
    // The starts column is a running total: it stays 0 while Wayland, a missing X server or AltGr
    // rules the watch out, then grows by one for each further call to start().
    const Step steps[] = {
        {"Wayland", true, false, KeyWatchOutcome::noX11, 0},
        {"Wayland again", true, false, KeyWatchOutcome::noX11, 0},
        {"no X server to ask", false, std::nullopt, KeyWatchOutcome::noX11, 0},
        {"AltGr", false, true, KeyWatchOutcome::keyShiftsLevel, 0},
        {"a watcher that cannot start", false, false, KeyWatchOutcome::noX11, 1},
        {"and again at the next setting", false, false, KeyWatchOutcome::noX11, 2},
    };
    for (const Step& s : steps) {
        wayland = s.wayland;
        shifts = s.shifts;
        EXPECT_EQ(watcher.start(DictationHoldKey::rightOption, handler), s.outcome) << s.name;
        EXPECT_EQ(starts, s.starts) << s.name;
    }
    // Five steps end in noX11 but give two lines: one for the first three, and one after AltGr
    // changed the outcome in between. The sixth step repeats the fifth and logs nothing.
    EXPECT_EQ(log.all().count(QStringLiteral("key tap couldn't be created: no X11 session")), 2)
        << log.all().toStdString();
    EXPECT_EQ(log.all().count(QStringLiteral("shifts the keyboard layout")), 1);

    EXPECT_EQ(keyWatchNote(KeyWatchOutcome::noX11, DictationHoldKey::rightControl),
              QStringLiteral("Voice typing needs an X11 session: it can't hear the dictation key or type into other "
                             "apps here."));
    EXPECT_EQ(keyWatchNote(KeyWatchOutcome::keyShiftsLevel, DictationHoldKey::rightOption),
              QStringLiteral("Right Alt types characters on this keyboard layout (it is AltGr), so it can't be the "
                             "dictation key. Choose Right Ctrl or Right Super."));
    EXPECT_EQ(keyWatchNote(KeyWatchOutcome::watching, DictationHoldKey::rightOption), std::nullopt);
}

} // namespace
} // namespace brx::speech

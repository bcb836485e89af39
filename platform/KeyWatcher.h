#pragma once

// Watches the keyboard across all applications for dictation: every key press
// and every change of the modifier keys is reported to a handler on the main
// thread, and while the owner says that Escape belongs to it, Escape presses
// are kept from the other applications.
//
// On Linux this runs on X11: the key events that the server records for us
// (the RECORD extension: every press, those of auto-repeat included, and every
// release), read on a thread of its own, and a grab of the Escape key (with
// its NumLock and CapsLock variants) held exactly while `escapeIsOurs` is
// true. The grab keeps Escape presses from the other applications, not their
// releases. Where there is no X server to watch (no DISPLAY, Wayland without
// XWayland, no RECORD extension), `start()` gives false. Key events are never
// logged or stored.
//
// The reported codes are those the dictation code works with: the event type
// (key down 10, modifiers changed 12), a key code (Escape 53, right Option 61;
// see the constants below) and the modifier flags as bits (see `Flag`).

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace brx {

class KeyWatcher {
public:
    // Receives every reported event: the event type, the key code and the
    // modifier flags as they are after the event. Always on the main thread.
    using Handler = std::function<void(std::uint32_t type, std::uint16_t keyCode, std::uint64_t flags)>;

    // Event types.
    static constexpr std::uint32_t keyDown = 10;
    static constexpr std::uint32_t flagsChanged = 12;

    // Key codes. Keys that are neither Escape nor a modifier are reported as
    // `otherKey`.
    static constexpr std::uint16_t escapeKey = 53;
    static constexpr std::uint16_t commandKey = 55; // left Super
    static constexpr std::uint16_t rightCommandKey = 54; // right Super
    static constexpr std::uint16_t shiftKey = 56;
    static constexpr std::uint16_t capsLockKey = 57;
    static constexpr std::uint16_t optionKey = 58; // left Alt
    static constexpr std::uint16_t controlKey = 59;
    static constexpr std::uint16_t rightShiftKey = 60;
    static constexpr std::uint16_t rightOptionKey = 61; // right Alt, AltGr
    static constexpr std::uint16_t rightControlKey = 62;
    static constexpr std::uint16_t otherKey = 0xFFFF;

    // Modifier flag bits: one per side of each modifier, and one per modifier
    // set while either side is down. Caps Lock's bit is its lock state.
    enum Flag : std::uint64_t {
        leftControlFlag = 0x01,
        leftShiftFlag = 0x02,
        rightShiftFlag = 0x04,
        leftCommandFlag = 0x08,
        rightCommandFlag = 0x10,
        leftOptionFlag = 0x20,
        rightOptionFlag = 0x40,
        rightControlFlag = 0x2000,
        capsLockFlag = 0x10000,
        shiftFlag = 0x20000,
        controlFlag = 0x40000,
        optionFlag = 0x80000,
        commandFlag = 0x100000,
    };

    // A watcher that watches nothing yet. `startTimeout` bounds how long
    // `start()` waits for the watching thread to be ready.
    static std::shared_ptr<KeyWatcher> make(Handler handler,
                                            std::chrono::milliseconds startTimeout = std::chrono::seconds(5));

    ~KeyWatcher();
    KeyWatcher(const KeyWatcher&) = delete;
    KeyWatcher& operator=(const KeyWatcher&) = delete;

    // Starts watching; blocks until the watching thread is ready or could not
    // be, at most the start timeout. False when watching could not start (no
    // X server, no XInput2, no application object to deliver to, a time-out,
    // or the watcher was started or stopped before); then no thread remains.
    // Main thread; once per watcher.
    bool start();

    // Ends watching: releases the Escape grab and ends the thread. A stopped
    // watcher does not start again. Main thread; safe to call at any time.
    void stop();

    // Whether the right-hand key reported as `keyCode` (right Alt, Ctrl or
    // Super) shifts the level of the current keyboard layout (ISO_Level3_Shift or Mode_switch, as right Alt does on
    // German or French layouts, where it types characters such as "@" and
    // "€" together with other keys); false for other codes, none when there
    // is no X server to ask. Asks the server once per call. Main thread.
    static std::optional<bool> shiftsLevel(std::uint16_t keyCode);
    // Whether that right-hand key is held down now, asked of the server (the
    // dictation's release poll, which makes up for a missed release); none
    // for other codes and without an X server. Main thread.
    static std::optional<bool> isHeld(std::uint16_t keyCode);

    // Whether Escape presses belong to the owner and are kept from other
    // applications. Any thread.
    void setEscapeIsOurs(bool ours);
    bool escapeIsOurs() const;

    struct State;

private:
    explicit KeyWatcher(Handler handler, std::chrono::milliseconds startTimeout);
    std::shared_ptr<State> state;
};

} // namespace brx

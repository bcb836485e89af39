#pragma once

// The gesture of the dictation key: one modifier key (right Alt, right Super
// or right Ctrl, as the user chose). Holding it dictates while it is held; a
// double tap starts a hands-free dictation that runs until the key is tapped
// again, Escape is pressed or 300 s pass; a quick single tap, or the key used
// together with other keys as an ordinary modifier, dictates nothing.
//
// `DictationKey` is the state machine: it takes one event and gives at most
// one action, and knows nothing of microphones, text or time.
// `dictationKeyEvent` turns the key watcher's raw events into its events.
// `DictationKeyDriver` runs the machine with its timers on a clock and hands
// each action to the dictation's steps.

#include "state/SettingsRecords.h"

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>

namespace brx {
class Clock;
} // namespace brx

namespace brx::speech {

class DictationKey {
  public:
    enum class State { idle, armed, tapped, holding, locking, locked, finishing, spoiled };
    // `downClean` and `downNotClean` are the key going down with no other
    // modifier held, and with one; `otherModifier` (another modifier changed)
    // and `otherKey` (another key pressed) act alike.
    enum class Event {
        downClean,
        downNotClean,
        up,
        otherModifier,
        otherKey,
        escape,
        armingOver,
        tapWindowOver,
        holdWatchOver,
        reset,
    };
    enum class Action { startArming, cancelArming, startTapWindow, beginHolding, beginHandsFree, startHoldWatch, finish, cancel };

    State state() const { return state_; }
    // Only for a refused hands-free start, which puts the machine back idle.
    void setState(State state) { state_ = state; }

    // One step of the transition table.
    std::optional<Action> handle(Event event);

  private:
    State state_ = State::idle;
};

// The numbers of the chosen key in the key watcher's terms: its key code, the
// flag its own side sets, the other modifiers that make a press not clean,
// the flag of the other side of the same modifier, and the flag the release
// poll reads.
struct HoldKeyCodes {
    std::uint16_t code;
    std::uint64_t downFlag;
    std::uint64_t otherModifiers;
    std::uint64_t otherSideFlag;
    std::uint64_t pollFlag;
};
HoldKeyCodes holdKeyCodes(DictationHoldKey key);

// What the dictation knows when a raw event comes in.
struct DictationKeyContext {
    DictationHoldKey key = DictationHoldKey::rightOption; // right Alt when there is no model
    DictationKey::State state = DictationKey::State::idle;
    bool captureOpen = false;
    // Seconds since the microphone was opened for the last press.
    double sincePressed = 0;
};

// The machine's event for one raw event of the key watcher (its type, key
// code and modifier flags), or none when it is to be ignored: another key or
// modifier more than 1 s into an open capture, or another key during a
// hands-free dictation, or an event type that is neither a key press nor a
// change of the modifiers.
std::optional<DictationKey::Event> dictationKeyEvent(std::uint32_t type, std::uint16_t code, std::uint64_t flags,
                                                     const DictationKeyContext& context);

// Runs the machine: feeds it events, performs each action through `steps`
// and keeps its three timers (0.2 s arming, 0.4 s tap window, 300 s hands-free
// limit, the last shared with the release poll) on `clock`. Main thread.
class DictationKeyDriver {
  public:
    static constexpr double kArmingSeconds = 0.2;
    static constexpr double kTapWindowSeconds = 0.4;
    static constexpr double kHoldWatchSeconds = 300;
    static constexpr double kPollSeconds = 0.5;
    static constexpr double kSpoilsWithinSeconds = 1;

    // What the dictation does for the actions, in the order each action
    // runs them. Unset steps do nothing (`begin` then counts as refused).
    struct Steps {
        std::function<void()> openMicrophone;
        std::function<void()> showPillEarly;
        std::function<void()> dropEarlyStart;
        // Begins a held (false) or hands-free (true) dictation; false when it
        // was refused.
        std::function<bool(bool handsFree)> begin;
        std::function<void()> finish;
        std::function<void()> cancel;
        // Whether a microphone capture is open.
        std::function<bool()> captureOpen;
        // Whether the chosen key is held now, for the release poll
        // (KeyWatcher::isHeld).
        std::function<bool()> keyHeld;
        // Whether Escape now belongs to the dictation (hands-free running).
        std::function<void(bool ours)> escapeIsOurs;
    };

    // Its waits end with it.
    DictationKeyDriver(Clock& clock, Steps steps);

    DictationKey::State state() const { return key_.state(); }
    // Feeds one event, performs its action, then tells who owns Escape.
    void handle(DictationKey::Event event);
    // Feeds one raw event of the key watcher, translated for `key`. The 1 s
    // rule counts from the last time the driver opened the microphone.
    void keyEvent(std::uint32_t type, std::uint16_t code, std::uint64_t flags, DictationHoldKey key);
    // Starts the release poll of a dictation that began: every 0.5 s it
    // sends `up` when the key is no longer held or 300 s have passed.
    void watchRelease();
    // Ends the release poll or the hands-free limit, whichever runs.
    void stopWatchingRelease() { ++holdWatch_; }

  private:
    void perform(DictationKey::Action action);
    // A wait of `seconds` that sends `event` unless its slot was cancelled
    // (a newer generation) meanwhile.
    void after(double seconds, const quint64& slot, DictationKey::Event event);
    void pollAfter(quint64 generation, double startedAt);
    void openMicrophone();

    Clock& clock_;
    QObject alive_; // the context of every wait
    Steps steps_;
    DictationKey key_;
    std::optional<double> pressedAt_;
    // The generation of each timer: cancelling one moves its generation on.
    quint64 arming_ = 0;
    quint64 tapWindow_ = 0;
    quint64 holdWatch_ = 0;
};

} // namespace brx::speech

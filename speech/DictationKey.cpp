/*
 * Turns raw keyboard events into the steps of hold-to-talk and hands-free dictation. keyEvent has
 * dictationKeyEvent translate the raw event, DictationKey picks the new state and an action, and
 * perform carries the action out through the callbacks in steps_. Timers started there come back
 * as further events through handle. DictationKey has no clock of its own; the driver's counters
 * arming_, tapWindow_ and holdWatch_ make outdated timers harmless.
 */
#include "speech/DictationKey.h"

#include "foundation/Clock.h"
#include "platform/KeyWatcher.h"

namespace brx::speech {

using State = DictationKey::State;
using Event = DictationKey::Event;
using Action = DictationKey::Action;

// Holding runs idle, armed, holding, idle; a double tap runs idle, armed, tapped, locking, locked,
// finishing, idle. The state is already the new one when the action is returned. An empty result
// means no action, though the state may have changed.
std::optional<Action> DictationKey::handle(Event event) {
    // One cell of the table: the new state and the action; a cell that
    // leaves the state as it is and does nothing returns early.
    const auto to = [this](State next, std::optional<Action> action = std::nullopt) {
        state_ = next;
        return action;
    };
    // Taken before the table so that it works from every state. The action depends on what is
    // running: an early start is dropped, a dictation is cancelled, and in finishing nothing is
    // left to do, as finish was already given.
    if (event == Event::reset) {
        switch (state_) {
        case State::armed: return to(State::idle, Action::cancelArming);
        case State::holding:
        case State::locking:
        case State::locked: return to(State::idle, Action::cancel);
        default: return to(State::idle);
        }
    }
    const bool other = event == Event::otherModifier || event == Event::otherKey;
    switch (state_) {
    case State::idle:
        if (event == Event::downClean) return to(State::armed, Action::startArming);
        if (event == Event::downNotClean) return to(State::spoiled);
        return std::nullopt;
    case State::armed:
        if (event == Event::up) return to(State::tapped, Action::startTapWindow);
        // Another key makes this a shortcut. spoiled then lasts until the hold key is released, so
        // keeping it down doesn't begin a dictation.
        if (other || event == Event::escape) return to(State::spoiled, Action::cancelArming);
        if (event == Event::armingOver) return to(State::holding, Action::beginHolding);
        return std::nullopt;
    case State::tapped:
        if (event == Event::downClean) return to(State::locking, Action::beginHandsFree);
        if (event == Event::downNotClean) return to(State::spoiled);
        if (other || event == Event::escape || event == Event::tapWindowOver) return to(State::idle);
        return std::nullopt;
    case State::holding:
        if (event == Event::up) return to(State::idle, Action::finish);
        if (other || event == Event::escape) return to(State::spoiled, Action::cancel);
        return std::nullopt;
    case State::locking:
        if (event == Event::up) return to(State::locked, Action::startHoldWatch);
        if (other || event == Event::escape) return to(State::spoiled, Action::cancel);
        // The key is still down here, so the state becomes spoiled and the release that follows
        // only leads back to idle.
        if (event == Event::holdWatchOver) return to(State::spoiled, Action::finish);
        return std::nullopt;
    case State::locked:
        // finishing absorbs the release of this press. Escape and the time limit go straight to
        // idle, since the hold key is up in this state.
        if (event == Event::downClean) return to(State::finishing, Action::finish);
        if (event == Event::escape) return to(State::idle, Action::cancel);
        if (event == Event::holdWatchOver) return to(State::idle, Action::finish);
        return std::nullopt;
    case State::finishing:
    case State::spoiled:
        // A press that arrives without a release before it still counts as a new one, so a lost
        // release doesn't block the key.
        if (event == Event::downClean) return to(State::armed, Action::startArming);
        if (event == Event::downNotClean) return to(State::spoiled);
        if (event == Event::up) return to(State::idle);
        return std::nullopt;
    }
    return std::nullopt;
}

HoldKeyCodes holdKeyCodes(DictationHoldKey key) {
    using K = KeyWatcher;
    constexpr std::uint64_t modifiers = K::shiftFlag | K::controlFlag | K::optionFlag | K::commandFlag;
    switch (key) {
    case DictationHoldKey::rightCommand:
        return {K::rightCommandKey, K::rightCommandFlag, modifiers & ~std::uint64_t(K::commandFlag), K::leftCommandFlag,
                K::commandFlag};
    case DictationHoldKey::rightControl:
        return {K::rightControlKey, K::rightControlFlag, modifiers & ~std::uint64_t(K::controlFlag), K::leftControlFlag,
                K::controlFlag};
    case DictationHoldKey::rightOption: break;
    }
    // The key's own general flag is left out of the other modifiers, or the held key would itself
    // make every press unclean. The same modifier on the left side is caught by its own flag
    // instead.
    return {K::rightOptionKey, K::rightOptionFlag, modifiers & ~std::uint64_t(K::optionFlag), K::leftOptionFlag,
            K::optionFlag};
}

std::optional<Event> dictationKeyEvent(std::uint32_t type, std::uint16_t code, std::uint64_t flags,
                                       const DictationKeyContext& context) {
    const bool handsFree = context.state == State::locking || context.state == State::locked;
    // Once the capture is open and the first moments have passed, other keys no longer spoil the
    // dictation. Both conditions are needed.
    const bool pastSpoiling = context.captureOpen && context.sincePressed > DictationKeyDriver::kSpoilsWithinSeconds;
    if (type == KeyWatcher::flagsChanged) {
        const HoldKeyCodes keyCodes = holdKeyCodes(context.key);
        if (code == keyCodes.code) {
            // A flags event carries no direction, so a press is told from a release by whether the
            // key's own flag is still set.
            if (!(flags & keyCodes.downFlag)) return Event::up;
            const bool clean = !(flags & keyCodes.otherModifiers) && !(flags & keyCodes.otherSideFlag);
            return clean ? Event::downClean : Event::downNotClean;
        }
        if (pastSpoiling) return std::nullopt;
        return Event::otherModifier;
    }
    if (type == KeyWatcher::keyDown) {
        // Tested before pastSpoiling, so Escape can cancel however long a hands-free dictation has
        // run. Outside hands-free it counts as any other key.
        if (code == KeyWatcher::escapeKey && handsFree) return Event::escape;
        if (pastSpoiling) return std::nullopt;
        if (handsFree && context.captureOpen) return std::nullopt;
        return Event::otherKey;
    }
    return std::nullopt;
}

DictationKeyDriver::DictationKeyDriver(Clock& clock, Steps steps) : clock_(clock), steps_(std::move(steps)) {}

void DictationKeyDriver::handle(Event event) {
    if (const std::optional<Action> action = key_.handle(event)) perform(*action);
    // Asked after perform, which may put the state back to idle when hands-free could not begin.
    if (steps_.escapeIsOurs)
        steps_.escapeIsOurs(key_.state() == State::locking || key_.state() == State::locked);
}

void DictationKeyDriver::keyEvent(std::uint32_t type, std::uint16_t code, std::uint64_t flags, DictationHoldKey key) {
    DictationKeyContext context;
    context.key = key;
    context.state = key_.state();
    context.captureOpen = steps_.captureOpen && steps_.captureOpen();
    // Without an earlier press this is 0, which is not past the spoiling time.
    context.sincePressed = pressedAt_ ? clock_.continuousNow() - *pressedAt_ : 0;
    if (const std::optional<Event> event = dictationKeyEvent(type, code, flags, context)) handle(*event);
}

void DictationKeyDriver::openMicrophone() {
    pressedAt_ = clock_.continuousNow();
    if (steps_.openMicrophone) steps_.openMicrophone();
}

// slot refers to a member counter and generation is its value now. If arming_ goes to 5 for this
// wait and a release makes it 6, the callback finds 6 against 5 and does nothing. slot must
// therefore be a member, not a temporary. The wait is bound to alive_, so it ends with the driver.
void DictationKeyDriver::after(double seconds, const quint64& slot, Event event) {
    const quint64 generation = slot;
    clock_.callAfter(seconds, &alive_, [this, &slot, generation, event] {
        if (slot == generation) handle(event);
    });
}

void DictationKeyDriver::perform(Action action) {
    const auto run = [](const std::function<void()>& step) {
        if (step) step();
    };
    switch (action) {
    case Action::startArming:
        // The microphone opens on the press, before it is known whether this is a hold, a tap or a
        // shortcut; cancelArming and startTapWindow drop that early start.
        openMicrophone();
        run(steps_.showPillEarly);
        after(kArmingSeconds, ++arming_, Event::armingOver);
        break;
    case Action::cancelArming:
        ++arming_;
        run(steps_.dropEarlyStart);
        break;
    case Action::startTapWindow:
        ++arming_;
        run(steps_.dropEarlyStart);
        after(kTapWindowSeconds, ++tapWindow_, Event::tapWindowOver);
        break;
    case Action::beginHolding:
        if (steps_.begin) steps_.begin(false);
        break;
    case Action::beginHandsFree:
        ++tapWindow_;
        openMicrophone();
        // key_ is already in locking, so a refused start has to put it back to idle by hand.
        if (!steps_.begin || !steps_.begin(true)) key_.setState(State::idle);
        break;
    case Action::startHoldWatch: after(kHoldWatchSeconds, ++holdWatch_, Event::holdWatchOver); break;
    case Action::finish: run(steps_.finish); break;
    case Action::cancel: run(steps_.cancel); break;
    }
}

// Shares holdWatch_ with startHoldWatch, so starting either one outdates the other.
void DictationKeyDriver::watchRelease() { pollAfter(++holdWatch_, clock_.continuousNow()); }

void DictationKeyDriver::pollAfter(quint64 generation, double startedAt) {
    clock_.callAfter(kPollSeconds, &alive_, [this, generation, startedAt] {
        if (holdWatch_ != generation) return;
        const bool held = steps_.keyHeld && steps_.keyHeld();
        // A missing keyHeld counts as released. startedAt is passed on unchanged from poll to
        // poll, so the limit runs from the first call, and reaching it is treated like a release.
        if (!held || clock_.continuousNow() - startedAt > kHoldWatchSeconds) {
            handle(Event::up);
            return;
        }
        pollAfter(generation, startedAt);
    });
}

} // namespace brx::speech

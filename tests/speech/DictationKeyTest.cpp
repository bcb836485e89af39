/*
 * Checks a push-to-talk key in three layers: a state machine of states and events, a translation
 * from raw key events to those events, and a driver that adds timing and carries out the actions.
 * A key event passes through the translation into the machine, and the resulting action reaches
 * the outside through step callbacks. The driver tests replace those callbacks with recorders and
 * move a fake clock, so each expectation is an ordered log of steps plus the state left behind.
 */
#include "speech/DictationKey.h"

#include "platform/KeyWatcher.h"
#include "tests/support/FakeClock.h"

#include <QString>
#include <gtest/gtest.h>
#include <vector>

namespace brx::speech {
namespace {

using State = DictationKey::State;
using Event = DictationKey::Event;
using Action = DictationKey::Action;
using K = KeyWatcher;

// Indexed by the numeric value of the state, so the strings must stay in the order of the enum. A
// new state needs a string here too, or the lookup reads past the array.
const char* name(State s) {
    static const char* names[] = {"idle", "armed", "tapped", "holding", "locking", "locked", "finishing", "spoiled"};
    return names[int(s)];
}

// One cell: the state after the event and the action, or none for "stays,
// nothing".
struct Cell {
    State next;
    std::optional<Action> action;
};
// One spelling of "nothing" that converts both to an empty action in the table and to an empty
// event in the translation cases.
constexpr std::nullopt_t none = std::nullopt;

// The columns of the table, in order; `otherModifier` and `otherKey` share one.
const std::vector<std::vector<Event>> kColumns = {
    {Event::downClean}, {Event::downNotClean},  {Event::up},            {Event::otherModifier, Event::otherKey},
    {Event::escape},    {Event::armingOver},    {Event::tapWindowOver}, {Event::holdWatchOver},
    {Event::reset},
};

TEST(DictationKeyMachine, EveryCellOfTheTable) {
    // Marks a cell where the event is ignored. That differs from a cell with a new state and no
    // action, such as a press that is not clean in idle, which moves to spoiled silently. Where a
    // dictation ends with the key still down, as in locking, the next state is spoiled, which
    // waits for the release; from locked, where the key is already up, the same events lead
    // straight to idle.
    const auto stay = [](State s) { return Cell{s, none}; };
    using S = State;
    using A = Action;
    // Rows: states in order; columns as kColumns.
    const std::vector<std::pair<State, std::vector<Cell>>> table = {
        {S::idle,
         {{S::armed, A::startArming}, {S::spoiled, none}, stay(S::idle), stay(S::idle), stay(S::idle), stay(S::idle),
          stay(S::idle), stay(S::idle), {S::idle, none}}},
        {S::armed,
         {stay(S::armed), stay(S::armed), {S::tapped, A::startTapWindow}, {S::spoiled, A::cancelArming},
          {S::spoiled, A::cancelArming}, {S::holding, A::beginHolding}, stay(S::armed), stay(S::armed),
          {S::idle, A::cancelArming}}},
        {S::tapped,
         {{S::locking, A::beginHandsFree}, {S::spoiled, none}, stay(S::tapped), {S::idle, none}, {S::idle, none},
          stay(S::tapped), {S::idle, none}, stay(S::tapped), {S::idle, none}}},
        {S::holding,
         {stay(S::holding), stay(S::holding), {S::idle, A::finish}, {S::spoiled, A::cancel}, {S::spoiled, A::cancel},
          stay(S::holding), stay(S::holding), stay(S::holding), {S::idle, A::cancel}}},
        {S::locking,
         {stay(S::locking), stay(S::locking), {S::locked, A::startHoldWatch}, {S::spoiled, A::cancel},
          {S::spoiled, A::cancel}, stay(S::locking), stay(S::locking), {S::spoiled, A::finish}, {S::idle, A::cancel}}},
        {S::locked,
         {{S::finishing, A::finish}, stay(S::locked), stay(S::locked), stay(S::locked), {S::idle, A::cancel},
          stay(S::locked), stay(S::locked), {S::idle, A::finish}, {S::idle, A::cancel}}},
        {S::finishing,
         {{S::armed, A::startArming}, {S::spoiled, none}, {S::idle, none}, stay(S::finishing), stay(S::finishing),
          stay(S::finishing), stay(S::finishing), stay(S::finishing), {S::idle, none}}},
        {S::spoiled,
         {{S::armed, A::startArming}, {S::spoiled, none}, {S::idle, none}, stay(S::spoiled), stay(S::spoiled),
          stay(S::spoiled), stay(S::spoiled), stay(S::spoiled), {S::idle, none}}},
    };
    // Counts columns, not events, so the two events sharing a column add one. Eight states by nine
    // columns make 72, which fails if a row goes missing.
    int cells = 0;
    for (const auto& [from, row] : table) {
        // Must stop the test, because a short row would be indexed out of bounds below.
        ASSERT_EQ(row.size(), kColumns.size());
        for (std::size_t column = 0; column < kColumns.size(); ++column) {
            ++cells;
            for (Event event : kColumns[column]) {
                // A fresh machine for each event keeps the two events of a shared column from
                // influencing each other.
                DictationKey key;
                key.setState(from);
                const std::optional<Action> action = key.handle(event);
                EXPECT_EQ(key.state(), row[column].next) << name(from) << ", column " << column;
                EXPECT_EQ(action, row[column].action) << name(from) << ", column " << column;
            }
        }
    }
    EXPECT_EQ(cells, 72);
}

TEST(DictationKeyEvents, TranslateTheWatchersEvents) {
    // A pressed right-hand modifier sets two bits, its own side and the general one for that
    // modifier. A clean press is exactly this pair, with Caps Lock disregarded.
    const std::uint64_t rAlt = K::rightOptionFlag | K::optionFlag;
    const std::uint64_t rCtrl = K::rightControlFlag | K::controlFlag;
    // The last two values say whether a capture is open and how many seconds it has run. The
    // defaults describe an idle key with nothing recording.
    const auto key = [](DictationHoldKey k, State s = State::idle, bool open = false, double since = 0) {
        return DictationKeyContext{k, s, open, since};
    };
    const DictationHoldKey alt = DictationHoldKey::rightOption, ctrl = DictationHoldKey::rightControl,
                           super = DictationHoldKey::rightCommand;
    struct Case {
        const char* name;
        std::uint32_t type;
        std::uint16_t code;
        std::uint64_t flags;
        DictationKeyContext context;
        std::optional<Event> event;
    };
    // Press and release arrive with the same type and code, so the flags tell them apart: with the
    // key's own bit gone, the event is a release. For other keys the capture's age decides: 0.5 s
    // in they count, 1.5 s in they are ignored, but with no capture open the age has no effect.
    // Escape gets its own event only in the locking and locked states, at whatever age, and is
    // otherwise an ordinary key.
    const Case cases[] = {
        {"right Alt alone", K::flagsChanged, K::rightOptionKey, rAlt, key(alt), Event::downClean},
        {"right Alt up", K::flagsChanged, K::rightOptionKey, 0, key(alt), Event::up},
        {"right Alt with left Alt", K::flagsChanged, K::rightOptionKey, rAlt | K::leftOptionFlag, key(alt),
         Event::downNotClean},
        {"right Alt with Shift", K::flagsChanged, K::rightOptionKey, rAlt | K::shiftFlag | K::leftShiftFlag, key(alt),
         Event::downNotClean},
        {"right Alt with Ctrl", K::flagsChanged, K::rightOptionKey, rAlt | K::controlFlag, key(alt), Event::downNotClean},
        {"right Alt with Super", K::flagsChanged, K::rightOptionKey, rAlt | K::commandFlag, key(alt),
         Event::downNotClean},
        {"Caps Lock does not count", K::flagsChanged, K::rightOptionKey, rAlt | K::capsLockFlag, key(alt),
         Event::downClean},
        {"right Ctrl alone", K::flagsChanged, K::rightControlKey, rCtrl, key(ctrl), Event::downClean},
        {"right Ctrl with left Ctrl", K::flagsChanged, K::rightControlKey, rCtrl | K::leftControlFlag, key(ctrl),
         Event::downNotClean},
        {"right Ctrl with Alt", K::flagsChanged, K::rightControlKey, rCtrl | K::optionFlag, key(ctrl),
         Event::downNotClean},
        {"right Super alone", K::flagsChanged, K::rightCommandKey, K::rightCommandFlag | K::commandFlag, key(super),
         Event::downClean},
        {"right Super with left Super", K::flagsChanged, K::rightCommandKey,
         K::rightCommandFlag | K::leftCommandFlag | K::commandFlag, key(super), Event::downNotClean},
        {"right Alt when right Ctrl is the key", K::flagsChanged, K::rightOptionKey, rAlt, key(ctrl),
         Event::otherModifier},
        {"another modifier 0.5 s in", K::flagsChanged, K::shiftKey, K::shiftFlag, key(ctrl, State::holding, true, 0.5),
         Event::otherModifier},
        {"another modifier 1.5 s in", K::flagsChanged, K::shiftKey, K::shiftFlag, key(ctrl, State::holding, true, 1.5),
         none},
        {"another key 0.5 s in", K::keyDown, K::otherKey, 0, key(ctrl, State::holding, true, 0.5), Event::otherKey},
        {"another key 1.5 s in", K::keyDown, K::otherKey, 0, key(ctrl, State::holding, true, 1.5), none},
        {"another key 1.5 s in, no capture", K::keyDown, K::otherKey, 0, key(ctrl, State::armed, false, 1.5),
         Event::otherKey},
        {"Escape while holding is another key", K::keyDown, K::escapeKey, 0, key(ctrl, State::holding, true, 0.5),
         Event::otherKey},
        {"Escape while holding, late", K::keyDown, K::escapeKey, 0, key(ctrl, State::holding, true, 1.5), none},
        {"Escape while locking", K::keyDown, K::escapeKey, 0, key(ctrl, State::locking, true, 0.1), Event::escape},
        {"Escape while locked, late", K::keyDown, K::escapeKey, 0, key(ctrl, State::locked, true, 100), Event::escape},
        {"another key while locked", K::keyDown, K::otherKey, 0, key(ctrl, State::locked, true, 0.1), none},
        {"another key while locked, no capture", K::keyDown, K::otherKey, 0, key(ctrl, State::locked), Event::otherKey},
        {"another event type", 11, K::rightControlKey, rCtrl, key(ctrl), none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dictationKeyEvent(c.type, c.code, c.flags, c.context), c.event) << c.name;
}

// The driver on the fake clock, with steps that record what they were asked.
class DictationKeyDriving : public ::testing::Test {
  protected:
    DictationKeyDriver::Steps steps() {
        DictationKeyDriver::Steps steps;
        steps.openMicrophone = [this] {
            log.push_back("open");
            open = true;
        };
        steps.showPillEarly = [this] { log.push_back("pill"); };
        steps.dropEarlyStart = [this] {
            log.push_back("drop");
            open = false;
        };
        // Returning false refuses the dictation, and the capture is closed first so that
        // captureOpen agrees. On success the step calls back into the driver to start watching for
        // the release, while the driver is still handling the action.
        steps.begin = [this](bool handsFree) {
            log.push_back(handsFree ? "begin hands-free" : "begin");
            if (refuse) {
                open = false;
                return false;
            }
            driver.watchRelease();
            return true;
        };
        steps.finish = [this] {
            log.push_back("finish");
            open = false;
        };
        steps.cancel = [this] {
            log.push_back("cancel");
            open = false;
        };
        steps.captureOpen = [this] { return open; };
        steps.keyHeld = [this] { return held; };
        // Not logged, so the tests check the claim on Escape separately from the order of steps.
        steps.escapeIsOurs = [this](bool ours) { escapeOurs = ours; };
        return steps;
    }

    // Sets the held flag before sending the event, so the driver sees a consistent key if it asks
    // during the call.
    void press() {
        held = true;
        driver.keyEvent(K::flagsChanged, K::rightControlKey, K::rightControlFlag | K::controlFlag,
                        DictationHoldKey::rightControl);
    }
    void release() {
        held = false;
        driver.keyEvent(K::flagsChanged, K::rightControlKey, 0, DictationHoldKey::rightControl);
    }
    // Carries the modifier bits of the dictation key while it is held, as a real key press during
    // a hold would.
    void typeKey(std::uint16_t code = K::otherKey) {
        driver.keyEvent(K::keyDown, code, held ? K::rightControlFlag | K::controlFlag : 0,
                        DictationHoldKey::rightControl);
    }
    // Hands over the log and empties it, so each expectation covers only the steps since the
    // previous call.
    std::vector<std::string> taken() { return std::exchange(log, {}); }

    test::FakeClock clock;
    std::vector<std::string> log;
    bool open = false;
    bool held = false;
    bool refuse = false;
    bool escapeOurs = false;
    // Declared last because steps() captures this object and members are initialised in order of
    // declaration: the log and flags exist before the driver can call a step, and outlive it at
    // destruction.
    DictationKeyDriver driver{clock, steps()};
};

TEST_F(DictationKeyDriving, AHoldDictatesAndAShortTapDoesNot) {
    // The microphone and pill come at the press itself, before it is known whether this is a hold.
    // The dictation proper begins only when the arming wait is over, which has happened by 0.25 s
    // but not by 0.15 s.
    press();
    EXPECT_EQ(taken(), (std::vector<std::string>{"open", "pill"}));
    clock.advance(0.25);
    EXPECT_EQ(driver.state(), State::holding);
    EXPECT_EQ(taken(), std::vector<std::string>{"begin"});
    release();
    EXPECT_EQ(taken(), std::vector<std::string>{"finish"});
    EXPECT_EQ(driver.state(), State::idle);

    // Released at 0.15 s: the early start is dropped at the release, and the
    // tap window closes 0.4 s later.
    press();
    clock.advance(0.15);
    release();
    EXPECT_EQ(taken(), (std::vector<std::string>{"open", "pill", "drop"}));
    EXPECT_EQ(driver.state(), State::tapped);
    // Just inside the window at 0.39 s after the release, then just past it at 0.41 s.
    clock.advance(0.39);
    EXPECT_EQ(driver.state(), State::tapped);
    clock.advance(0.02);
    EXPECT_EQ(driver.state(), State::idle);
    clock.advance(1);
    EXPECT_TRUE(taken().empty()); // the arming wait of the tap did not fire
}

TEST_F(DictationKeyDriving, ADoubleTapDictatesHandsFreeUntilTheThirdPress) {
    press();
    clock.advance(0.1);
    release();
    // Well inside the 0.4 s tap window, so the second press begins hands-free at once, without
    // another arming wait. That is why the log shows no second "pill".
    clock.advance(0.2);
    press();
    EXPECT_EQ(driver.state(), State::locking);
    EXPECT_TRUE(escapeOurs);
    release();
    EXPECT_EQ(driver.state(), State::locked);
    EXPECT_EQ(taken(), (std::vector<std::string>{"open", "pill", "drop", "open", "begin hands-free"}));
    // The key is up all this time, so this also shows that the release poll does not end a
    // hands-free dictation. 200 s stays below its limit of about 300 s.
    clock.advance(200);
    typeKey(); // typing elsewhere goes on during a hands-free dictation
    EXPECT_EQ(driver.state(), State::locked);
    // The dictation finishes on the press, not on the release. The release only brings the
    // finishing state back to idle.
    press();
    EXPECT_EQ(taken(), std::vector<std::string>{"finish"});
    EXPECT_FALSE(escapeOurs);
    release();
    EXPECT_EQ(driver.state(), State::idle);
}

TEST_F(DictationKeyDriving, HandsFreeEndsByEscapeByItsLimitOrWhenRefused) {
    // Two taps with no time between them leave the driver locked, and the log is emptied so that
    // only what ends the dictation is seen.
    const auto lock = [this] {
        press();
        release();
        press();
        release();
        taken();
    };
    lock();
    typeKey(K::escapeKey);
    EXPECT_EQ(taken(), std::vector<std::string>{"cancel"});
    EXPECT_EQ(driver.state(), State::idle);
    EXPECT_FALSE(escapeOurs);

    lock();
    // 299.9 s is still within the limit, while 300.1 s is past it. The limit finishes the
    // dictation, where Escape cancels it.
    clock.advance(299.9);
    EXPECT_EQ(driver.state(), State::locked);
    clock.advance(0.2);
    EXPECT_EQ(taken(), std::vector<std::string>{"finish"});
    EXPECT_EQ(driver.state(), State::idle);

    // When begin refuses on the second press, the driver must return to idle and give Escape back,
    // even though the key is still down.
    refuse = true;
    press();
    release();
    press();
    EXPECT_EQ(driver.state(), State::idle);
    EXPECT_FALSE(escapeOurs);
}

TEST_F(DictationKeyDriving, AnotherKeySpoilsOnlyWithinTheFirstSecond) {
    press();
    // The hold has already begun by now, so the other key cancels a running dictation instead of
    // just dropping an early start. Spoiled then lasts until the release.
    clock.advance(0.5);
    typeKey();
    EXPECT_EQ(driver.state(), State::spoiled);
    EXPECT_EQ(taken(), (std::vector<std::string>{"open", "pill", "begin", "cancel"}));
    release();
    EXPECT_EQ(driver.state(), State::idle);

    press();
    // Past the first second, the same key is taken as ordinary typing and the hold goes on to a
    // normal finish.
    clock.advance(1.5);
    typeKey();
    EXPECT_EQ(driver.state(), State::holding);
    release();
    EXPECT_EQ(taken(), (std::vector<std::string>{"open", "pill", "begin", "finish"}));
}

TEST_F(DictationKeyDriving, TheReleasePollMakesUpForALostRelease) {
    press();
    clock.advance(0.25);
    // Only the flag changes and no event is sent, so the poll through keyHeld is the one way the
    // driver can learn of it. It has not acted 0.4 s later, but has by 0.9 s.
    held = false; // the release never reached the watcher
    clock.advance(0.4);
    EXPECT_EQ(driver.state(), State::holding);
    clock.advance(0.5);
    EXPECT_EQ(driver.state(), State::idle);
    EXPECT_EQ(taken(), (std::vector<std::string>{"open", "pill", "begin", "finish"}));

    // Held on and on: the dictation ends by itself after about 300 s.
    press();
    // The held flag stays true here, so it is the time limit that ends the dictation and not the
    // poll noticing a release. It still holds 300.25 s after the press and is idle at 300.75 s.
    clock.advance(0.25);
    clock.advance(300);
    EXPECT_EQ(driver.state(), State::holding);
    clock.advance(0.5);
    EXPECT_EQ(driver.state(), State::idle);
    release(); // the late real release changes nothing
    EXPECT_EQ(taken(), (std::vector<std::string>{"open", "pill", "begin", "finish"}));
}

TEST_F(DictationKeyDriving, ResetCancelsWhatRuns) {
    press();
    // The same event undoes only what has started: while armed it drops the early start, and once
    // holding it cancels the dictation.
    driver.handle(Event::reset);
    EXPECT_EQ(taken(), (std::vector<std::string>{"open", "pill", "drop"}));
    clock.advance(1);
    EXPECT_EQ(driver.state(), State::idle); // the arming wait was cancelled
    // No release was sent after the reset. A new press is accepted all the same, because reset
    // leads to idle and not to spoiled.
    press();
    clock.advance(0.25);
    driver.handle(Event::reset);
    EXPECT_EQ(taken(), (std::vector<std::string>{"open", "pill", "begin", "cancel"}));
    clock.advance(1);
    EXPECT_TRUE(taken().empty()); // nor does the poll fire
}

} // namespace
} // namespace brx::speech

// Holds a meeting landed on: which clash, the new time each gets, the pass
// that moves them or asks, and the user's answer.

#include "day/HoldClashes.h"
#include "model/OwnedModel.h"

#include "day/CalendarDayRead.h"
#include "day/CalendarHolds.h"
#include "day/UndoLast.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "google/BusyTimes.h"
#include "google/CalendarClient.h"
#include "model/AgentsState.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/ModelDefaults.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/ModelToasts.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/Toast.h"
#include "model/records/BusyBlock.h"
#include "model/records/HeldTime.h"
#include "model/records/Meeting.h"
#include "model/records/MovedHold.h"
#include "platform/UserDefaults.h"
#include "service/CrossMacSync.h"
#include "service/ServiceSession.h"
#include "tests/support/Async.h"
#include "tests/support/CopyOf.h"
#include "tests/support/Gate.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "ui/Notifier.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::hold_clashes_test {
namespace {

// Thu 2025-01-16 00:00 UTC; the working day runs 8:45 to 16:30.
const Timestamp kDay0{758678400};
// Hours may be fractional or run past 24: at(8.75) is 8:45 on Thursday and at(24 + 8.75) is 8:45
// on Friday.
Timestamp at(double hours) { return kDay0 + hours * 3600; }
// An interval holds a start and a length in seconds, not two ends, so span(10, 11) becomes 10:00
// plus 3600.
DateInterval span(double from, double to) { return {at(from), (to - from) * 3600}; }

const QString kMe = QStringLiteral("me@acme.example");
const QString kWork = QStringLiteral("work@acme.example");
const QString kH1 = QStringLiteral("h1");
const QString kH2 = QStringLiteral("h2");

using test::Gate;
using test::GateWait;

// One move as the calendar was asked to make it. The defaulted comparison covers the notify flag
// too, so a list of expected patches also checks that guests would not be told.
struct Patch {
    QString eventId;
    DateInterval to;
    bool notify;
    bool operator==(const Patch&) const = default;
};

// What the fake calendar and the busy read answer, and what was asked.
struct Script {
    // A default std::expected<void, ...> holds success, so moves go through unless a test puts an
    // error here.
    std::expected<void, RequestError> move;
    std::vector<Patch> patches;
    // An empty list means the read worked and found nothing busy; nullopt means the read failed.
    // The code under test treats the two very differently.
    std::optional<std::vector<DateInterval>> busy = std::vector<DateInterval>{};
    // Open from the start, so busy reads run straight through. A test that needs to act in the
    // middle of a pass closes it first and releases it later.
    Gate busyGate{{}, true};
    int busyReads = 0;
    DayRead day;
};
// The busy loader and the calendars are made by hooks that capture nothing, so they find the
// current test's script through this pointer. The fixture owns what it points to and sets it
// before the model exists.
Script* script = nullptr;

class ScriptedCalendar : public CalendarClient {
  public:
    using CalendarClient::CalendarClient;
    // The request is recorded before the answer is given, so a refused move still shows up in
    // patches. The end time is turned back into a length to fit the interval.
    Written<void> moveEvent(QString eventId, Timestamp start, Timestamp end, bool notify) const override {
        script->patches.push_back({eventId, {start, end - start}, notify});
        co_return test::copyOf(script->move);
    }
    // The day and calendar asked for are ignored: whichever day is read, the script's one answer
    // comes back.
    Result<DayRead> readDay(Timestamp, Calendar) const override { co_return test::copyOf(script->day); }
};

HeldTime held(const QString& id, DateInterval time, bool isEvent = false) {
    return HeldTime{id, QStringLiteral("Focus ") + id, time.start, time.end(), QStringLiteral("card"), isEvent};
}

Meeting meeting(const QString& id, DateInterval time) {
    Meeting m;
    m.id = id;
    m.title = QStringLiteral("Sync ") + id;
    m.start = time.start;
    m.end = time.end();
    return m;
}

class HoldClashes : public ::testing::Test {
  public:
    // The hooks are put in place before the model is made. The clock then starts at 8:00, which is
    // before the working day and before the holds the tests place, so those holds are still ahead.
    HoldClashes() {
        script = &calls;
        // The read is counted before it waits at the gate, so busyReads tells a test that a pass
        // has got this far. Having no captures also matters: a suspended coroutine would otherwise
        // depend on the lambda object staying alive.
        setBusyTimesLoader([](AppModel&) -> QCoro::Task<std::optional<std::vector<DateInterval>>> {
            ++script->busyReads;
            co_await GateWait{&script->busyGate};
            co_return test::copyOf(script->busy);
        });
        setCalendarClientMaker(
            [](const GoogleAccount& account) { return std::make_shared<ScriptedCalendar>(account); });
        env.defaults = &defaults;
        model = makeModel(env);
        test::setNow(*model, at(8));
        sourcesState(*model).setGoogleAccounts({test::googleAccount(kMe), test::googleAccount(kWork)});
        Notifier& notifier = *listState(*model).notifier;
        // Notifications are collected instead of shown, so tests can check their wording and, just
        // as often, that none were sent.
        notifier.deliver = [this](const Notifier::Notification& n) { posted.push_back(n); };
    }
    // This body runs before the members are destroyed, so the hooks are gone before calls is. A
    // busy read or move that resumed after this point would follow a null pointer, so each test
    // has to finish its tasks first.
    ~HoldClashes() override {
        setBusyTimesLoader({});
        setCalendarClientMaker({});
        script = nullptr;
    }

    DayState& day() { return dayState(*model); }
    // The hold goes into the account's own list, and that whole list is then passed to
    // setHeldTimes so the two agree. Holds of different accounts are not merged there: the last
    // account added wins.
    void hold(const HeldTime& h, const QString& account = kMe) {
        day().heldByAccount[account].push_back(h);
        day().setHeldTimes(day().heldByAccount[account]);
    }
    void meet(const Meeting& m, const QString& account = kMe) { day().meetingsByAccount[account].push_back(m); }
    // Two holds of the day, each with a meeting over its second half.
    void twoClashes() {
        // Both meetings leave 8:45 to 10:00 free, so with nothing else busy a one-hour hold is
        // first offered 8:45 to 9:45.
        hold(held(kH1, span(10, 11)));
        hold(held(kH2, span(13, 14)));
        meet(meeting(QStringLiteral("m1"), span(10.5, 11.5)));
        meet(meeting(QStringLiteral("m2"), span(13.5, 14.5)));
    }
    // Decides what a pass does with a clash: on, it moves the hold; off, it asks.
    void onItsOwn(bool on) {
        coreState(*model).mutatePrefs([&](Preferences& p) { p.moveHoldsOnItsOwn = on; });
    }
    // Runs one whole pass and returns when its task has ended, so patches, toasts and questions
    // can be checked right after it.
    void pass() { test::finish(day::moveHolds(model.get())); }
    std::vector<QString> clashIds() const {
        std::vector<QString> ids;
        for (const auto& [h, account] : day::clashingHolds(*model))
            ids.push_back(h.id + QStringLiteral("@") + account);
        return ids;
    }

    // The locale and zone are declared before the model because members are built in order: the
    // model is created with the fixed language and UTC already in force, and the expected clock
    // times rely on both.
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"UTC"};
    Script calls;
    QTemporaryDir home;
    UserDefaults defaults{home.filePath(QStringLiteral("defaults.json"))};
    // Kept as a member so that a test can build a second model on the same saved defaults, which
    // is how a restart is imitated.
    AppModelEnv env = test::modelEnv();
    ModelHolder model;
    std::vector<Notifier::Notification> posted;
};

// Intervals that only touch do not overlap: a meeting from 9:00 to 10:00 leaves a 10:00 hold
// alone. Likewise a hold whose start equals the current time has already started.
TEST_F(HoldClashes, OnlyAMeetingOverlappingAHoldStillAheadIsAClash) {
    const struct {
        const char* name;
        DateInterval meetingAt;
        // Runs after the hold and meeting are in place and may change either. The swap, for
        // example, leaves h1 under the first account and puts its meeting, 9:30 to 10:15, under
        // the second; the 15 shared minutes still count.
        std::function<void(HoldClashes&)> also;
        bool clashes;
    } cases[] = {
        {"overlapping", span(10.5, 11.5), {}, true},
        {"ending as the hold starts", span(9, 10), {}, false},
        {"starting as the hold ends", span(11, 12), {}, false},
        {"the meeting of another account counts", span(9.5, 10.25),
         [](HoldClashes& t) { std::swap(t.day().meetingsByAccount[kMe], t.day().meetingsByAccount[kWork]); }, true},
        {"the hold has started", span(10.5, 11.5), [](HoldClashes& t) { test::setNow(*t.model, at(10)); }, false},
        {"a plan's event", span(10.5, 11.5),
         [](HoldClashes& t) { t.day().heldByAccount[kMe][0].isEvent = true; }, false},
        {"kept in place", span(10.5, 11.5), [](HoldClashes& t) { t.day().holdsKept.insert(kH1); }, false},
        {"the hold is itself a meeting", span(10.5, 11.5),
         [](HoldClashes& t) { t.meet(meeting(kH1, span(10, 11)), kWork); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One case moves the clock to 10:00 and another marks h1 as kept, so the clock and all
        // three collections go back to their starting state before each case.
        test::setNow(*model, at(8));
        day().heldByAccount.clear();
        day().meetingsByAccount.clear();
        day().holdsKept.clear();
        hold(held(kH1, span(10, 11)));
        meet(meeting(QStringLiteral("m1"), c.meetingAt));
        if (c.also)
            c.also(*this);
        EXPECT_EQ(clashIds(), c.clashes ? std::vector<QString>{QStringLiteral("h1@me@acme.example")}
                                        : std::vector<QString>{});
        // What never clashes is never moved or asked about either.
        onItsOwn(true);
        // A pass that moved h1 in an earlier case marked it as looked at. Without this the hold
        // would be left alone for the hour and a real clash would produce no patch.
        day().movedHolds.clear();
        pass();
        EXPECT_EQ(calls.patches.size(), c.clashes ? 1u : 0u);
        calls.patches.clear();
    }
}

TEST_F(HoldClashes, ANewTimeIsTheFirstFreeQuarterHourOfTheWorkingWeek) {
    // Fills the whole working time of the given days, counted from Thursday: 0 and 1 are Thursday
    // and Friday, and 4, 5 and 6 are Monday to Wednesday. Days 2 and 3 are the weekend, left free
    // to show that the search skips them.
    const auto days = [](std::initializer_list<int> offsets) {
        std::vector<DateInterval> busy;
        for (int d : offsets)
            busy.push_back(span(24 * d + 8.75, 24 * d + 16.5));
        return busy;
    };
    // At 9.95 hours it is 9:57; five minutes later is 10:02, and the next quarter hour is 10:15,
    // hence 10.25. In the "six days" case the five working days from day 0 to day 6 are full, and
    // day 7, though free, is beyond the search.
    const struct {
        const char* name;
        double now;
        DateInterval current;
        std::vector<DateInterval> busy;
        std::optional<DateInterval> expected;
    } cases[] = {
        {"from the working day's start", 8, span(10, 11), {}, span(8.75, 9.75)},
        {"five minutes from now, on a quarter hour", 9.95, span(12, 13), {}, span(10.25, 11.25)},
        {"a later hold still searches from its own day", 8, span(24 + 13, 24 + 14), {}, span(24 + 8.75, 24 + 9.75)},
        {"past the weekend", 8, span(10, 11), days({0, 1}), span(24 * 4 + 8.75, 24 * 4 + 9.75)},
        {"six days later at the most", 8, span(10, 11), days({0, 1, 4, 5, 6}), std::nullopt},
        {"its own time is no new time", 8, span(8.75, 9.75),
         {span(9.75, 16.5), span(24 + 8.75, 24 * 7 + 16.5)}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::setNow(*model, at(c.now));
        // newTime changes the list it is given, so each case hands over a copy.
        std::vector<DateInterval> busy = c.busy;
        EXPECT_EQ(day::newTime(*model, c.current, busy), c.expected);
    }
    // The hold's own time leaves the caller's list (its first copy only).
    std::vector<DateInterval> busy{span(10, 11), span(8.75, 9.75), span(10, 11)};
    // Only one of the two equal 10:00 blocks is taken out, so the other, perhaps a real meeting at
    // the same hour, still blocks. With 8:45 to 9:45 busy as well, the first free hour is 11:00.
    EXPECT_EQ(day::newTime(*model, span(10, 11), busy), span(11, 12));
    // The remaining blocks keep their order.
    EXPECT_EQ(busy, (std::vector<DateInterval>{span(8.75, 9.75), span(10, 11)}));
}

// The setting is never touched here, so this also relies on its being off by default.
TEST_F(HoldClashes, WithTheSettingOffOneHoldIsAskedAboutAtATime) {
    twoClashes();

    pass();
    EXPECT_TRUE(calls.patches.empty());
    ASSERT_TRUE(day().holdClash());
    // The proposal is kept whole: the hold, its account, the time it has and the time offered. The
    // answer later works from this record.
    EXPECT_EQ(*day().holdClash(), (MovedHold{kH1, kMe, span(10, 11), span(8.75, 9.75)}));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].identifier, QStringLiteral("clash:h1"));
    EXPECT_EQ(posted[0].title, QStringLiteral("A meeting landed on \u201CFocus h1\u201D"));
    EXPECT_EQ(posted[0].body, QStringLiteral("Move it to 8:45\u202FAM? Answer in Brenvix."));
    EXPECT_EQ(posted[0].kind, NotifierKind::heldTime);
    // Asking marks the hold with the current time just as moving it does. The second hold must
    // stay unmarked, or the pass after the answer would skip it.
    EXPECT_EQ(day().movedHolds.at(kH1), at(8));
    EXPECT_FALSE(day().movedHolds.contains(kH2));

    // While the question waits nothing else is asked, however often.
    pass();
    EXPECT_EQ(posted.size(), 1u);

    // Answered: the next pass asks about the second hold.
    day::answerHoldClash(*model, /*move=*/false, /*always=*/false);
    pass();
    ASSERT_TRUE(day().holdClash());
    EXPECT_EQ(day().holdClash()->eventID, kH2);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1].identifier, QStringLiteral("clash:h2"));
    EXPECT_TRUE(calls.patches.empty());
}

TEST_F(HoldClashes, TheQuestionNamesTomorrowWhenTodayIsFull) {
    hold(held(kH1, span(10, 11)));
    // The meeting covers all of Thursday's working time, 8:45 to 16:30, which pushes the offer to
    // Friday. The question names the day only when it is not today.
    meet(meeting(QStringLiteral("m1"), span(8.75, 16.5)));
    pass();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].body, QStringLiteral("Move it to tomorrow at 8:45\u202FAM? Answer in Brenvix."));
}

TEST_F(HoldClashes, WithTheSettingOnEachMovedHoldTakesItsTimeFromTheNext) {
    onItsOwn(true);
    hold(held(kH1, span(10, 11)));
    hold(held(kH2, span(13, 14)));
    meet(meeting(QStringLiteral("m1"), span(10, 12)));
    meet(meeting(QStringLiteral("m2"), span(13, 16.5)));
    // The busy times include the holds themselves, as a real calendar would report them. Each
    // hold's own block has to be dropped before its search.
    calls.busy = std::vector<DateInterval>{span(10, 11), span(13, 14)};

    pass();
    // h1 takes 8:45 to 9:45, and that time is busy when h2 is placed. What is left before noon is
    // 9:45 to 10:00, too short, so h2 gets 12:00 to 13:00. Without passing the taken time on, both
    // would land at 8:45.
    EXPECT_EQ(calls.patches, (std::vector<Patch>{{kH1, span(8.75, 9.75), false}, {kH2, span(12, 13), false}}));
    ASSERT_TRUE(coreState(*model).toast());
    EXPECT_EQ(coreState(*model).toast()->text, QStringLiteral("Moved 2 holds: meetings landed on them"));
    EXPECT_EQ(coreState(*model).toast()->undoMoves.size(), 2u);
    ASSERT_EQ(posted.size(), 1u);
    // One notification covers the whole pass and takes its identifier from the first hold moved.
    EXPECT_EQ(posted[0].identifier, QStringLiteral("moved:h1"));
    EXPECT_FALSE(day().holdClash());

    // Looked at within the hour: left alone, even though still clashing.
    meet(meeting(QStringLiteral("m3"), span(8.5, 10)));
    // The clock still says 8:00, the time both holds were marked, so the hour has not passed.
    // Emptying the list leaves only what the next pass asks for.
    calls.patches.clear();
    pass();
    EXPECT_TRUE(calls.patches.empty());
}

// No pass is started by hand here: reading the account's day stores what it found and then looks
// for clashes itself.
TEST_F(HoldClashes, TheAccountsCalendarReadAsksAboutAHoldClearOfItsBusyBlocks) {
    calls.day.heldTimes = {held(kH1, span(10, 11))};
    calls.day.meetings = {meeting(QStringLiteral("m1"), span(10.5, 11.5))};
    // Not among the busy times read (a read cut short), yet busy.
    calls.day.busyBlocks = {BusyBlock{QStringLiteral("b1"), QStringLiteral("Gym"), at(8.75), at(9.75)}};
    ASSERT_TRUE(test::finish(readCalendarDay(*model, calendarClient(*model, test::googleAccount(kMe)), kMe)));
    ASSERT_TRUE(day().holdClash());
    // The Gym block ends at 9:45 and the meeting starts at 10:30, which leaves 45 minutes, too
    // short for an hour. The first fit is after the meeting, at 11:30.
    EXPECT_EQ(day().holdClash()->to, span(11.5, 12.5));
    EXPECT_EQ(posted.size(), 1u);
}

TEST_F(HoldClashes, ARefusedMoveOrABusyReadFailureMovesNothing) {
    onItsOwn(true);
    twoClashes();

    // The busy read fails: nothing is moved and nothing marked.
    calls.busy = std::nullopt;
    pass();
    EXPECT_TRUE(calls.patches.empty());
    EXPECT_TRUE(day().movedHolds.empty());

    // The calendar refuses: later holds still go ahead, nothing is reported.
    calls.busy = std::vector<DateInterval>{};
    calls.move = std::unexpected(RequestError(APIError::http(QStringLiteral("Google Calendar"), 403, QStringLiteral("no"))));
    pass();
    EXPECT_EQ(calls.patches.size(), 2u);
    EXPECT_FALSE(coreState(*model).toast());
    EXPECT_TRUE(posted.empty());
    // Refused holds are marked too, so a calendar that says no is not asked again on each pass
    // within the hour.
    EXPECT_EQ(day().movedHolds.size(), 2u);
}

TEST_F(HoldClashes, APendingQuestionIsWithdrawnWhenItNoLongerStands) {
    hold(held(kH1, span(10, 11)));
    meet(meeting(QStringLiteral("m1"), span(10.5, 11.5)));
    pass();
    ASSERT_EQ(day().holdClash()->to, span(8.75, 9.75));

    // The proposed time was taken: asked again, with a new time, in the same
    // pass.
    meet(meeting(QStringLiteral("m2"), span(8.75, 9.75)));
    pass();
    ASSERT_TRUE(day().holdClash());
    EXPECT_EQ(day().holdClash()->to, span(11.5, 12.5));
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1].identifier, QStringLiteral("clash:h1"));
    EXPECT_EQ(posted[1].body, QStringLiteral("Move it to 11:30\u202FAM? Answer in Brenvix."));

    // The hold no longer clashes: withdrawn silently, still left alone for
    // the hour.
    day().meetingsByAccount.clear();
    pass();
    EXPECT_FALSE(day().holdClash());
    EXPECT_EQ(posted.size(), 2u);
    EXPECT_TRUE(day().movedHolds.contains(kH1));
    EXPECT_TRUE(calls.patches.empty());
}

// A pass picks its clashes before it waits for the busy times, so the user can act in between. It
// has to check again afterwards, or it would move the hold the user just put back.
TEST_F(HoldClashes, AnUndoWhileTheBusyTimesAreReadKeepsThatHoldWhereItIs) {
    onItsOwn(true);
    twoClashes();
    Toast earlier = Toast::plain(QStringLiteral("Moved \u201CFocus h1\u201D"), at(8));
    // The toast says h1 went from 10:00 to 15:00, so undoing it asks the calendar for 10:00 to
    // 11:00 again.
    earlier.undoMoves = {MovedHold{kH1, kMe, span(10, 11), span(15, 16)}};
    showToast(*model, std::move(earlier));

    calls.busyGate.open = false;
    QCoro::Task<> running = day::moveHolds(model.get());
    // Proves the pass is waiting at the closed gate before the undo begins; otherwise the test
    // would not cover the overlap.
    ASSERT_EQ(calls.busyReads, 1);
    sending::undoLast(*model);
    // The undo's patch must arrive before the gate opens, which fixes the order of the two patches
    // compared below. The pass can only be finished after the release.
    ASSERT_TRUE(test::spinUntil([&] { return !calls.patches.empty(); }));
    calls.busyGate.release();
    test::finish(std::move(running));

    // The undo's own move back, then only the other hold's move.
    EXPECT_EQ(calls.patches, (std::vector<Patch>{{kH1, span(10, 11), false}, {kH2, span(8.75, 9.75), false}}));
}

// Each answer clears the question at once, while the move itself goes on in the background.
TEST_F(HoldClashes, AnAnswerEndsTheQuestionAndMovesOrKeepsTheHold) {
    const MovedHold asked{kH1, kMe, span(10, 11), span(8.75, 9.75)};
    const struct {
        const char* name;
        bool pending;
        bool move;
        bool always;
        std::optional<Meeting> takesProposal;
        // Left as {} this is nullopt, a failed read. The plain "move" cases still succeed, which
        // shows that an offer that is still free is used without reading busy times; they are read
        // only when a new time must be found.
        std::optional<std::vector<DateInterval>> busy;
        std::vector<Patch> patches;
        const char* toast; // none: no toast
    } cases[] = {
        {"no question pending", false, true, false, {}, {}, {}, nullptr},
        {"move while the time is free", true, true, false, {}, {}, {{kH1, span(8.75, 9.75), false}},
         "Moved \u201CFocus h1\u201D to Today, 8:45\u202FAM \u2013 9:45\u202FAM: a meeting landed on it"},
        {"move after the time was taken", true, true, false, meeting(QStringLiteral("m2"), span(8.5, 10)),
         std::vector<DateInterval>{}, {{kH1, span(11.5, 12.5), false}},
         "Moved \u201CFocus h1\u201D to Today, 11:30\u202FAM \u2013 12:30\u202FPM: a meeting landed on it"},
        {"no free time left", true, true, false, meeting(QStringLiteral("m2"), span(8.5, 10)),
         std::vector<DateInterval>{span(0, 24 * 8)}, {},
         "Couldn't find another free time for it; it stays where it is"},
        {"taken and the busy read fails", true, true, false, meeting(QStringLiteral("m2"), span(8.5, 10)),
         std::nullopt, {}, nullptr},
        {"move always", true, true, true, {}, {}, {{kH1, span(8.75, 9.75), false}},
         "Moved \u201CFocus h1\u201D to Today, 8:45\u202FAM \u2013 9:45\u202FAM: a meeting landed on it"},
        {"keep", true, false, false, {}, {}, {}, nullptr},
    };
    // The kept holds are not cleared between cases, so the case that keeps h1 has to stay last:
    // any after it would find h1 still kept and fail the final check.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        day().heldByAccount.clear();
        day().meetingsByAccount.clear();
        day().movedHolds.clear();
        // The wait below ends as soon as there is a toast, so one left from the case before would
        // end it too early.
        coreState(*model).setToast(std::nullopt);
        // The "move always" case turns the setting on, so it is put back for the next one.
        onItsOwn(false);
        posted.clear();
        calls.patches.clear();
        hold(held(kH1, span(10, 11)));
        meet(meeting(QStringLiteral("m1"), span(10.5, 11.5)));
        if (c.takesProposal)
            meet(*c.takesProposal);
        calls.busy = c.busy;
        day().setHoldClash(c.pending ? std::optional<MovedHold>(asked) : std::nullopt);

        day::answerHoldClash(*model, c.move, c.always);
        EXPECT_FALSE(day().holdClash());
        // A toast marks the end of the background work. Where none is expected there is nothing to
        // wait for, so pending events are run once to let an unwanted move or toast appear.
        if (c.toast)
            ASSERT_TRUE(test::spinUntil([&] { return coreState(*model).toast().has_value(); }));
        else
            QCoreApplication::processEvents();
        EXPECT_EQ(calls.patches, c.patches);
        ASSERT_EQ(coreState(*model).toast().has_value(), c.toast != nullptr);
        if (c.toast) {
            EXPECT_EQ(coreState(*model).toast()->text, QString::fromUtf8(c.toast));
            // The toast saying no time was found has nothing to undo, and its case has no patches,
            // so both counts are 0.
            EXPECT_EQ(coreState(*model).toast()->undoMoves.size(), c.patches.size());
        }
        EXPECT_TRUE(posted.empty()); // the toast alone reports the move
        EXPECT_EQ(coreState(*model).prefs().moveHoldsOnItsOwn, c.always);
        // Choosing to move marks the hold even when no time was found or the busy read failed, so
        // the next pass does not ask again at once.
        EXPECT_EQ(day().movedHolds.contains(kH1), c.pending && c.move);
        EXPECT_EQ(day().holdsKept.contains(kH1), c.pending && !c.move);
    }
}

TEST_F(HoldClashes, AHoldKeptInPlaceIsNeverAskedAboutAgainAfterARestart) {
    hold(held(kH1, span(10, 11)));
    meet(meeting(QStringLiteral("m1"), span(10.5, 11.5)));
    pass();
    ASSERT_TRUE(day().holdClash());
    day::answerHoldClash(*model, /*move=*/false, /*always=*/false);
    EXPECT_EQ(ModelDefaults::textList(defaults, QStringLiteral("holdsKeptInPlace")), TextList{kH1});

    // The new model shares only the saved defaults with the old one; the clock, accounts, holds
    // and meetings have to be set up again.
    model = makeModel(env);
    test::setNow(*model, at(8));
    sourcesState(*model).setGoogleAccounts({test::googleAccount(kMe)});
    hold(held(kH1, span(10, 11)));
    meet(meeting(QStringLiteral("m1"), span(10.5, 11.5)));
    EXPECT_TRUE(clashIds().empty());
    pass();
    EXPECT_FALSE(day().holdClash());
    // The one read is from before the restart: a pass that finds no clash never asks for busy
    // times.
    EXPECT_EQ(calls.busyReads, 1);
}

// The address is passed with capitals while the lease key is in lower case, so matching must
// ignore case.
TEST_F(HoldClashes, AnAccountReadByTheServiceMovesHoldsOnlyWhileTheUserIsHere) {
    const QString google = QStringLiteral("google:me@acme.example");
    const QString holds = QStringLiteral("holds");
    // Not shared with the service: every account is this computer's.
    EXPECT_TRUE(day::movesHolds(*model, QStringLiteral("Me@Acme.example")));

    // Leases matter only while the list is shared with the service, so the session and the consent
    // are set up first. The assertion after them stops the cases from passing merely because
    // sharing was off.
    service::saveBrenvixRenewal(*model, {QStringLiteral("R"), at(9), QStringLiteral("acc"), {}});
    saveSecret(*model, QStringLiteral("TOKEN"), Keychain::brenvixSession);
    coreState(*model).mutatePrefs([](Preferences& p) {
        p.dataSharingAgreedAt = Timestamp{1};
        p.demoMode = false;
        p.dataSharingVersion = 9;
    });
    ASSERT_TRUE(service::sharesListWithService(*model));
    // The first flag marks this computer's own lease and the last one the service's. All three run
    // to 9:00 and the clock says 8:00, so they are in force.
    const SourceLease served{false, QStringLiteral("Brenvix"), at(9), true};
    const SourceLease otherMac{false, QStringLiteral("Desk"), at(9), false};
    const SourceLease mine{true, {}, at(9), false};
    // A lease ending at 8:00, exactly now, has already run out. When the service reads the
    // account, this computer must hold the "holds" lease and the user must have been idle for less
    // than 90 seconds: 89 still counts as here, 90 as away.
    const struct {
        const char* name;
        TextMap<SourceLease> leases;
        double idle;
        bool moves;
    } cases[] = {
        {"this computer reads the account", {{google, mine}}, 500, true},
        {"another computer's lease ran out", {{google, SourceLease{false, {}, at(8), false}}}, 500, true},
        {"another computer reads it", {{google, otherMac}}, 10, false},
        {"the service reads it, the user is here", {{google, served}, {holds, mine}}, 89, true},
        {"the service reads it, the user is away", {{google, served}, {holds, mine}}, 90, false},
        {"the service reads it, another computer moves holds", {{google, served}, {holds, otherMac}}, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        syncState(*model).setSourceLeases(c.leases);
        agentsState(*model).secondsIdle = [&] { return c.idle; };
        EXPECT_EQ(day::movesHolds(*model, QStringLiteral("Me@Acme.example")), c.moves);
        // An account not this computer's to move has no clashes here.
        day().heldByAccount = {{kMe, {held(kH1, span(10, 11))}}};
        day().meetingsByAccount = {{kMe, {meeting(QStringLiteral("m1"), span(10.5, 11.5))}}};
        EXPECT_EQ(clashIds().size(), c.moves ? 1u : 0u);
    }
}

} // namespace
} // namespace brx::hold_clashes_test

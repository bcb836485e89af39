// Moving the user's own entry out of an invitation's way: which entry can
// move, the search for its new time, and the move with its check.

#include "day/MoveOffers.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "google/BusyTimes.h"
#include "google/CalendarClient.h"
#include "itempanel/PanelWorkButtons.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/BusyBlock.h"
#include "model/records/CardWork.h"
#include "model/records/HeldTime.h"
#include "model/records/MovedHold.h"
#include "tests/support/Async.h"
#include "tests/support/CopyOf.h"
#include "tests/support/Gate.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::move_offers_test {
namespace {

// Thu 2025-01-16 00:00 UTC.
const Timestamp kDay0{758678400};
// Hours count from that Thursday midnight and may be fractional or run past 24: at(8.75) is 08:45
// on the same day, and at(96 + 13) is 13:00 four days later, on Monday the 20th.
Timestamp at(double hours) { return kDay0 + hours * 3600; }
// Both arguments are clock hours, while DateInterval takes a start and a length in seconds:
// span(10, 10.5) starts at 10:00 and lasts 1800.
DateInterval span(double from, double to) { return {at(from), (to - from) * 3600}; }

const QString kMe = QStringLiteral("me@acme.example");
const QString kCard = QStringLiteral("invite:me@acme.example:e1");
const QString kOther = QStringLiteral("invite:me@acme.example:e2");

using test::Gate;
using test::GateWait;

// A gate that lets waits through until it is shut.
Gate openGate() { return Gate{{}, true}; }

// One call of moveEvent as the fake received it, with the account its client was made for, so a
// test can tell what was asked even when the answer is a failure.
struct Moved {
    QString account;
    QString eventId;
    Timestamp start;
    Timestamp end;
    bool notify;
};

// What the fake calendar answers and what it was asked.
struct CalendarScript {
    // By default the entry is the user's alone and the move succeeds. A test overrides just the
    // answer it is about.
    std::expected<bool, RequestError> alone = true;
    std::expected<void, RequestError> move;
    Gate checkGate = openGate();
    Gate moveGate = openGate();
    int checks = 0;
    std::vector<Moved> moves;
};

// Answers from a script that the test holds. The overridden methods are const, so counts and
// records go through the pointer, and every client made during a test shares the same script.
class ScriptedCalendar : public CalendarClient {
  public:
    ScriptedCalendar(GoogleAccount account, CalendarScript* script)
        : CalendarClient(std::move(account)), script_(script) {}
    Result<bool> isYoursAlone(QString) const override {
        // Counted before the wait, so a check held at a shut gate already shows up in the count.
        // The answer is read only once the gate lets it through.
        ++script_->checks;
        co_await GateWait{&script_->checkGate};
        co_return script_->alone;
    }
    Written<void> moveEvent(QString eventId, Timestamp start, Timestamp end, bool notify) const override {
        // Recorded before the wait: with the gate shut, the move has been sent but not yet
        // answered. The cancel test relies on that moment.
        script_->moves.push_back({account().email.value_or(QString()), eventId, start, end, notify});
        co_await GateWait{&script_->moveGate};
        co_return test::copyOf(script_->move);
    }

  private:
    // Not owned. It points at the fixture's calendar member, which has to outlive the clients.
    CalendarScript* script_;
};

struct BusyScript {
    // An empty list is a calendar with nothing in it, while nullopt is a calendar that could not
    // be read. The search ends differently for the two.
    std::optional<std::vector<DateInterval>> answer = std::vector<DateInterval>{};
    Gate gate = openGate();
};
// The loader lambda captures nothing and reaches the running test's script through this pointer.
// It reads the pointer again after its wait, so a search must be finished before the fixture
// clears it.
BusyScript* busyScript = nullptr;

// A calendar card to be reviewed. Without invitedFor the invitation takes up no time, so the
// search may use the hours it would otherwise block.
Loop invitation(const QString& id, std::optional<DateInterval> invitedFor) {
    Loop card;
    card.id = id;
    card.source = Loop::Source::calendar;
    card.kind = Loop::Kind::review;
    card.title = QStringLiteral("Roadmap");
    card.invitedFor = invitedFor;
    return card;
}

// Each test starts at 08:00 with one connected account and two invitations. The first, at 10:00 to
// 10:30, clashes with the user's own "Design" at 10:00 to 11:00; the second has no clash until a
// test adds one.
class MoveOffers : public ::testing::Test {
  protected:
    MoveOffers() {
        busyScript = &busy;
        setBusyTimesLoader([](AppModel&) -> QCoro::Task<std::optional<std::vector<DateInterval>>> {
            co_await GateWait{&busyScript->gate};
            co_return test::copyOf(busyScript->answer);
        });
        // The code under test may ask for a client more than once. Each is a new object, but all
        // of them write to the same script.
        setCalendarClientMaker([this](const GoogleAccount& account) {
            return std::make_shared<ScriptedCalendar>(account, &calendar);
        });
        test::setNow(model, at(8));
        sourcesState(model).setGoogleAccounts({test::googleAccount(kMe)});
        coreState(model).setLoops({invitation(kCard, span(10, 10.5)), invitation(kOther, span(14, 14.5))});
        clashWith(kCard, QStringLiteral("b1"), QStringLiteral("Design"), span(10, 11));
    }
    // The loader and the maker are set outside the fixture and reach into it, so they are taken
    // away before its members are destroyed.
    ~MoveOffers() override {
        setBusyTimesLoader({});
        setCalendarClientMaker({});
        busyScript = nullptr;
    }

    // The card clashes with the user's own busy block `id`.
    void clashWith(const QString& card, const QString& id, const QString& title, DateInterval time) {
        // The clash is stored under the card's id, so a second call for the same card replaces the
        // first. The event id in it is what ties the clash to the block added below.
        dayState(model).mutateInviteClashes([&](TextMap<InviteClash>& clashes) {
            clashes[card] = InviteClash{title, time, id};
        });
        // Blocks are appended, not replaced. A test that gives the same card a new clash clears
        // the blocks first, or two entries with the same id would remain.
        dayState(model).blocksByAccount[kMe].push_back(BusyBlock{id, title, time.start, time.end()});
    }
    // Null when there is no offer, which is how the tests tell a cancelled offer from one that
    // ended in a failure.
    const MoveOffer::State* state() const {
        return dayState(model).moveOffer() ? &dayState(model).moveOffer()->state : nullptr;
    }
    // Runs the whole search to its end, so the busy gate has to be open. Tests that stop halfway
    // call offerMove themselves and keep the task.
    void offer(const QString& id = kCard) { test::finish(day::offerMove(&model, id)); }

    // The sentences under test contain clock times such as 8:45 AM, so the locale and the time
    // zone are fixed before the model is made.
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"UTC"};
    BusyScript busy;
    CalendarScript calendar;
    // Declared after the two scripts, so it is destroyed before them and nothing in the model
    // outlives what its clients point at.
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

// Each case starts from a clash that can be moved and changes one thing. The title is that of the
// entry that would move, or nullopt when none can.
TEST_F(MoveOffers, OnlyTheUsersOwnEntryStillAheadCanMove) {
    // The last argument is the only difference between the hold that can move and the event that
    // cannot; id, title and time are the same in both cases.
    const auto held = [](QString id, DateInterval time, bool isEvent) {
        return HeldTime{id, QStringLiteral("Focus"), time.start, time.end(), QStringLiteral("x"), isEvent};
    };
    const struct {
        const char* name;
        std::function<void(AppModel&)> change;
        std::optional<QString> title;
    } cases[] = {
        {"a busy block ahead", [](AppModel&) {}, QStringLiteral("Design")},
        {"a block that has begun", [](AppModel& m) { test::setNow(m, at(10.1)); }, std::nullopt},
        {"a hold ahead",
         [&](AppModel& m) {
             // With the block gone, only the hold carries the id b1. The expected title is "Focus"
             // though the clash still says "Design", so the title comes from the entry itself.
             dayState(m).blocksByAccount.clear();
             dayState(m).heldByAccount[kMe] = {held("b1", span(10, 11), false)};
         },
         QStringLiteral("Focus")},
        {"an event the system added",
         [&](AppModel& m) {
             dayState(m).blocksByAccount.clear();
             dayState(m).heldByAccount[kMe] = {held("b1", span(10, 11), true)};
         },
         std::nullopt},
        {"an account no longer connected", [](AppModel& m) { sourcesState(m).setGoogleAccounts({}); },
         std::nullopt},
        {"a clash without an event id",
         [](AppModel& m) {
             // The block is still there with its time ahead, but without the id nothing links the
             // clash to it.
             dayState(m).mutateInviteClashes([](TextMap<InviteClash>& c) { c[kCard].eventID.reset(); });
         },
         std::nullopt},
        {"a card already answered",
         [](AppModel& m) { changeLoop(m, kCard, [](Loop& l) { l.status = Loop::Status::done; }); },
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A model of its own for each case, so a change such as a later clock or a removed account
        // does not carry over to the next.
        OwnedModel mOwned{test::modelEnv()};
        AppModel& m = *mOwned;
        test::setNow(m, at(8));
        sourcesState(m).setGoogleAccounts({test::googleAccount(kMe)});
        coreState(m).setLoops({invitation(kCard, span(10, 10.5))});
        dayState(m).setInviteClashes(
            {{kCard, InviteClash{QStringLiteral("Design"), span(10, 11), QStringLiteral("b1")}}});
        dayState(m).blocksByAccount[kMe] = {
            BusyBlock{QStringLiteral("b1"), QStringLiteral("Design"), at(10), at(11)}};
        // Runs after the common setup, so the case can undo any part of it.
        c.change(m);
        const std::optional<day::MovableClash> clash = day::movableClash(m, *findLoop(m, kCard));
        // The card's move pill names what would move.
        EXPECT_EQ(list::pillFacts(m, *findLoop(m, kCard)).clashTitle, c.title);
        // Stops here on a mismatch, before the title is read from an expectation that has none.
        ASSERT_EQ(clash.has_value(), c.title.has_value());
        if (clash) {
            EXPECT_EQ(clash->title, *c.title);
            EXPECT_EQ(clash->account, kMe);
            EXPECT_EQ(clash->time, span(10, 11));
        }
    }
}

// Covers the three ends of a search. The entry keeps its length of one hour, and the slot is the
// earliest one that fits around the other busy times and the invitation.
TEST_F(MoveOffers, SearchEndsInASlotNoTimeOrAFailedRead) {
    using K = MoveOffer::State::Kind;
    const struct {
        const char* name;
        std::optional<std::vector<DateInterval>> busy;
        bool invited;
        // Where the user's own entry lies now. Its day is the day the search begins on, or the
        // present moment if that is later.
        DateInterval clash;
        K kind;
        // Around the invitation, 10:00 to 10:30 is taken and the next busy time starts at 11:30,
        // so exactly one hour fits from 10:30. Without the invitation the first free hour is 10:00
        // to 11:00, where the entry already is, and that counts as no time.
        std::optional<DateInterval> slot;
    } cases[] = {
        // Today: from five minutes after now, the working day from 8:45; its
        // own time is not busy for it, the invitation is.
        {"earliest time today", std::vector{span(10, 11)}, true, span(10, 11), K::slot, span(8.75, 9.75)},
        {"around the invitation", std::vector{span(8, 10), span(10, 11), span(11.5, 17)}, true, span(10, 11),
         K::slot, span(10.5, 11.5)},
        {"its own time comes first", std::vector{span(8, 10), span(10, 11), span(11, 17)}, false, span(10, 11),
         K::noTime, std::nullopt},
        // Monday 20th: searched from the start of that day.
        {"a later day", std::vector<DateInterval>{}, false, span(96 + 13, 96 + 14), K::slot, span(96 + 8.75, 96 + 9.75)},
        {"a week without room", std::vector{span(0, 24 * 8)}, false, span(10, 11), K::noTime, std::nullopt},
        {"a calendar that cannot be read", std::nullopt, true, span(10, 11), K::failed, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the block from the fixture or the previous case, so that b1 names a single entry
        // at this case's time.
        dayState(model).blocksByAccount.clear();
        // Without an invited time only the busy list limits the search, which lets the entry's own
        // hour come up as the first free one.
        changeLoop(model, kCard,
                   [&](Loop& l) { l.invitedFor = c.invited ? std::optional(span(10, 10.5)) : std::nullopt; });
        clashWith(kCard, QStringLiteral("b1"), QStringLiteral("Design"), c.clash);
        busy.answer = c.busy;
        offer();
        ASSERT_NE(state(), nullptr);
        EXPECT_EQ(state()->kind, c.kind);
        EXPECT_EQ(state()->interval, c.slot);
        if (c.kind == K::failed) {
            EXPECT_EQ(state()->text, QStringLiteral("Couldn't read your calendar. Try again in a moment."));
        }
        // The old time is kept in every outcome, also when no slot was found or the read failed.
        EXPECT_EQ(dayState(model).moveOffer()->from, c.clash);
    }
}

// Holds searches at the gate and lets them finish after the offer has changed. A result may only
// land on the offer that started its search.
TEST_F(MoveOffers, ALateSearchResultOfAReplacedOrCancelledOfferIsDropped) {
    busy.answer = std::vector{span(10, 11)};
    busy.gate.open = false;
    // The task runs at once up to the shut gate, so the offer is already in its finding state when
    // the call returns.
    QCoro::Task<> first = day::offerMove(&model, kCard);
    ASSERT_EQ(state()->kind, MoveOffer::State::Kind::finding);

    // The same card offered again: the earlier search lands nowhere.
    Gate firstWait = std::exchange(busy.gate, openGate());
    busy.gate.open = false;
    QCoro::Task<> second = day::offerMove(&model, kCard);
    // Read now, because the offer that holds it is cleared further down.
    const qint64 newer = dayState(model).moveOffer()->generation;
    firstWait.release();
    test::finish(std::move(first));
    // Still finding: the first search has ended with a slot, but the second offer for the same
    // card has not taken it over.
    EXPECT_EQ(state()->kind, MoveOffer::State::Kind::finding);

    // Cancelled while finding: the offer stays gone.
    dayState(model).setMoveOffer(std::nullopt);
    busy.gate.release();
    test::finish(std::move(second));
    EXPECT_EQ(state(), nullptr);
    EXPECT_GT(newer, 0);

    // Another card's offer replaces this one, and this one's result is dropped.
    clashWith(kOther, QStringLiteral("b2"), QStringLiteral("Sync"), span(15, 16));
    busy.gate.open = false;
    QCoro::Task<> mine = day::offerMove(&model, kCard);
    // Leaves an open gate behind, so the other card's search goes straight through while this one
    // is still held.
    Gate mineWait = std::exchange(busy.gate, openGate());
    offer(kOther);
    mineWait.release();
    test::finish(std::move(mine));
    EXPECT_EQ(dayState(model).moveOffer()->loopID, kOther);
    // The slot belongs to the other card's own search, as its title below shows. The late result
    // has neither replaced the offer nor changed its state.
    EXPECT_EQ(state()->kind, MoveOffer::State::Kind::slot);
    EXPECT_EQ(dayState(model).moveOffer()->title, QStringLiteral("Sync"));
}

TEST_F(MoveOffers, ConfirmingMovesTheEntryWhenItIsTheUsersAlone) {
    busy.answer = std::vector{span(10, 11)};
    offer();
    ASSERT_EQ(state()->kind, MoveOffer::State::Kind::slot);
    // The help is built from the offer, the current time and the calendar. The space before AM is
    // a narrow no-break one, which is why the expected text spells it as an escape.
    EXPECT_EQ(
        day::confirmMoveHelp(dayState(model).moveOffer(), at(8), Calendar::current()),
        QStringLiteral("Move \u201CDesign\u201D to Today, 8:45\u202FAM \u2013 9:45\u202FAM, with Undo.\n"
                       "Only your calendar changes: no one else is on it."));
    test::finish(day::confirmMove(&model));

    ASSERT_EQ(calendar.moves.size(), 1u);
    EXPECT_EQ(calendar.moves[0].account, kMe);
    EXPECT_EQ(calendar.moves[0].eventId, QStringLiteral("b1"));
    EXPECT_EQ(calendar.moves[0].start, at(8.75));
    EXPECT_EQ(calendar.moves[0].end, at(9.75));
    // The entry has no other guests, so there is nobody to notify.
    EXPECT_FALSE(calendar.moves[0].notify);
    EXPECT_EQ(state(), nullptr);
    EXPECT_FALSE(dayState(model).inviteClashes().contains(kCard));
    EXPECT_FALSE(day::movableClash(model, *findLoop(model, kCard)));
    // The fake calendar only records the move, so the new start in the model was put there by
    // confirmMove itself and not by a fresh read.
    EXPECT_EQ(dayState(model).blocksByAccount[kMe][0].start, at(8.75));
    ASSERT_TRUE(coreState(model).toast());
    EXPECT_EQ(coreState(model).toast()->text,
              QStringLiteral("Moved \u201CDesign\u201D to Today, 8:45\u202FAM \u2013 9:45\u202FAM"));
    ASSERT_EQ(coreState(model).toast()->undoMoves.size(), 1u);
    // The undo record holds the event, its account, the old time and then the new one, which is
    // enough to move it back.
    EXPECT_TRUE(coreState(model).toast()->undoMoves[0] ==
                (MovedHold{QStringLiteral("b1"), kMe, span(10, 11), span(8.75, 9.75)}));
    EXPECT_FALSE(coreState(model).toast()->needsAttention);
}

// Each case makes either the check or the write fail. The offer then stays as failed with a
// sentence for the user, and the clash remains so that the card can offer the move again.
TEST_F(MoveOffers, ARefusedCheckOrMoveEndsInItsSentence) {
    // Nothing moves it again by itself: the user is told to.
    const QString generic =
        QStringLiteral("Couldn't move \u201CDesign\u201D: Google Calendar is having trouble. Try again.");
    const QString readOnly = QStringLiteral(
        "Brenvix can't change your calendar yet: your Google connection only lets it read it. Reconnect Google in "
        "Settings \u2192 Accounts to allow it.");
    // The status alone does not decide the sentence. A 403 with this reason in its body asks the
    // user to reconnect; one with another body gets the general description of the error.
    const RequestError scope =
        APIError::http(QStringLiteral("Google Calendar"), 403, QStringLiteral("{\"reason\":\"insufficientPermissions\"}"));
    const struct {
        const char* name;
        std::expected<bool, RequestError> alone;
        std::expected<void, RequestError> move;
        // Moves that were sent: none when the check stops it, one when the calendar refuses the
        // write itself.
        size_t moves;
        QString text;
    } cases[] = {
        {"other guests", false, {}, 0, QStringLiteral("\u201CDesign\u201D isn't yours alone, so Brenvix leaves it where it is.")},
        {"the check fails", std::unexpected(RequestError(APIError::http(QStringLiteral("Google Calendar"), 500,
                                                                          QStringLiteral("oops")))),
         {}, 0, generic},
        {"read-only access", true, std::unexpected(scope), 1, readOnly},
        {"a 403 for another reason", true,
         std::unexpected(RequestError(APIError::http(QStringLiteral("Google Calendar"), 403, QStringLiteral("forbidden")))),
         1, QStringLiteral("Couldn't move \u201CDesign\u201D: ") +
                describe(APIError::http(QStringLiteral("Google Calendar"), 403, QStringLiteral("forbidden")))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calendar.alone = c.alone;
        calendar.move = c.move;
        calendar.moves.clear();
        busy.answer = std::vector{span(10, 11)};
        // A new offer replaces the failed one of the previous case, so each confirm starts from a
        // slot.
        offer();
        test::finish(day::confirmMove(&model));
        EXPECT_EQ(calendar.moves.size(), c.moves);
        ASSERT_NE(state(), nullptr);
        EXPECT_EQ(state()->kind, MoveOffer::State::Kind::failed);
        EXPECT_EQ(state()->text, c.text);
        EXPECT_TRUE(dayState(model).inviteClashes().contains(kCard));
    }
}

TEST_F(MoveOffers, NothingIsWrittenAfterCancelOrWithTheAccountGone) {
    busy.answer = std::vector{span(10, 11)};
    offer();

    // The account disconnected: the offer stays as it was.
    sourcesState(model).setGoogleAccounts({});
    test::finish(day::confirmMove(&model));
    EXPECT_EQ(state()->kind, MoveOffer::State::Kind::slot);
    // The missing account is noticed before anything is asked of the calendar.
    EXPECT_EQ(calendar.checks, 0);
    sourcesState(model).setGoogleAccounts({test::googleAccount(kMe)});

    // Cancelled while the check runs: no move.
    calendar.checkGate.open = false;
    QCoro::Task<> confirming = day::confirmMove(&model);
    EXPECT_EQ(state()->kind, MoveOffer::State::Kind::moving);
    // Clearing the offer is the cancel. After the check, confirmMove has to find its offer still
    // there before it writes.
    dayState(model).setMoveOffer(std::nullopt);
    calendar.checkGate.release();
    test::finish(std::move(confirming));
    EXPECT_TRUE(calendar.moves.empty());
    EXPECT_EQ(state(), nullptr);
    EXPECT_FALSE(coreState(model).toast());

    // Cancelled while the move is written: it has moved, so the clash goes
    // and the toast still offers Undo.
    offer();
    calendar.moveGate.open = false;
    QCoro::Task<> moving = day::confirmMove(&model);
    // The move has been sent by now and waits for its answer, so cancelling can no longer prevent
    // it.
    dayState(model).setMoveOffer(std::nullopt);
    calendar.moveGate.release();
    test::finish(std::move(moving));
    EXPECT_EQ(calendar.moves.size(), 1u);
    EXPECT_FALSE(dayState(model).inviteClashes().contains(kCard));
    ASSERT_TRUE(coreState(model).toast());
    // Undo is kept although the offer is gone, since the user's calendar did change.
    EXPECT_EQ(coreState(model).toast()->undoMoves.size(), 1u);
}

} // namespace
} // namespace brx::move_offers_test

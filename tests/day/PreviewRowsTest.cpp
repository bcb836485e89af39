// The hold and move previews under a card: the rows of each state with
// their words, buttons and tooltips, and what the buttons do to the model.

#include "day/CalendarPreview.h"
#include "google/CalendarClient.h"
#include "day/MoveOffers.h"
#include "day/PreviewRows.h"

#include "card/CardView.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "google/BusyTimes.h"
#include "itempanel/ItemPanel.h"
#include "list/CardOffers.h"
#include "list/PanelDispatch.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/records/BusyBlock.h"
#include "model/records/CardWork.h"
#include "model/records/TimeProposal.h"
#include "tests/support/Async.h"
#include "tests/support/Gate.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::preview_rows_test {
namespace {

using day::PreviewAction;
using HS = HoldPreview::State;
using MS = MoveOffer::State;

// Thu 2025-01-16 00:00 UTC.
const Timestamp kDay0{758678400};
// Hours after Thursday's midnight, with fractions for minutes and values over 24 for later days:
// at(8.75) is 8:45, at(33) is Friday 9:00. The number in kDay0 counts seconds from the start of
// 2001, not 1970.
Timestamp at(double hours) { return kDay0 + hours * 3600; }
// DateInterval takes a start and a length in seconds, not an end: span(10, 10.75) is 10:00 with
// 2700 seconds.
DateInterval span(double from, double to) { return {at(from), (to - from) * 3600}; }

const QString kMe = QStringLiteral("me@acme.example");
const QString kCard = QStringLiteral("c1");

// The markup in the title is there to show that outside text reaches the rows unchanged.
Loop reply() {
    Loop card = test::loop(kCard);
    card.counterpart = QStringLiteral("Ana Lima");
    card.title = QStringLiteral("Contract <b>draft</b>");
    return card;
}

// The event id and account match the "Design" entry the press tests store under kMe, so an offer
// made here refers to an entry they can really move.
MoveOffer offer(MS state, DateInterval from = span(10, 11)) {
    MoveOffer o;
    o.loopID = kCard;
    o.eventID = QStringLiteral("b1");
    o.account = kMe;
    o.title = QStringLiteral("Design");
    o.from = from;
    o.state = std::move(state);
    return o;
}

std::vector<QString> titles(const day::PreviewRows& rows) {
    std::vector<QString> out;
    for (const day::PreviewButton& b : rows.buttons)
        out.push_back(b.title);
    return out;
}

// The members are built in the order they stand in, and Calendar::current() has to come after the
// zone and locale it depends on. `now` is Thursday 8:00.
class PreviewRows : public ::testing::Test {
  protected:
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"UTC"};
    const Calendar calendar = Calendar::current();
    const Timestamp now = at(8);
};

// Takes the hold preview through each of its states. The two flags after a button's tooltip are
// both set for Hold, only the second is set for Try again, and neither for Another time or Cancel.
TEST_F(PreviewRows, HoldPreviewRowsPerState) {
    const Loop card = reply();
    const QString cancelTip = QStringLiteral("Close this without adding anything");

    // 33 hours after Thursday's midnight is Friday 9:00, which is tomorrow as seen from `now`.
    const day::PreviewRows slot = day::previewRows(card, HS::slot(span(33, 33.5), kMe), now, calendar);
    EXPECT_FALSE(slot.busy);
    EXPECT_EQ(slot.symbol, QStringLiteral("calendar.badge.plus"));
    EXPECT_EQ(slot.when, QStringLiteral("Tomorrow, 9:00\u202FAM \u2013 9:30\u202FAM"));
    // The title is the hold's own, outside text kept as it is (the view draws
    // it as plain text).
    EXPECT_EQ(slot.detail, QStringLiteral("\u201CReply to Ana: Contract <b>draft</b>\u201D on your calendar. Others "
                                          "see Busy."));
    EXPECT_TRUE(slot.message.isEmpty());
    ASSERT_EQ(titles(slot), (std::vector<QString>{"Hold", "Another time", "Cancel"}));
    EXPECT_EQ(slot.buttons[0], (day::PreviewButton{"Hold", "Add it to your calendar, with Undo", true, true,
                                                   PreviewAction::hold}));
    EXPECT_EQ(slot.buttons[1], (day::PreviewButton{"Another time", "Find the next free time after this one", false,
                                                   false, PreviewAction::anotherTime}));
    EXPECT_EQ(slot.buttons[2], (day::PreviewButton{"Cancel", cancelTip, false, false, PreviewAction::cancelHold}));

    // The failure text is passed on word for word, and without a time to show there is no symbol.
    // A failed hold can be tried again, unlike a failed move.
    const day::PreviewRows failed = day::previewRows(card, HS::failed(QStringLiteral("Couldn't add the hold: x")),
                                                     now, calendar);
    EXPECT_EQ(failed.message, QStringLiteral("Couldn't add the hold: x"));
    EXPECT_TRUE(failed.coral);
    EXPECT_FALSE(failed.symbol);
    ASSERT_EQ(titles(failed), (std::vector<QString>{"Try again", "Cancel"}));
    EXPECT_EQ(failed.buttons[0], (day::PreviewButton{"Try again", "Look for a free time again", false, true,
                                                     PreviewAction::tryAgain}));

    // A reply without a judgment is thought to take 2 minutes: a quarter hour.
    const day::PreviewRows none = day::previewRows(card, HS::noTime(), now, calendar);
    EXPECT_EQ(none.message, QStringLiteral("No free 15 minutes in your working hours this week."));
    // Finding no time is an ordinary outcome, not an error: it is not coral, and it offers no
    // second try.
    EXPECT_FALSE(none.coral);
    EXPECT_EQ(titles(none), (std::vector<QString>{"Cancel"}));

    // While a search or a write is running the rows have no buttons at all, not even Cancel.
    for (const auto& [state, words] : {std::pair{HS::finding(), "Finding a free time\u2026"},
                                       std::pair{HS::adding(), "Adding to your calendar\u2026"}}) {
        const day::PreviewRows busy = day::previewRows(card, state, now, calendar);
        EXPECT_TRUE(busy.busy);
        EXPECT_EQ(busy.message, QString::fromUtf8(words));
        EXPECT_TRUE(busy.buttons.empty());
        EXPECT_FALSE(busy.symbol);
    }
}

// Estimates are rounded up to the next quarter hour and kept between 15 and 60 minutes: 15 stays
// 15, 15.5 becomes 30, 50 becomes 60, and 200 is held at 60. An estimate of 0 still asks for 15.
TEST_F(PreviewRows, NoTimeNamesTheLengthTheSearchAskedFor) {
    const struct {
        double estimate;
        int minutes;
    } cases[] = {{0, 15}, {5, 15}, {15, 15}, {15.5, 30}, {20, 30}, {45, 45}, {50, 60}, {200, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.estimate);
        EXPECT_EQ(day::holdMinutes(c.estimate), c.minutes);
    }
}

// The same states for a move. Its texts name the entry, and the tooltip repeats the new time,
// because a move changes something that is already on the calendar.
TEST_F(PreviewRows, MovePreviewRowsPerState) {
    const QString cancelTip = QStringLiteral("Close this without moving anything");

    // The entry stands at 10:00 to 11:00 by default and would go to 13:00 to 14:00; the detail row
    // gives the old time, the row above it the new one.
    const MoveOffer found = offer(MS::slot(span(13, 14)));
    const day::PreviewRows slot = day::moveRows(found, now, calendar);
    EXPECT_EQ(slot.symbol, QStringLiteral("calendar.day.timeline.right"));
    EXPECT_EQ(slot.when, QStringLiteral("Today, 1:00\u202FPM \u2013 2:00\u202FPM"));
    EXPECT_EQ(slot.detail, QStringLiteral("\u201CDesign\u201D moves here from Today, 10:00\u202FAM \u2013 11:00\u202FAM. Only "
                                          "your calendar changes."));
    ASSERT_EQ(titles(slot), (std::vector<QString>{"Move", "Cancel"}));
    EXPECT_TRUE(slot.buttons[0].soft && slot.buttons[0].sea);
    EXPECT_EQ(slot.buttons[0].tooltip, QStringLiteral("Move \u201CDesign\u201D to Today, 1:00\u202FPM \u2013 2:00\u202FPM, "
                                                      "with Undo.\nOnly your calendar changes: no one else is on it."));
    EXPECT_EQ(slot.buttons[1], (day::PreviewButton{"Cancel", cancelTip, false, false, PreviewAction::cancelMove}));

    // A failed move is only closed.
    const day::PreviewRows failed = day::moveRows(offer(MS::failed(QStringLiteral("Couldn't move"))), now, calendar);
    EXPECT_EQ(failed.message, QStringLiteral("Couldn't move"));
    EXPECT_TRUE(failed.coral);
    EXPECT_EQ(titles(failed), (std::vector<QString>{"Cancel"}));

    // The whole minutes of the entry's length, rounded down.
    for (const auto& [from, minutes] : {std::pair{span(10, 10.75), 45}, std::pair{DateInterval{at(10), 90}, 1}}) {
        // 45 minutes stay 45 and 90 seconds become 1. The length of the entry is told as it is,
        // not rounded up to a quarter hour as a hold's is.
        const day::PreviewRows none = day::moveRows(offer(MS::noTime(), from), now, calendar);
        EXPECT_EQ(none.message, QStringLiteral("No free ") + QString::number(minutes) +
                                    QStringLiteral(" minutes for \u201CDesign\u201D in your working hours this week."));
        EXPECT_EQ(titles(none), (std::vector<QString>{"Cancel"}));
    }

    // Finding reads alike in both previews; writing does not.
    const Loop card = reply();
    // Compares the whole set of rows, so a symbol or button added to only one of the two previews
    // would fail here.
    EXPECT_EQ(day::moveRows(offer(MS::finding()), now, calendar),
              day::previewRows(card, HS::finding(), now, calendar));
    const day::PreviewRows moving = day::moveRows(offer(MS::moving()), now, calendar);
    EXPECT_TRUE(moving.busy);
    EXPECT_EQ(moving.message, QStringLiteral("Moving \u201CDesign\u201D\u2026"));
    EXPECT_NE(moving.message, day::previewRows(card, HS::adding(), now, calendar).message);
}

// A calendar whose entries are the user's alone and move at once.
class MovingCalendar : public CalendarClient {
  public:
    // The counter belongs to the fixture and is only pointed to, so it has to outlive the client.
    MovingCalendar(GoogleAccount account, int* moves) : CalendarClient(std::move(account)), moves_(moves) {}
    // The ownership question is answered with yes, so a move is never held back by other guests in
    // these tests.
    Result<bool> isYoursAlone(QString) const override { co_return true; }
    // The method is const, so the count goes through the pointer. The arguments are ignored: the
    // tests learn how often a move was made, not where to.
    Written<void> moveEvent(QString, Timestamp, Timestamp, bool) const override {
        ++*moves_;
        co_return {};
    }

  private:
    int* moves_;
};

// Adds a model to the rows fixture, with two cards so that one card's preview can be checked
// against another's, and with a calendar client that counts moves instead of making them.
class PreviewPresses : public PreviewRows {
  protected:
    PreviewPresses() {
        test::setNow(model, now);
        sourcesState(model).setGoogleAccounts({test::googleAccount(kMe)});
        coreState(model).setLoops({reply(), test::loop(QStringLiteral("c2"))});
        // The maker is set for the whole process and captures this fixture, so it must not stay in
        // place after the test.
        setCalendarClientMaker(
            [this](const GoogleAccount& account) { return std::make_shared<MovingCalendar>(account, &moves); });
    }
    ~PreviewPresses() override {
        // Clears both process-wide hooks. Otherwise a later test would call a lambda that points
        // to a destroyed fixture, or get the busy times of this one.
        setCalendarClientMaker({});
        setBusyTimesLoader({});
    }
    // Stands before the model, so it is destroyed after it and clients still held by the model
    // keep a valid pointer.
    int moves = 0;
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

// The day state holds one hold preview, tagged with the id of its card. A view shows it only when
// that id is its own and the state is of its own kind, hold or move.
TEST_F(PreviewPresses, EachPreviewShowsOnlyItsOwnCardsState) {
    CalendarPreviewView hold(model, CalendarPreviewView::Hold, kCard);
    CalendarPreviewView move(model, CalendarPreviewView::Move, kCard);
    EXPECT_FALSE(hold.shown());
    // A preview for c2 must not light up the view of c1.
    dayState(model).setHoldPreview(HoldPreview{QStringLiteral("c2"), HS::finding()});
    EXPECT_FALSE(hold.shown());
    dayState(model).setHoldPreview(HoldPreview{kCard, HS::noTime()});
    EXPECT_TRUE(hold.shown());
    // Same card, but this view goes by the move offer, and none is set.
    EXPECT_FALSE(move.shown());
    EXPECT_EQ(hold.message(), QStringLiteral("No free 15 minutes in your working hours this week."));

    // The item panel's preview follows the item it shows, and the rows of
    // the one before go.
    hold.setLoopId(QStringLiteral("c2"));
    EXPECT_FALSE(hold.shown());
    EXPECT_EQ(hold.message(), QString());

    // Another card's Cancel leaves the preview alone; its own closes it.
    hold.press(PreviewAction::cancelHold);
    EXPECT_TRUE(dayState(model).holdPreview());
    hold.setLoopId(kCard);
    // Given as a plain int this time, so both ways of calling press are covered.
    hold.press(int(PreviewAction::cancelHold));
    EXPECT_FALSE(dayState(model).holdPreview());
    EXPECT_FALSE(hold.shown());
    // Its last rows stay for the view that fades it out.
    EXPECT_EQ(hold.message(), QStringLiteral("No free 15 minutes in your working hours this week."));
}

// Card and panel read the same day state, so one preview appears in both places without either
// telling the other.
TEST_F(PreviewPresses, TheCardAndTheItemPanelShowThePreviewsOfTheirItem) {
    LoopCardView card(model, kCard);
    ItemPanelModel panel(model);
    panel.setLoopId(kCard);
    dayState(model).setHoldPreview(HoldPreview{kCard, HS::finding()});
    dayState(model).setMoveOffer(offer(MS::finding()));
    EXPECT_TRUE(card.holdPreview()->shown());
    EXPECT_TRUE(panel.holdPreview()->shown());
    EXPECT_TRUE(panel.movePreview()->shown());
    EXPECT_TRUE(panel.movePreview()->busy());

    // Only the panel's item changes here. The hold preview and the move offer are still in the day
    // state, and the panel hides them because they belong to another card.
    panel.setLoopId(QStringLiteral("c2"));
    EXPECT_FALSE(panel.holdPreview()->shown());
    EXPECT_FALSE(panel.movePreview()->shown());
}

TEST_F(PreviewPresses, MoveGoesThroughThePanelAndAFailedOneOnlyCloses) {
    // The entry the offer refers to, with the same id, account and time as offer() gives it.
    dayState(model).blocksByAccount[kMe] = {
        BusyBlock{QStringLiteral("b1"), QStringLiteral("Design"), at(10), at(11)}};
    CalendarPreviewView view(model, CalendarPreviewView::Move, kCard);
    dayState(model).setMoveOffer(offer(MS::failed(QStringLiteral("Couldn't move"))));
    // No Move is offered on a failed offer, and a stray press moves nothing.
    view.press(PreviewAction::move);
    // The press must have no effect at all: no call to the calendar, and the failed state stays so
    // that its message can still be read.
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(dayState(model).moveOffer()->state.kind, MS::Kind::failed);

    dayState(model).setMoveOffer(offer(MS::slot(span(13, 14))));
    view.press(PreviewAction::move);
    // The move runs through the event loop, and the offer disappearing is the sign that it has
    // gone through.
    ASSERT_TRUE(test::spinUntil([&] { return !dayState(model).moveOffer(); }));
    EXPECT_EQ(moves, 1);

    // Cancel takes effect within the press, so no waiting is needed.
    dayState(model).setMoveOffer(offer(MS::noTime()));
    view.press(PreviewAction::cancelMove);
    EXPECT_FALSE(dayState(model).moveOffer());
}

// Follows the button through its conditions one by one and then through a whole move. It needs a
// clash, the clashing entry among the user's own blocks, and no proposal of other times.
TEST_F(PreviewPresses, TheMoveButtonOpensTheOfferAndGoesOnceTheEntryHasMoved) {
    // The search sees 10:00 to 11:00 as taken, which is the entry itself.
    setBusyTimesLoader([](AppModel&) -> QCoro::Task<std::optional<std::vector<DateInterval>>> {
        co_return std::vector<DateInterval>{span(10, 11)};
    });
    Loop invite = test::loop(QStringLiteral("invite:me@acme.example:e1"), Loop::Kind::review, Loop::Source::calendar);
    // The invitation runs from 10:00 to 10:30 and so falls inside the "Design" entry.
    invite.invitedFor = span(10, 10.5);
    coreState(model).setLoops({invite});
    // Looks the item up anew each time, because the steps below change it, and asks for exactly
    // one such button. The item must still be in the model, as the lookup is dereferenced without
    // a check.
    const auto offersMove = [&] {
        const std::vector<PanelButton> doing = list::panelButtons(model, *findLoop(model, invite.id)).doing;
        return std::ranges::count(doing, PanelButton(PanelButton::Case::moveClash)) == 1;
    };
    EXPECT_FALSE(offersMove()) << "no clash";
    // The clash names block b1, but no account holds a block with that id yet, so there is nothing
    // that could be moved.
    dayState(model).setInviteClashes(
        {{invite.id, InviteClash{QStringLiteral("Design"), span(10, 11), QStringLiteral("b1")}}});
    EXPECT_FALSE(offersMove()) << "a clash with nothing of the user's own";
    dayState(model).blocksByAccount[kMe] = {
        BusyBlock{QStringLiteral("b1"), QStringLiteral("Design"), at(10), at(11)}};
    EXPECT_TRUE(offersMove());
    // Proposing other times is already an answer to the clash, so the move is withdrawn; clearing
    // the proposal brings it back.
    changeLoop(model, invite.id, [&](Loop& l) { l.proposal = TimeProposal{{span(15, 15.5)}, std::nullopt}; });
    EXPECT_FALSE(offersMove()) << "other times proposed instead";
    changeLoop(model, invite.id, [&](Loop& l) { l.proposal.reset(); });
    ASSERT_TRUE(offersMove());

    // The button opens the offer, and the preview's Move carries it out.
    CalendarPreviewView view(model, CalendarPreviewView::Move, invite.id);
    list::handlePanelTouch(model, PanelTouch::button(PanelButton::Case::moveClash), invite.id);
    // The offer appears first in its finding state, so being shown is not enough: the view must
    // also have stopped being busy before its time is read.
    ASSERT_TRUE(test::spinUntil([&] { return view.shown() && !view.busy(); }));
    // The entry lasts an hour. At 8:00 the first time on offer starts at 8:45, and an hour from
    // there ends at 9:45, ahead of the invitation and the busy stretch at 10:00.
    EXPECT_EQ(view.when(), QStringLiteral("Today, 8:45\u202FAM \u2013 9:45\u202FAM"));
    view.press(PreviewAction::move);
    ASSERT_TRUE(test::spinUntil([&] { return !view.shown(); }));
    EXPECT_EQ(moves, 1);
    // With the entry moved away the clash is settled, so the button goes without the test clearing
    // anything.
    EXPECT_FALSE(offersMove());
}

// These drive the hold search itself, which finds the card's free time.
TEST_F(PreviewPresses, CancelDuringASearchIsNotUndoneByItsLateResult) {
    // The gate starts closed and holds the search in the middle of reading the calendar, which
    // leaves room to cancel it there.
    test::Gate gate{{}, false};
    // A static can be used in the loader without a capture. The captures of a coroutine lambda
    // live in the lambda object and not in the coroutine's frame, so they could be gone by the
    // time the search resumes.
    static test::Gate* shared = nullptr;
    shared = &gate;
    setBusyTimesLoader([](AppModel&) -> QCoro::Task<std::optional<std::vector<DateInterval>>> {
        co_await test::GateWait{shared};
        co_return std::vector<DateInterval>{};
    });
    CalendarPreviewView view(model, CalendarPreviewView::Hold, kCard);
    // Starts from a failed preview because that is the state whose Try again button starts a
    // search.
    dayState(model).setHoldPreview(
        HoldPreview{kCard, HS::failed(QStringLiteral("Couldn't read your calendar."))});
    view.press(PreviewAction::tryAgain);
    ASSERT_TRUE(dayState(model).holdPreview());
    // The state changes within the press itself, before any calendar data has arrived.
    EXPECT_EQ(dayState(model).holdPreview()->state.kind, HS::Kind::finding);
    view.press(PreviewAction::cancelHold);
    EXPECT_FALSE(view.shown());
    // The search resumes and ends here, with nothing left to show.
    gate.release();
    // The loader reports no busy times, so the search had a free slot to offer. A result written
    // without checking for the cancel would bring the preview back here.
    EXPECT_FALSE(dayState(model).holdPreview());
}

// Each press of Another time searches again from the end of the slot on show, so the offers
// neither repeat nor overlap.
TEST_F(PreviewPresses, AnotherTimeWalksForwardFromTheEndOfTheTimeShown) {
    // An empty list means that nothing is busy, so only the clock and the previous slot decide
    // what is found.
    setBusyTimesLoader([](AppModel&) -> QCoro::Task<std::optional<std::vector<DateInterval>>> {
        co_return std::vector<DateInterval>{};
    });
    CalendarPreviewView view(model, CalendarPreviewView::Hold, kCard);
    // Thursday 8:00: the first quarter hour is 8:45, then 9:00, then 9:15.
    dayState(model).setHoldPreview(
        HoldPreview{kCard, HS::failed(QStringLiteral("Couldn't read your calendar."))});
    view.press(PreviewAction::tryAgain);
    // The card counts as a quarter hour of work, so every slot is 0.25 hours long and starts where
    // the one before ended: 8:45, 9:00, 9:15.
    for (const DateInterval& expected : {span(8.75, 9), span(9, 9.25), span(9.25, 9.5)}) {
        // Waits for the slot state and not just for a preview, since one is also there while the
        // search is still running.
        ASSERT_TRUE(test::spinUntil([&] {
            return dayState(model).holdPreview() &&
                   dayState(model).holdPreview()->state.kind == HS::Kind::slot;
        }));
        EXPECT_EQ(dayState(model).holdPreview()->state.interval, expected);
        // Also pressed after the last expected slot; that starts one more search, whose result is
        // not checked.
        view.press(PreviewAction::anotherTime);
    }
}

} // namespace
} // namespace brx::preview_rows_test

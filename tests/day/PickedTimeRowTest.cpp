// What a mail card's proposed-time row shows for each booking state, and
// what its buttons do.

#include "day/Booking.h"
#include "day/PickedTimeRow.h"

#include "foundation/Iso8601.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/records/Meeting.h"
#include "model/records/SlotStartText.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::picked_time_row_test {
namespace {

using Mode = day::PickedTimeRowState::Mode;
using Action = day::PickedTimeAction;

const QString kAnn = QStringLiteral("ann@lima.example");
const QString kCard = QStringLiteral("gmail:1");

// The parse result is used unchecked, so the text must be a valid ISO 8601 date.
Timestamp at(const char* iso) { return *parseISO8601Date(QString::fromLatin1(iso)); }
// An hour from 15:00 UTC, which is 16:00 in Berlin, as summer time hasn't begun there on 13 March.
const DateInterval kSlot{at("2025-03-13T15:00:00Z"), 3600};

// The plain case that the tests vary: an open mail card with a proposed free time and no times
// offered earlier by the user.
Loop offeringCard() {
    Loop c = test::loop(kCard);
    c.counterpart = QStringLiteral("Ann Lima");
    c.counterpartEmail = kAnn;
    GmailRef mail;
    mail.subject = QStringLiteral("Roadmap");
    c.gmail = mail;
    c.proposedFree = kSlot;
    return c;
}

// A meeting the row can offer to move: organized by the user, with the card's counterpart as its
// one attendee, and still ahead of the clock that RowWorld sets. It gives equal values for equal
// titles, so tests can compare a booking with a fresh one.
Meeting sync(const QString& title) {
    Meeting m;
    m.id = QStringLiteral("ev1");
    m.title = title;
    m.start = at("2025-03-12T17:00:00Z");
    m.end = at("2025-03-12T17:30:00Z");
    m.organizedByMe = true;
    m.attendees = {Meeting::Attendee{QString(), kAnn, std::nullopt, false}};
    return m;
}

// Members are built in the order written, so the locale and time zone are in place before the
// model is made and are put back only after it is gone.
struct RowWorld {
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"Europe/Berlin"};
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    RowWorld() {
        test::setNow(model, at("2025-03-11T16:20:00Z"));
        GoogleAccount me = test::googleAccount(QStringLiteral("me@firm.example"));
        sourcesState(model).setGoogleAccounts({me});
    }
    // Reads the model's fixed clock, so a countdown in the row doesn't depend on how long the test
    // takes.
    day::PickedTimeRowState row(const Loop& loop) {
        return day::pickedTimeRowState(model, loop, coreState(model).exactNow);
    }
};

TEST(PickedTimeRow, WhatTheRowShows) {
    // Set here as well as in RowWorld, because the expected time text is formatted before the
    // first world exists and must come out in the same locale and zone.
    const test::ScopedLocale locale;
    const test::ScopedTimeZone zone{"Europe/Berlin"};
    const QString time = slotStartText(kSlot);
    const struct {
        const char* name;
        std::function<void(Loop&, AppModel&)> change;
        Mode mode;
        QString label;
        std::vector<QString> buttons;
        QString status;
    } cases[] = {
        {"their proposal",
         [](Loop&, AppModel&) {},
         Mode::offer,
         "Ann proposed " + time + " \u00B7 you're free",
         {"Send invite"},
         {}},
        {"a time picked from the user's offer",
         [](Loop& l, AppModel&) { l.offeredEarlier = DateIntervalList{kSlot}; },
         Mode::offer,
         "Ann picked " + time,
         {"Send invite"},
         {}},
        {"no name: the address",
         [](Loop& l, AppModel&) { l.counterpart.clear(); },
         Mode::offer,
         kAnn + " proposed " + time + " \u00B7 you're free",
         {"Send invite"},
         {}},
        {"a meeting to move",
         [](Loop&, AppModel& m) { coreState(m).setMeetings({sync(QStringLiteral("Roadmap sync"))}); },
         Mode::offer,
         "Ann proposed " + time + " \u00B7 you're free",
         {"Move \u201CRoadmap sync\u201D", "New invite"},
         {}},
        {"a 24-character title stays whole",
         [](Loop&, AppModel& m) {
             // Exactly 24 characters (9 + 1 + 7 + 1 + 6), the longest title that is shown uncut.
             coreState(m).setMeetings({sync(QStringLiteral("Quarterly roadmap review"))});
         },
         Mode::offer,
         "Ann proposed " + time + " \u00B7 you're free",
         {"Move \u201CQuarterly roadmap review\u201D", "New invite"},
         {}},
        {"pending",
         [](Loop&, AppModel& m) {
             // Due eight seconds after the fixed clock and with no meeting to move, hence
             // "Inviting" and the full eight seconds.
             dayState(m).setBookingAt(
                 {{kCard, PendingBooking{coreState(m).exactNow + 8, kSlot, std::nullopt, false}}});
         },
         Mode::pending,
         "Ann proposed " + time + " \u00B7 you're free",
         {"Undo"},
         "Inviting in 8s"},
        {"pending, the tick late",
         [](Loop&, AppModel& m) {
             // Due three seconds ago, with a meeting to move: the wording changes to "Moving it"
             // and the count stops at 0 instead of showing -3.
             dayState(m).setBookingAt(
                 {{kCard, PendingBooking{coreState(m).exactNow - 3, kSlot, sync("Sync"), false}}});
         },
         Mode::pending,
         "Ann proposed " + time + " \u00B7 you're free",
         {"Undo"},
         "Moving it in 0s"},
        {"booked",
         [](Loop& l, AppModel&) {
             // The card still has its proposed time, so this also shows that a booking wins over
             // the offer and takes the buttons away.
             l.booked = HoldRef{QStringLiteral("bv1"), kAnn, kSlot.start, kSlot.end()};
         },
         Mode::booked,
         "Booked for " + time,
         {},
         {}},
        {"booked and done",
         [](Loop& l, AppModel&) {
             l.booked = HoldRef{QStringLiteral("bv1"), kAnn, kSlot.start, kSlot.end()};
             // The same booking as in the row before; being done hides the row even so.
             l.status = Loop::Status::done;
         },
         Mode::hidden,
         {},
         {},
         {}},
        {"offered but not open",
         [](Loop& l, AppModel&) { l.status = Loop::Status::sending; },
         Mode::hidden,
         {},
         {},
         {}},
        {"nothing picked", [](Loop& l, AppModel&) { l.proposedFree.reset(); }, Mode::hidden, {}, {}, {}},
    };
    for (const auto& c : cases) {
        // A new world for each case, since the changes write meetings and bookings into the model
        // that would otherwise carry over to the next one.
        RowWorld w;
        Loop loop = offeringCard();
        c.change(loop, w.model);
        const day::PickedTimeRowState row = w.row(loop);
        EXPECT_EQ(row.mode, c.mode) << c.name;
        EXPECT_EQ(row.label, c.label) << c.name;
        EXPECT_EQ(row.status, c.status) << c.name;
        std::vector<QString> titles;
        for (const auto& b : row.buttons)
            titles.push_back(b.title);
        EXPECT_EQ(titles, c.buttons) << c.name;
    }
}

TEST(PickedTimeRow, TheMoveButtonCutsALongTitleAndItsHelpKeepsItWhole) {
    // 25 characters, one more than fits: the first 24 are kept and the ellipsis follows.
    EXPECT_EQ(day::moveButtonTitle(QStringLiteral("Quarterly roadmap reviews")),
              QStringLiteral("Move \u201CQuarterly roadmap review\u2026\u201D"));
    // Cut after a space: the space goes.
    EXPECT_EQ(day::moveButtonTitle(QStringLiteral("Weekly roadmap catch up with Ann")),
              QStringLiteral("Move \u201CWeekly roadmap catch up\u2026\u201D"));
    // The emoji is one visible character made of three code points, or five UTF-16 units. It comes
    // 24th, after 23 letters and spaces, so it is kept whole and only the "h" is cut. Counting
    // QString units would split it.
    EXPECT_EQ(day::moveButtonTitle(QStringLiteral("Weekly roadmap sync wit\U0001F469\u200D\U0001F4BBh")),
              QStringLiteral("Move \u201CWeekly roadmap sync wit\U0001F469\u200D\U0001F4BB\u2026\u201D"));

    RowWorld w;
    const QString title = QStringLiteral("Quarterly roadmap reviews");
    coreState(w.model).setMeetings({sync(title)});
    const day::PickedTimeRowState row = w.row(offeringCard());
    // Stops the test here if a button is missing, because the lines below index into the list.
    ASSERT_EQ(row.buttons.size(), 2u);
    EXPECT_EQ(row.buttons[0].tooltip,
              QStringLiteral("Move Quarterly roadmap reviews to this time; Google tells Ann. 8 seconds to undo"));
    EXPECT_EQ(row.buttons[1].tooltip,
              QStringLiteral("Put a new meeting on your calendar with Ann invited, with 8 seconds to undo"));
}

// Rounding up keeps 0 for the moment the time has run out: 0.2 seconds left still reads 1s. NaN
// needs its own care, since it passes no comparison and converting it to an integer is undefined.
TEST(PickedTimeRow, TheCountdownRoundsUpAndNeverGoesBelowZero) {
    const Timestamp t{1000};
    const struct {
        double left;
        const char* text;
    } cases[] = {{8, "Inviting in 8s"}, {7.1, "Inviting in 8s"}, {0.2, "Inviting in 1s"},
                 {0, "Inviting in 0s"}, {-3, "Inviting in 0s"}, {std::nan(""), "Inviting in 0s"}};
    for (const auto& c : cases)
        EXPECT_EQ(day::bookingCountdownText(t, t + c.left, false), QString::fromUtf8(c.text)) << c.left;
}

// One world for the whole sequence: each press starts from the bookings the one before it left, so
// the order of the steps matters.
TEST(PickedTimeRow, ItsButtonsQueueAndUndoTheBooking) {
    RowWorld w;
    coreState(w.model).setLoops({offeringCard()});
    coreState(w.model).setMeetings({sync(QStringLiteral("Roadmap sync"))});
    day::pressPickedTimeRow(w.model, kCard, Action::undo);
    EXPECT_TRUE(dayState(w.model).bookingAt().empty()) << "Undo is not shown before a booking";
    day::pressPickedTimeRow(w.model, kCard, Action::move);
    ASSERT_TRUE(dayState(w.model).bookingAt().contains(kCard));
    EXPECT_EQ(dayState(w.model).bookingAt().at(kCard).moving, sync(QStringLiteral("Roadmap sync")));
    EXPECT_FALSE(dayState(w.model).bookingAt().at(kCard).afterSend);
    // The clock hasn't moved since the press, so the full eight seconds are left.
    EXPECT_EQ(w.row(*findLoop(w.model, kCard)).status, QStringLiteral("Moving it in 8s"));
    day::pressPickedTimeRow(w.model, kCard, Action::undo);
    EXPECT_TRUE(dayState(w.model).bookingAt().empty());
    // A press counts only if the row shows that button at that moment. With a meeting to move, the
    // row has Move and New invite instead.
    day::pressPickedTimeRow(w.model, kCard, Action::sendInvite);
    EXPECT_TRUE(dayState(w.model).bookingAt().empty())
        << "Send invite is not shown when a meeting can be moved";
    // The meeting could be moved, but this choice leaves it alone: the booking carries no meeting
    // to move.
    day::pressPickedTimeRow(w.model, kCard, Action::newInvite);
    ASSERT_TRUE(dayState(w.model).bookingAt().contains(kCard));
    EXPECT_FALSE(dayState(w.model).bookingAt().at(kCard).moving);
}

} // namespace
} // namespace brx::picked_time_row_test

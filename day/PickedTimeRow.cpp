/*
 * Builds the row of a mail card that offers, counts down or reports a booking, and carries out its
 * buttons. The state is computed anew from the model on each call and nothing is kept here. A
 * press goes through the same computation before it acts, so the buttons a row lists are also the
 * rule for what may be pressed. The booking itself is started and cancelled by the functions
 * called at the end.
 */
#include "day/PickedTimeRow.h"

#include "day/Booking.h"
#include "foundation/TextCharacters.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/FirstName.h"
#include "model/records/Meeting.h"
#include "model/records/SlotStartText.h"
#include "triage/PickedSlot.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace brx {

namespace {

constexpr qsizetype kMoveTitleCharacters = 24;

QString rowPersonName(const Loop& loop) {
    // Without a first name the address stands in, and without an address the name is empty.
    const QString name = firstName(loop.counterpart);
    return name.isEmpty() ? loop.counterpartEmail.value_or(QString()) : name;
}

} // namespace

QString day::bookingCountdownText(Timestamp now, Timestamp at, bool moving) {
    const double left = at - now;
    // With 7.2 seconds left this gives 8, and a time already past gives 0. Infinite or NaN
    // differences also give 0, because converting them to an integer is undefined.
    const qint64 seconds = std::isfinite(left) && left > 0 ? qint64(std::ceil(left)) : 0;
    return (moving ? QStringLiteral("Moving it") : QStringLiteral("Inviting")) + QStringLiteral(" in ") +
           QString::number(seconds) + u's';
}

QString day::moveButtonTitle(const QString& meetingTitle) {
    QString shown = meetingTitle;
    // A title of exactly 24 characters is shown whole; one of 25 keeps its first 24 and gains the
    // ellipsis. Trimming keeps a space from standing before the ellipsis when the cut falls
    // between words.
    if (characterCount(meetingTitle) > kMoveTitleCharacters)
        shown = firstCharacters(meetingTitle, kMoveTitleCharacters).trimmed() + QChar(0x2026);
    return QStringLiteral("Move \u201C") + shown + QStringLiteral("\u201D");
}

day::PickedTimeRowState day::pickedTimeRowState(const AppModel& model, const Loop& loop, Timestamp now) {
    PickedTimeRowState row;
    // The default mode is hidden, so a card that is not open shows no row, even if it has a
    // booking.
    if (loop.status != Loop::Status::open)
        return row;
    const QString name = rowPersonName(loop);
    const std::optional<DateInterval> slot = pickedSlot(model, loop);
    // A slot takes precedence over a booked time: the booking is shown only when there is no slot,
    // and with neither the row stays hidden.
    if (!slot) {
        if (loop.booked) {
            row.mode = PickedTimeRowState::Mode::booked;
            row.symbol = QStringLiteral("calendar.badge.checkmark");
            // DateInterval takes a start and a length, so the booked end is turned into a
            // duration.
            row.label = QStringLiteral("Booked for ") +
                        slotStartText(DateInterval{loop.booked->start, loop.booked->end - loop.booked->start});
        }
        return row;
    }
    const bool theirs = slotIsTheirProposal(model, loop);
    row.symbol = QStringLiteral("calendar");
    row.label = name + (theirs ? QStringLiteral(" proposed ") : QStringLiteral(" picked ")) + slotStartText(*slot) +
                (theirs ? QStringLiteral(" \u00B7 you're free") : QString());
    // Tested before the offer, so a queued booking shows Undo alone and can't be queued a second
    // time from this row.
    if (auto pending = dayState(model).bookingAt().find(loop.id);
        pending != dayState(model).bookingAt().end()) {
        row.mode = PickedTimeRowState::Mode::pending;
        row.pendingAt = pending->second.at;
        row.moving = pending->second.moving.has_value();
        // The text is fixed at `now`; `pendingAt` carries the moment itself, from which the
        // countdown can be worked out again.
        row.status = bookingCountdownText(now, pending->second.at, row.moving);
        row.buttons.push_back({PickedTimeAction::undo, QStringLiteral("Undo"),
                               QStringLiteral("Stop it before ") + name + QStringLiteral(" hears")});
        return row;
    }
    // While the calendar request runs the time is offered again: a second
    // booking writes the same event id, and the calendar takes it once.
    row.mode = PickedTimeRowState::Mode::offer;
    // With a meeting to move, the user chooses between moving it and making a new one. Otherwise
    // there is a single button, so `newInvite` and `sendInvite` never appear together.
    if (const std::optional<Meeting> meeting = meetingToMove(model, loop)) {
        row.buttons.push_back({PickedTimeAction::move, moveButtonTitle(meeting->title),
                               QStringLiteral("Move ") + meeting->title + QStringLiteral(" to this time; Google tells ") +
                                   name + QStringLiteral(". 8 seconds to undo")});
        row.buttons.push_back({PickedTimeAction::newInvite, QStringLiteral("New invite"),
                               QStringLiteral("Put a new meeting on your calendar with ") + name +
                                   QStringLiteral(" invited, with 8 seconds to undo")});
    } else {
        row.buttons.push_back({PickedTimeAction::sendInvite, QStringLiteral("Send invite"),
                               QStringLiteral("Put it on your calendar with ") + name +
                                   QStringLiteral(" invited, with 8 seconds to undo")});
    }
    return row;
}

void day::pressPickedTimeRow(AppModel& model, const QString& card, PickedTimeAction action) {
    const Loop* loop = findLoop(model, card);
    if (!loop)
        return;
    // The row on screen may be out of date. If the countdown has ended and the booking has left
    // the queue, a late press on Undo finds no such button and does nothing.
    const PickedTimeRowState row = pickedTimeRowState(model, *loop, coreState(model).exactNow);
    if (std::ranges::none_of(row.buttons, [&](const PickedTimeButton& b) { return b.action == action; }))
        return;
    switch (action) {
    case PickedTimeAction::undo: cancelBooking(model, card); return;
    // The meeting is looked up again at the press instead of being carried by the button.
    case PickedTimeAction::move: bookPickedTime(model, card, meetingToMove(model, *loop)); return;
    case PickedTimeAction::newInvite:
    // Both invite buttons do the same thing and differ only in wording; `nullopt` means that no
    // existing meeting is moved.
    case PickedTimeAction::sendInvite: bookPickedTime(model, card, std::nullopt); return;
    }
}

} // namespace brx

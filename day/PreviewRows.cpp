/*
 * Turns the state of a hold preview or a move preview into the words, flags and buttons its view
 * draws. Both builders switch on the state's kind and return from each case that has rows of its
 * own; a case that breaks out of the switch ends at the no-time rows after it. Buttons carry a
 * PreviewAction instead of a callback, so carrying out the choice is left to the caller.
 */
#include "day/PreviewRows.h"

#include "day/HoldTexts.h"
#include "day/HoldTime.h"
#include "day/MoveOffers.h"

#include <algorithm>
#include <cmath>

namespace brx::day {

namespace {

const QString kFindingText = QStringLiteral("Finding a free time\u2026");

// Leaves the buttons empty, so these rows offer no cancel or retry while the calendar is being
// read or written.
PreviewRows busyRows(QString words) {
    PreviewRows rows;
    rows.busy = true;
    rows.message = std::move(words);
    return rows;
}

PreviewButton holdCancel() {
    return {QStringLiteral("Cancel"), QStringLiteral("Close this without adding anything"), false, false,
            PreviewAction::cancelHold};
}

PreviewButton moveCancel() {
    return {QStringLiteral("Cancel"), cancelMoveHelp(), false, false, PreviewAction::cancelMove};
}

QString quoted(const QString& title) {
    return QStringLiteral("\u201C") + title + QStringLiteral("\u201D");
}

} // namespace

// holdLength answers in seconds: 900 becomes 15 and 3600 becomes 60.
int holdMinutes(double estimatedMinutes) { return int(holdLength(estimatedMinutes) / 60); }

PreviewRows previewRows(const Loop& loop, const HoldPreview::State& state, Timestamp now, const Calendar& calendar) {
    using Kind = HoldPreview::State::Kind;
    switch (state.kind) {
    case Kind::finding: return busyRows(kFindingText);
    case Kind::adding: return busyRows(QStringLiteral("Adding to your calendar\u2026"));
    case Kind::slot: {
        // Checked before slotLabel reads the interval, since an empty optional must not be
        // dereferenced.
        if (!state.interval)
            break;
        PreviewRows rows;
        rows.symbol = QStringLiteral("calendar.badge.plus");
        rows.when = slotLabel(*state.interval, now, calendar);
        rows.detail = quoted(holdTitle(loop)) + QStringLiteral(" on your calendar. Others see Busy.");
        // The two flags are soft, then sea: Hold has both, and the other two buttons stay quiet
        // and untinted.
        rows.buttons = {{QStringLiteral("Hold"), QStringLiteral("Add it to your calendar, with Undo"), true, true,
                         PreviewAction::hold},
                        {QStringLiteral("Another time"), QStringLiteral("Find the next free time after this one"),
                         false, false, PreviewAction::anotherTime},
                        holdCancel()};
        return rows;
    }
    case Kind::failed: {
        PreviewRows rows;
        // A failure without text still gets its coral flag and both buttons, with an empty
        // message.
        rows.message = state.text.value_or(QString());
        rows.coral = true;
        rows.buttons = {{QStringLiteral("Try again"), QStringLiteral("Look for a free time again"), false, true,
                         PreviewAction::tryAgain},
                        holdCancel()};
        return rows;
    }
    case Kind::noTime: break;
    }
    // No free time, and a found time that lost its interval: the search's
    // length and nothing to hold.
    PreviewRows rows;
    // The length is worked out from the card's estimate, because this path cannot count on an
    // interval to take it from; with a 30-minute hold the line starts "No free 30 minutes".
    rows.message = QStringLiteral("No free ") + QString::number(holdMinutes(loop.estimatedMinutes())) +
                   QStringLiteral(" minutes in your working hours this week.");
    rows.buttons = {holdCancel()};
    return rows;
}

PreviewRows moveRows(const MoveOffer& offer, Timestamp now, const Calendar& calendar) {
    using Kind = MoveOffer::State::Kind;
    switch (offer.state.kind) {
    case Kind::finding: return busyRows(kFindingText);
    case Kind::moving: return busyRows(QStringLiteral("Moving ") + quoted(offer.title) + QChar(0x2026));
    case Kind::slot: {
        if (!offer.state.interval)
            break;
        PreviewRows rows;
        rows.symbol = QStringLiteral("calendar.day.timeline.right");
        rows.when = slotLabel(*offer.state.interval, now, calendar);
        rows.detail = quoted(offer.title) + QStringLiteral(" moves here from ") + slotLabel(offer.from, now, calendar) +
                      QStringLiteral(". Only your calendar changes.");
        rows.buttons = {{QStringLiteral("Move"), confirmMoveHelp(offer, now, calendar), true, true,
                         PreviewAction::move},
                        moveCancel()};
        return rows;
    }
    case Kind::failed: {
        // A failed move is only closed: it offers no retry.
        PreviewRows rows;
        rows.message = offer.state.text.value_or(QString());
        rows.coral = true;
        rows.buttons = {moveCancel()};
        return rows;
    }
    case Kind::noTime: break;
    }
    PreviewRows rows;
    // The length is that of the present time, without the quarter-hour steps of a hold: 1500
    // seconds reads 25 minutes. The cast drops any part of a minute.
    rows.message = QStringLiteral("No free ") + QString::number(qint64(offer.from.duration / 60)) +
                   QStringLiteral(" minutes for ") + quoted(offer.title) +
                   QStringLiteral(" in your working hours this week.");
    rows.buttons = {moveCancel()};
    return rows;
}

} // namespace brx::day

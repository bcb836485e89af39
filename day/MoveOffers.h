#pragma once

// Moving the user's own calendar entry out of an invitation's way: the entry
// that can move, the offer of a new time, the move with Undo, and the words
// the offer shows.

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/MoveOffer.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// The entry an open invitation card clashes with that the user may move: a
// busy block or a hold (not an event the system added) of a connected
// account, with the clash's event id, that starts after now.
struct MovableClash {
    QString eventID;
    QString account;
    QString title;
    DateInterval time;
};
std::optional<MovableClash> movableClash(const AppModel& model, const Loop& card);

// Offers to move the card's movable clash: a new offer in `finding`, then
// the earliest free time of its length in the working hours of the week
// (`slot`), `noTime`, or `failed` when the calendars could not be read. A
// result lands only while the offer is still the one this call made.
QCoro::Task<> offerMove(ModelPointer model, QString id);

// Moves the offer's entry to its slot when it is the user's alone, guests
// not told, and shows "Moved “…” to …" with Undo; `failed` with the reason
// otherwise. Nothing happens without a slot or without the offer's account.
QCoro::Task<> confirmMove(ModelPointer model);

// The sentence of a failed check or move of the entry `title`.
QString moveFailureText(const RequestError& error, const QString& title);

// The tooltip of confirming the move: the entry and its new time while the
// offer has a slot, else "Move it to the time shown, with Undo".
QString confirmMoveHelp(const std::optional<MoveOffer>& offer, Timestamp now, const Calendar& calendar);
// The tooltip of cancelling the move.
QString cancelMoveHelp();

} // namespace brx::day

#pragma once

// A card's due chip, and moving a promise that is due to the next work day
// with a note asking the person for that day.

#include "foundation/Url.h"
#include "model/Loop.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// The short word beside a card: for a follow-up the whole days it has
// waited ("1d" at least); for a promise (its due date) or a reply (asked
// by) "Today" or "Overdue" when due; for a promise with due words the
// coming day ("Tomorrow", "Thu", "Mar 12"); else the card's age.
QString dueChip(const AppModel& model, const Loop& card);

// True for an open, one-off promise the user owes, with the person's
// address, not from a connector, due today or overdue.
bool canMoveDue(const AppModel& model, const Loop& card);

// Moves the promise `id` that canMoveDue allows to the next work day (the
// old day's words kept in `movedFrom`), says so in a toast with Undo, and
// gives the Gmail compose link of the note asking the person for that day.
// A sample only says "Sample only. Nothing opens."; none for a card that
// cannot move, and whenever nothing is to open.
std::optional<Url> moveDue(AppModel& model, const QString& id);

} // namespace brx::triage

namespace brx::list {

// How long ago the item came: whole days (at least 1) and "d" for a
// follow-up, else the short age.
QString ageWords(const Loop& loop, Timestamp now);


} // namespace brx::list

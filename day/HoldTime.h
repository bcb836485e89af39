#pragma once

// Holding time on the calendar for a card: which cards may be held, the one
// hold preview of the app from looking for a time to the offered slot, and
// writing the hold it offers.

#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/ModelParts.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// Whether the card may be given a calendar hold: an open card of the user's
// own work (not a demo card, not held yet) while a Google account with an
// address is connected. The card and the panel offer "Hold time" by it.
bool canHold(const AppModel& model, const Loop& loop);

// How long a hold lasts, in seconds, for work estimated at `minutes`: the
// quarter hours it needs rounded up, at least one and at most four.
double holdLength(double minutes);

// Looks for a free time for the card's hold, not before `after` (the end of
// the slot shown, when the user wants another time), and leaves the outcome
// in the model's hold preview. A card that may not be held, or no account
// with an address, changes nothing.
QCoro::Task<> previewHold(ModelPointer model, QString id, std::optional<Timestamp> after);
// Writes the hold the preview offers; the card records it and a notice with
// Undo says when. Each insert is recorded with the saved state before it
// leaves, and an insert whose answer was lost (or that the app's end cut
// off) is looked for by its marker before the card's next insert and, when
// found, taken as written: a card gets one event however often its insert
// is tried.
QCoro::Task<> confirmHold(ModelPointer model);

} // namespace brx::day

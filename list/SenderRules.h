#pragma once

// Seeing fewer cards from a person, decided on one of their cards (never
// from a sender or its company: triage/NeverFrom.h).

#include "model/Loop.h"

#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::list {

// Dismisses the card `id` as fewer from and puts its person's key on the
// fewer-from list once; the notice adds ". Fewer from <name> from now on."
// and its undo takes both back. Nothing for a card without a person.
void fewerFrom(AppModel& model, const QString& id);

} // namespace brx::list

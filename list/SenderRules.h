#pragma once

// Seeing fewer cards from a person, or no more mail from a sender or its
// company, decided on one of their cards.

#include "model/Loop.h"
#include "people/Person.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::list {

// Dismisses the card `id` as fewer from and puts its person's key on the
// fewer-from list once; the notice adds ". Fewer from <name> from now on."
// and its undo takes both back. Nothing for a card without a person.
void fewerFrom(AppModel& model, const QString& id);

// The company of the sender of a Gmail card with a counterpart address that
// is not the user's own nor at a public mail domain; none otherwise.
std::optional<Person> neverFromCompany(const AppModel& model, const Loop& loop);

// Leaves out mail from the sender of the card `id` from now on (with
// `company`, from everyone at its company's domain), records the rule in the
// settings and dismisses the card as never from; the notice's undo takes
// both back. Nothing for a card without a sender address, or without a
// company when `company` is asked.
void neverFrom(AppModel& model, const QString& id, bool company);

} // namespace brx::list

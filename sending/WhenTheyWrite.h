#pragma once

// Setting a card aside until its person writes again (or a week passes), the
// words for when a put-off card comes back, and the pass that brings such
// cards back when their person writes.

#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/records/Person.h"
#include "triage/TheyWrote.h"

#include <QString>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// True for a reply or promise card that is not the user's own to-do, not
// from a coding agent, with a counterpart name and either the counterpart's
// address or a Slack source.
bool offersWhenTheyWrite(const Loop& loop);

// Puts the card `id` off for a week (with the put-off's undoable notice),
// marks it set aside for its person, and words the notice "Back when <first
// name> next writes". Nothing for an unknown id.
void waitUntilTheyWrite(AppModel& model, const QString& id);

// What completes "Back …" for a put-off card at `now`: "when <first name>
// next writes" for a card set aside for its person, "later" without a
// return moment, "at <time>" for a return today, else the return in words
// ("tomorrow at 9:00 AM", "Friday at 9:00 AM", ...).
QString whenTheyWriteLabel(const Loop& loop, Timestamp now);

// Whether `writer` is the card's person: a company writer (with a domain)
// owns every card whose address is at exactly that domain; else a writer
// with an address owns the card of that address (lower-cased) when the card
// has one; else the names agree, ignoring case.
bool isWritersCard(const Person& writer, const Loop& loop);

// `writer` wrote at `at`: every open card set aside for that person before
// `at`, whose week has not run out, comes back on the list. Gives one note
// per card brought back, in list order, for the they-wrote notice; a sample
// card comes back without one.
std::vector<TheyWroteNote> wakeWhenTheyWrite(AppModel& model, const Person& writer, Timestamp at);

} // namespace brx::triage

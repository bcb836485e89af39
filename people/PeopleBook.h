#pragma once

// The people book: everyone the user has something open with, counted and
// arranged in rows of people and companies in order of urgency, with the
// one-line texts under each row. The entries are kept by the model
// (AppModel::peopleEntries, built by computePeopleEntries); everything else
// is computed from them on every read.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/PeopleBook.h"
#include "model/records/Person.h"
#include "people/PersonLedger.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::people {

// The people of the open list, the set-aside loops and the reminders not
// done (coding agents left out), each once, in first-seen order.
std::vector<Person> peopleWithSomethingOpen(const AppModel& model);

// The people each once by key, the first seen name winning; a person known
// only by a name that is someone else's address gives way to that person.
std::vector<Person> uniquePeople(const std::vector<Person>& people);

// One person's entry, from their ledger; the second form reads ledgers from
// sources gathered once for many people.
PeopleBook::Entry bookEntry(const AppModel& model, const Person& person);
PeopleBook::Entry bookEntry(const AppModel& model, const LedgerSources& sources, const Person& person);

// The rows of the book from the kept entries, at the model's now.
std::vector<PeopleBook::Row> peopleRows(AppModel& model);

// The people book's entries, computed afresh (the model keeps them).
std::vector<PeopleBook::Entry> computePeopleEntries(AppModel& model);

} // namespace brx::people

namespace brx::peopleBook {

// The entries with something counted, in book order, arranged into rows: a
// company with two or more people stands once, at its most urgent person's
// place, with all its people under it; everyone else (a company's only
// person, consumer mail, no address, the user's own domains) has a row of
// their own.
std::vector<PeopleBook::Row> rows(const std::vector<PeopleBook::Entry>& entries, Timestamp now,
                                  const TextList& ownDomains);

// The entries with something counted, in book order.
std::vector<PeopleBook::Entry> ordered(const std::vector<PeopleBook::Entry>& entries, Timestamp now);

// Book order: late first, then owing, then a meeting within 48 hours, then
// everyone else; within that the sooner meeting, more late, more owed, more
// in all, the name (in the user's locale, ignoring case) and the key. For
// tests: `ordered` sorts by the same rule with one collator.
bool comesBefore(const PeopleBook::Entry& a, const PeopleBook::Entry& b, Timestamp now);

// The next meeting that more than half of those with one share, when at
// least four do; the entry lines leave it out.
std::optional<Timestamp> sharedMeeting(const std::vector<PeopleBook::Entry>& entries);

// The line under a person's row.
QString line(const PeopleBook::Entry& entry, Timestamp now, const Calendar& calendar,
             const std::optional<Timestamp>& shared);

// The line under a company's row, from its people's entries.
QString companyLine(const std::vector<PeopleBook::Entry>& entries, Timestamp now, const Calendar& calendar);

// The heading of the owed loop shown first ("You owe a reply", ...).
QString owedHeading(const Loop& loop);

// The words that stand for a loop: its shown title, else its fallback line.
QString itemText(const Loop& loop);

// "since today", "since yesterday" or "for 3 days", by calendar days.
QString sinceWords(Timestamp date, Timestamp now, const Calendar& calendar);

// When a meeting is: "at 3:30 PM" today, "tomorrow", a weekday within six
// days, else the month and day.
QString dayWords(Timestamp date, Timestamp now, const Calendar& calendar);

} // namespace brx::peopleBook

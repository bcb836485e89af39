#pragma once

// What is open between the user and one person or company: what the user
// owes them, promised them, waits on from them, means to bring up with them,
// what is set aside, the next meeting with them and the recent history with
// them. A snapshot built from the model when asked for, never kept.

#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/Loop.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/HistoryByPerson.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"
#include "model/records/Relationship.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::people {

struct PersonLedger {
    Person person;
    // Open replies and reviews with them, by rank, highest first.
    std::vector<Loop> owe;
    // Open promises the user made them, by rank.
    std::vector<Loop> promised;
    // Open follow-ups, oldest received first.
    std::vector<Loop> waitingOn;
    // Reminders about them not done (also those still waiting for their
    // moment), oldest received first.
    std::vector<Loop> toRaise;
    // Their loops set aside for later, reminders excepted, soonest back first.
    std::vector<Loop> snoozed;
    // The first meeting with them, in stored order, that has not ended.
    std::optional<Meeting> nextMeeting;
    // The newest history entries with them, newest first, at most 8.
    std::vector<Activity> recent;

    // `owe` then `promised`, by rank, highest first (equal ranks keep that
    // order).
    std::vector<Loop> youOwe() const;
    // The same loops as places in `owe` and `promised`, copying none.
    std::vector<const Loop*> youOwePlaces() const;
    // The owed loop to show first: the first of youOwe due today or
    // overdue, else the first of youOwe; none when nothing is owed.
    std::optional<Loop> firstOwed(Timestamp now, const Calendar& calendar) const;
    const Loop* firstOwedPlace(Timestamp now, const Calendar& calendar) const;
    // The waits that are promises they made, and the others, in order.
    std::vector<Loop> theyPromised() const;
    std::vector<Loop> plainWaits() const;
    // The picture of the first loop that has one (owe, promised, waitingOn,
    // toRaise, snoozed).
    std::optional<Url> photo() const;
    bool isEmpty() const;

    // Where things stand with them, fullest wording first, never empty:
    // what is owed with its tags and counts, else the coming meeting, the
    // wait that runs long, how fast they answer, when the user last talked
    // with them, or that the two are square. `meetings` are the person's
    // coming meetings, soonest first.
    QStringList whereThingsStand(const std::vector<Meeting>& meetings, const std::optional<Relationship>& relationship,
                                 Timestamp now, const Calendar& calendar) const;
};

// What ledgers are read from: the open, set-aside and reminder loops of the
// model, its meetings, its history and now, gathered once so that many
// ledgers in a row (the people book) neither copy the loops nor fold every
// loop's address again for each person. Good while the model is unchanged.
class LedgerSources {
  public:
    explicit LedgerSources(const AppModel& model);

    // The loops of a list that are with the person (Person::matches), in the
    // list's order.
    struct Indexed {
        std::vector<const Loop*> loops;
        TextMap<std::vector<std::size_t>> byEmail; // folded address -> places
        TextMap<std::vector<std::size_t>> byName;  // folded counterpart -> places
        // The folded addresses' part after their last "@" -> places, made
        // from byEmail when a company is first asked for.
        mutable std::optional<TextMap<std::vector<std::size_t>>> byDomain;
        void add(const Loop* loop);
        std::vector<const Loop*> placesWith(const Person& person) const;
        std::vector<Loop> with(const Person& person) const;
    };
    Indexed active;    // the open list, coding agents left out
    Indexed reminders; // every reminder not done
    Indexed snoozed;   // set aside, reminders left out, soonest back first
    const std::vector<Meeting>* meetings = nullptr;
    const std::vector<Activity>* history = nullptr;
    const HistoryByPerson* index = nullptr;
    Timestamp now;
};

// The ledger of a person or company, read from the model's loops, meetings
// and history (main thread).
PersonLedger ledger(const AppModel& model, const Person& person);
PersonLedger ledger(const LedgerSources& sources, const Person& person);

// How many loops the parts of a person's ledger that count what stands open
// hold, copying none.
struct LedgerCounts {
    qsizetype owe = 0;
    qsizetype promised = 0;
    qsizetype waitingOn = 0;
    qsizetype toRaise = 0;
};
LedgerCounts ledgerCounts(const LedgerSources& sources, const Person& person);

// The parts that are there, joined with " · ".
QString joinedParts(std::initializer_list<std::optional<QString>> parts);

// The date a loop is owed by: a reply's askedBy, else its promise's due
// date.
std::optional<Timestamp> owedDueDate(const Loop& loop);

// How long ago `date` was, in whole days: "today" under one day (and for a
// date ahead), "1 day", "2 days" to "13 days", then whole weeks ("2 weeks").
QString ageWords(Timestamp date, Timestamp now);

// The words of a promise, in curly quotes: for a promise or follow-up that
// carries a promise, its trimmed message without the quotes at its ends;
// none when empty or over 400 characters.
std::optional<QString> promiseQuote(const Loop& loop);

// The item's line in a person's ledger, by its kind, with the person's name.
QString personContextLine(const Loop& loop, const QString& name);

} // namespace brx::people

#pragma once

// What stands between the user and one person or company on the user's own
// list, as plain lines for an agent's dossier: what the user owes them, what
// they owe the user, what the user means to raise with them, the next
// meeting, the last meeting with what is still open from it, the last e-mail
// and the files shared with them. Read from the model on the main thread;
// nothing is fetched.

#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
}

namespace brx::context {

struct ContextLedgerLines {
    QStringList owe;
    QStringList theyOwe;
    QStringList toRaise;
    std::optional<QString> nextMeeting;
    // Its first line, then one "- " line per thing still open from it.
    std::optional<QString> lastMeeting;
    std::optional<QString> lastEmail;
    // At most three.
    QStringList files;

    bool isEmpty() const;
};

// The open items of a person's ledger the lines are made from, as the
// people's ledger sorts them.
struct LedgerLoops {
    std::vector<Loop> owe;
    std::vector<Loop> promised;
    std::vector<Loop> waitingOn;
    std::vector<Loop> toRaise;
    std::optional<Meeting> nextMeeting;
};

// How the ledger of a person or company is read (the people's ledger, which
// lives above this area).
using LedgerReader = std::function<LedgerLoops(const AppModel&, const Person&)>;

// One line for an item: its kind, its quoted title and how long it has
// waited, joined by " · ".
QString briefLine(const Loop& loop, Timestamp now);

// "today", "yesterday", "tomorrow", else the abbreviated month and day, with
// the year when it is not the year of `now`.
QString dayLabel(Timestamp date, Timestamp now);

// The lines for `person` from its ledger and the model's recaps, e-mail
// looks, shared files and accounts.
ContextLedgerLines contextLedgerLines(const AppModel& model, const Person& person, const LedgerLoops& ledger);

} // namespace brx::context

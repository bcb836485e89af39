#pragma once

// The promise lens: the open list sorted by who owes whom, and the one
// headline that sums up the day above it. Everything here is pure; the
// callers own the lists and the day's counts.

#include "foundation/Enum.h"
#include "model/Loop.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

class AppModel;

struct PromiseLens {
    enum class Direction { youOwe, owedToYou, handedOff };

    // "You owe", "Owed to you" or "Handed off".
    static QString title(Direction direction);

    struct Group {
        Direction direction = Direction::youOwe;
        std::vector<Loop> loops; // in the order they were given

        // A group is known by its direction's title.
        QString id() const { return title(direction); }
        bool operator==(const Group&) const = default;
    };

    // The counts of the day the headline words.
    struct Day {
        bool brenvix = false;              // the list is clear for the day
        bool windDown = false;             // the day has reached its wind-down time
        int agentsAsking = 0;              // coding agents waiting for the user
        std::optional<QString> firstAgent; // the name of the first of them
        int owed = 0;                      // things the user owes
        int late = 0;                      // things late
        int wontFit = 0;                   // things that won't fit in what is left of today
        int mattersToday = 0;              // things that need the user today
        bool connected = false;            // at least one account is connected
        bool operator==(const Day&) const = default;
    };

    // The cards of `first` and then `second`, each id once (its first
    // occurrence wins), grouped by lensDirection: one group per direction
    // that has cards, in the order youOwe, handedOff, owedToYou, except that
    // handedOff comes first when it holds an approval or a question.
    static std::vector<Group> groups(const std::vector<Loop>& first, const std::vector<Loop>& second,
                                     const AppModel& model);

    // The day's one headline: "Connect your first account.", "Brenvix. Go
    // home.", the agents' line, what is late, "Wind-down.", what won't fit,
    // what needs the user today, else "Nothing's slipping.".
    static QString dayHeadline(const Day& day);
};
BRX_ENUM(PromiseLens::Direction, "youOwe", "owedToYou", "handedOff")

// A coding agent's turn and a card that asks the user something are handed
// off, a follow-up or a wait is owed to the user, and every other card is one
// the user owes (unless a coding agent works on its promise).
PromiseLens::Direction lensDirection(const AppModel& model, const Loop& loop);

// 0 to 10 as a capitalised English word ("Three"), any other number in
// digits ("11", "-1").
QString numberWord(int n);

} // namespace brx

#pragma once

// The promise view's grouping of loops by who owes whom.

#include "foundation/Enum.h"
#include "model/Loop.h"

#include <vector>

namespace brx {

struct PromiseLens {
    enum class Direction { youOwe, owedToYou, handedOff };

    struct Group {
        Direction direction = Direction::youOwe;
        std::vector<Loop> loops;
    };

    // One group per direction that has loops, each loop once (its first
    // occurrence), in the order youOwe, handedOff, owedToYou, except that
    // handedOff comes first when it holds an approval or a question.
    static std::vector<Group> groups(const std::vector<Loop>& loops);

    // Still missing: the promises subsystem tells each loop's direction from
    // its promise; until then every loop counts as one the user owes.
    static Direction directionOf(const Loop& loop);
};
BRX_ENUM(PromiseLens::Direction, "youOwe", "owedToYou", "handedOff")

} // namespace brx

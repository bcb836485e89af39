#pragma once

// Interactions for tests of the day's and the week's numbers.

#include "model/Loop.h"
#include "model/records/Interaction.h"

#include <vector>

namespace brx::test {

// A reply Ann answered, closed at `closedAt` ten minutes after it came in.
inline Interaction answeredReply(Timestamp closedAt) {
    Interaction i;
    i.person = QStringLiteral("ann");
    i.name = QStringLiteral("Ann");
    i.kind = Loop::Kind::reply;
    i.outcome = Interaction::Outcome::answered;
    i.closedAt = closedAt;
    i.receivedAt = closedAt - 600;
    return i;
}

// A hundred things done with Ann: enough for the beach's first bottle.
inline std::vector<Interaction> hundredDone() {
    std::vector<Interaction> done(100);
    for (Interaction& i : done) {
        i.person = QStringLiteral("ann");
        i.name = QStringLiteral("Ann");
        i.outcome = Interaction::Outcome::done;
    }
    return done;
}

} // namespace brx::test

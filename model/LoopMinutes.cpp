/*
 * Estimates the minutes a loop will cost, by its kind first and then, for some kinds, by the
 * judged effort, the source or the steps still open.
 */
#include "model/Loop.h"

namespace brx {

double Loop::estimatedMinutes() const {
    switch (kind) {
    case Kind::reply:
        if (!judgment)
            return 2;
        if (judgment->effort < 0.5)
            return 1;
        if (judgment->effort < 1.5)
            return 3;
        return 8; // 1.5 or more, and an effort that is not a number
    case Kind::followUp: return 1;
    case Kind::review:
        if (source == Source::calendar)
            return 0.5; // an invitation
        if (source == Source::linear)
            return 3;
        return 10;
    case Kind::approval:
    case Kind::question: return 0.5;
    case Kind::waiting: return 1;
    case Kind::promise: return 5;
    case Kind::handoff: {
        if (!steps)
            return 3;
        // Five steps with two done give 9; an empty or finished list gives 0, unlike an absent
        // one, which gives 3.
        double open = 0;
        for (const HandoffStep& step : *steps)
            if (!step.doneAt)
                ++open;
        return 3 * open;
    }
    case Kind::recap:
    case Kind::reminder: return 2;
    }
    return 2;
}

} // namespace brx

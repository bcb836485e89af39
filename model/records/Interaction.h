#pragma once

// How one list item ended with one person. The list of them (kept in
// interactions.json) feeds the per-person relationships.

#include "foundation/Codec.h"
#include "foundation/Enum.h"
#include "foundation/Timestamp.h"
#include "model/LoopEnums.h"

#include <optional>
#include <vector>

namespace brx {

struct Interaction {
    enum class Outcome { answered, dismissed, done, theyAnswered, gaveUp };

#define BRX_INTERACTION_FIELDS(F)                                                                        \
    F(QString, loopID)                                                                                  \
    F(QString, person)                                                                                  \
    F(QString, name)                                                                                    \
    F(LoopSource, source)                                                                               \
    F(LoopKind, kind)                                                                                   \
    F(Interaction::Outcome, outcome)                                                                    \
    F(Timestamp, receivedAt)                                                                            \
    F(Timestamp, closedAt)                                                                              \
    F(std::optional<QString>, account)
    BRX_FIELDS(BRX_INTERACTION_FIELDS)

    // The interactions closed strictly within the 365 days before `now`,
    // latest closed first (a stable sort), at most the first 5000.
    static std::vector<Interaction> trimmed(std::vector<Interaction> list, Timestamp now);
};
BRX_RECORD(Interaction)
BRX_ENUM(Interaction::Outcome, "answered", "dismissed", "done", "theyAnswered", "gaveUp")

} // namespace brx

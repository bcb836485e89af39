#pragma once

// How the exchanges with one person have gone: how their items ended, how
// promises to them went, and the typical reply times both ways (seconds).
//
// Still missing: building the table of relationships from the recorded
// interactions, and the reply-time statistics.

#include "foundation/Codec.h"

#include <optional>

namespace brx {

struct Relationship {
#define BRX_RELATIONSHIP_FIELDS(F)                                                                           \
    F(qint64, answered)                                                                                      \
    F(qint64, done)                                                                                          \
    F(qint64, dismissed)                                                                                     \
    F(qint64, theyAnswered)                                                                                  \
    F(qint64, gaveUp)                                                                                        \
    F(qint64, promisesKept)                                                                                  \
    F(qint64, promisesDropped)                                                                               \
    F(std::optional<double>, yourReplyTime)                                                                  \
    F(std::optional<double>, theirReplyTime)
    BRX_FIELDS(BRX_RELATIONSHIP_FIELDS)
};
BRX_RECORD(Relationship)

// The user rarely answers this person: dismissed at least 5 times, and the
// answer share (answered + done + 1) / (answered + done + dismissed + 2) at
// most 0.25.
bool isRarelyAnswered(const Relationship& r);

} // namespace brx

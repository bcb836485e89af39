#pragma once

// One fact of the graph synced with the service.

#include "foundation/Codec.h"
#include "foundation/JSONValue.h"
#include "foundation/Timestamp.h"

#include <optional>

namespace brx {

// `account`: the account the fact belongs to, when it belongs to one;
// `body`: the fact's content, null for a retired fact; `deleted`: true for a
// retired fact, absent for a live one; `updatedAt` and `device`: when and by
// which computer it was pushed.
struct GraphFact {
#define BRX_GRAPHFACT_FIELDS(F)                                                                              \
    F(QString, kind)                                                                                         \
    F(QString, id)                                                                                           \
    F(std::optional<QString>, account)                                                                       \
    F(JSONValue, body)                                                                                       \
    F(std::optional<bool>, deleted)                                                                          \
    F(Timestamp, updatedAt)                                                                                  \
    F(QString, device)
    BRX_FIELDS(BRX_GRAPHFACT_FIELDS)
};
BRX_RECORD(GraphFact)

// The longest body (in bytes of its JSON form) a push sends.
inline constexpr qsizetype kGraphFactBodyLimit = 12000;
// Whether the fact's body is short enough for a push.
bool fitsGraphPush(const GraphFact& fact);

} // namespace brx

/*
 * Declares the saved state of the graph sync as a single field list, which is expanded inside the
 * struct for its members and again in the source file for the record implementation. Changing the
 * list therefore changes both together.
 */
#pragma once

// What the graph sync with the service keeps between runs.

#include "foundation/Codec.h"

#include <optional>

namespace brx {

using GraphTextMap = TextMap<QString>;

// `accountID`: the account at the service the synced graph belongs to.
struct GraphSyncState {
// Must stay defined after the struct, because GraphSyncState.cpp passes it to BRX_RECORD_IMPL. The
// optional fields can be told apart as absent, not just false or empty: `sentFixes` has three
// states.
#define BRX_GRAPHSYNCSTATE_FIELDS(F)                                                                         \
    F(std::optional<qint64>, cursor)                                                                         \
    F(GraphTextMap, pushed)                                                                                  \
    F(TextList, forgets)                                                                                     \
    F(std::optional<QString>, accountID)                                                                     \
    F(std::optional<bool>, keepsInStep)                                                                      \
    F(std::optional<TextList>, cardAccounts)                                                                 \
    F(std::optional<bool>, readsInTurn)                                                                      \
    F(std::optional<GraphTextMap>, readMarks)                                                                \
    F(std::optional<bool>, checkedWhole)                                                                     \
    F(std::optional<TextList>, calendarIDs)                                                                  \
    F(std::optional<bool>, sentFixes)
    BRX_FIELDS(BRX_GRAPHSYNCSTATE_FIELDS)
};
BRX_RECORD(GraphSyncState)

} // namespace brx

#pragma once

// Writing one item into the context index: its row inserted, or merged into
// the row stored under its key (texts Brenvix wrote are never replaced by
// source text, an older item of a source that keeps only the latest does
// not replace the newer texts), its participants made persons and linked,
// its relations to other items made links, or pending rows while the other
// item is not indexed yet, and the rows that waited for its key made links.
// An item that changes nothing writes nothing.

#include "context/ContextDatabase.h"
#include "context/ContextGraph.h"
#include "context/ContextRecords.h"

#include <QString>
#include <set>

namespace brx::context {

// Writes `item` inside the transaction the caller opened; `ownKeys` are the
// user's own identity keys, which give no person. True when the item was
// written or found unchanged; false (logged, nothing written) for an item
// without a key or with a ref longer than the index keeps. Throws Failure.
bool upsertItem(ContextDatabase& db, const ContextItem& item, const std::set<QString>& ownKeys);

// The writing of many items in one transaction. The participant graph is
// kept for the whole of it, so that the keys and entities of several items
// are read once, and the items' full text is written by the writes
// themselves: the connection runs no triggers while it lasts. Through the
// schema's insert and update triggers, each item's full text would go to a
// segment of its own in the full-text index (the statement of each insert
// opens a savepoint, at which the index writes out what it holds), which
// then spends most of the time merging them. The triggers stay in the
// schema for every other writer. The graph may start from the memory of
// earlier writes (see GraphMemory): its keeper forgets it unless these
// writes commit.
class ItemWrites {
  public:
    // Turns the connection's triggers off.
    explicit ItemWrites(ContextDatabase& db);
    ItemWrites(ContextDatabase& db, GraphMemory& memory);
    // Turns them on again (as `finish` does).
    ~ItemWrites();
    ItemWrites(const ItemWrites&) = delete;
    ItemWrites& operator=(const ItemWrites&) = delete;
    // Turns the triggers on again.
    void finish();
    StoredGraph& graph() { return graph_; }
    // Whether any item may be waiting for another's key: the pending table
    // held rows when the writes began, or they added some.
    bool anyPending() const { return anyPending_; }
    void pendingAdded() { anyPending_ = true; }

  private:
    ContextDatabase& db_;
    GraphMemory ownMemory_;
    StoredGraph graph_;
    bool anyPending_ = true;
    bool finished_ = false;
};

// Writes `item` as above, among the writes of `writes`.
bool upsertItem(ContextDatabase& db, const ContextItem& item, const std::set<QString>& ownKeys, ItemWrites& writes);

} // namespace brx::context

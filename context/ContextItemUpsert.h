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
// themselves: the schema's insert and update triggers are dropped while it
// lasts and made again by `finish`, before the transaction commits (a
// rollback puts them back too). Through the triggers, each item's full text
// would go to its own segment of the full-text index, which then spends
// most of the time merging them.
class ItemWrites {
  public:
    // Drops the two triggers. Throws Failure.
    explicit ItemWrites(ContextDatabase& db);
    // Makes them again when `finish` did not.
    ~ItemWrites();
    ItemWrites(const ItemWrites&) = delete;
    ItemWrites& operator=(const ItemWrites&) = delete;
    // Makes the triggers again. Throws Failure.
    void finish();
    StoredGraph& graph() { return graph_; }
    // Whether any item may be waiting for another's key: the pending table
    // held rows when the writes began, or they added some.
    bool anyPending() const { return anyPending_; }
    void pendingAdded() { anyPending_ = true; }

  private:
    ContextDatabase& db_;
    StoredGraph graph_;
    bool anyPending_ = true;
    bool finished_ = false;
};

// Writes `item` as above, among the writes of `writes`.
bool upsertItem(ContextDatabase& db, const ContextItem& item, const std::set<QString>& ownKeys, ItemWrites& writes);

} // namespace brx::context

#pragma once

// Writing one item into the context index: its row inserted, or merged into
// the row stored under its key (texts Brenvix wrote are never replaced by
// source text, an older item of a source that keeps only the latest does
// not replace the newer texts), its participants made persons and linked,
// its relations to other items made links, or pending rows while the other
// item is not indexed yet, and the rows that waited for its key made links.
// An item that changes nothing writes nothing.

#include "context/ContextDatabase.h"
#include "context/ContextRecords.h"

#include <QString>
#include <set>

namespace brx::context {

// Writes `item` inside the transaction the caller opened; `ownKeys` are the
// user's own identity keys, which give no person. True when the item was
// written or found unchanged; false (logged, nothing written) for an item
// without a key or with a ref longer than the index keeps. Throws Failure.
bool upsertItem(ContextDatabase& db, const ContextItem& item, const std::set<QString>& ownKeys);

} // namespace brx::context

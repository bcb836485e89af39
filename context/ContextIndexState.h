#pragma once

// The state of the context indexer: its store, readers, gate, cursors and
// running flags.

namespace brx {

// Still missing: the store the index writes to, the readers of each source,
// the gate that allows indexing, the backfill cursors and the flags of the
// runs under way.
class ContextIndexState {
  public:
    ContextIndexState() = default;
    ContextIndexState(const ContextIndexState&) = delete;
    ContextIndexState& operator=(const ContextIndexState&) = delete;
};

} // namespace brx

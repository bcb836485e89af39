#pragma once

// The state of the context indexer: its store, readers, gate, cursors and
// running flags.

#include <memory>

namespace brx {

class ContextStore;

// Still missing: the readers of each source, the gate that allows indexing,
// the backfill cursors and the flags of the runs under way.
class ContextIndexState {
  public:
    explicit ContextIndexState(std::shared_ptr<ContextStore> store = nullptr) : store(std::move(store)) {}
    ContextIndexState(const ContextIndexState&) = delete;
    ContextIndexState& operator=(const ContextIndexState&) = delete;

    // The store the index writes to, shared with the context layer.
    std::shared_ptr<ContextStore> store;
};

} // namespace brx

#pragma once

// The context layer: search, reading items and notices over the context
// store.

#include <memory>

namespace brx {

class ContextStore;

// Still missing: its sources, its notices and its remembered results. A new
// layer has none of them.
class ContextLayer {
  public:
    explicit ContextLayer(std::shared_ptr<ContextStore> store = nullptr) : store(std::move(store)) {}
    ContextLayer(const ContextLayer&) = delete;
    ContextLayer& operator=(const ContextLayer&) = delete;

    // The shared context store it reads, the one the index writes to.
    std::shared_ptr<ContextStore> store;
};

} // namespace brx

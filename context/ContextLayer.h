#pragma once

// The context layer: search, reading items and notices over the context
// store.

namespace brx {

// Still missing: the shared context store it reads, its sources, its notices
// and its remembered results. A new layer has none of them.
class ContextLayer {
  public:
    ContextLayer() = default;
    ContextLayer(const ContextLayer&) = delete;
    ContextLayer& operator=(const ContextLayer&) = delete;
};

} // namespace brx

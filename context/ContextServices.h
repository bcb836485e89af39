#pragma once

// The service objects of this area the state holds from its start; the
// composition root hands them to the model.

#include <memory>

namespace brx {
class AppModel;
class ContextIndexState;
class ContextLayer;
} // namespace brx

namespace brx::context {

// The first context layer and index, made with the state.
std::shared_ptr<ContextLayer> firstContextLayer(AppModel& model);
std::shared_ptr<ContextIndexState> firstContextIndex(AppModel& model);

} // namespace brx::context

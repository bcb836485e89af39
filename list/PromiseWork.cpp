#include "list/PromiseWork.h"

namespace brx {

std::optional<PromiseWorkLine> promiseWork(const AppModel&, const Loop&) { return std::nullopt; }

} // namespace brx

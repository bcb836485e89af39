#include "model/AppModel.h"

namespace brx {

// Still missing: repeating cards (weekly or monthly promises and items)
// come with quick add; until then no card repeats.
std::optional<Loop> AppModel::nextRepeat(const Loop&) { return std::nullopt; }

} // namespace brx

#include "model/AppModel.h"

namespace brx {

// Still missing: the source chosen for the list in the glass look; until
// then every source is shown.
std::vector<Loop> AppModel::loopsInChosenSource(const std::vector<Loop>& loops) const { return loops; }

} // namespace brx

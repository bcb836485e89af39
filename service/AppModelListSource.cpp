#include "model/AppModel.h"

#include <algorithm>
#include <iterator>

namespace brx {

// Still missing: the source chosen for the list in the glass look; until
// then every source is shown.
bool AppModel::inChosenSource(const Loop&) const { return true; }

std::vector<Loop> AppModel::loopsInChosenSource(const std::vector<Loop>& loops) const {
    std::vector<Loop> out;
    std::ranges::copy_if(loops, std::back_inserter(out), [this](const Loop& l) { return inChosenSource(l); });
    return out;
}

} // namespace brx

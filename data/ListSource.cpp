#include "data/ListSource.h"
#include "model/AppModel.h"

#include <algorithm>
#include <iterator>

namespace brx {

// Still missing: the source chosen for the list in the glass look; until
// then every source is shown.
bool data::inChosenSource(const AppModel&, const Loop&) { return true; }

std::vector<Loop> data::loopsInChosenSource(const AppModel& model, const std::vector<Loop>& loops) {
    std::vector<Loop> out;
    std::ranges::copy_if(loops, std::back_inserter(out), [&model](const Loop& l) { return data::inChosenSource(model, l); });
    return out;
}

} // namespace brx

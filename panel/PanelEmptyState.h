#pragma once

// What the panel's list shows when nothing needs the user: an invitation to
// connect a first source, a note that the first read of the inbox runs, the
// end-of-day state once the working day is over, or a calm state during the
// day, then (while the day lasts) the checked line.

#include "day/DayProgress.h"
#include "panel/PanelListParts.h"
#include "panel/PanelViewState.h"

#include <functional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::list {

// The parts in their order.
std::vector<ListSection> emptyListParts(const PanelListFacts& facts, const PanelViewState& state,
                                        const PanelListInputs& inputs);

// The end-of-day state: the celebration, then its extras by the look.
std::vector<ListSection> endOfDayParts(const PanelListFacts& facts, const PanelViewState& state,
                                       const PanelListInputs& inputs);


} // namespace brx::list

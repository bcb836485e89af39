#pragma once

// The simple look's list and where it is cut: which items show now and which
// can wait, and the summary of that cut that the day's status line leads
// with. Main thread; every call reads the model afresh and keeps nothing.

#include "model/Loop.h"

#include <optional>
#include <utility>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// The items that prepare the meeting of the moment first, then the rest of
// the needs-you list in its order; only open items remain.
std::vector<Loop> simpleListItems(AppModel& model);

// `simpleListItems` cut in two: what shows now and what can wait. Past ten
// items, the items after the last one that leads the morning can wait when
// there are at least two of them; otherwise everything shows now.
struct SimpleListSplit {
    std::vector<Loop> now;
    std::vector<Loop> canWait;
};
SimpleListSplit simpleListSplit(AppModel& model);
// The same cut of a list already read.
SimpleListSplit splitSimpleList(const AppModel& model, std::vector<Loop> items);

// What the status line says of the cut: the items shown and how many can
// wait when the cut leaves some waiting; when it leaves none but eleven or
// more items show and none of them leads the morning, no items and all of
// them waiting; otherwise nothing.
std::optional<std::pair<std::vector<Loop>, qsizetype>> canWaitSummary(AppModel& model);

} // namespace brx::day

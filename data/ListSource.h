#pragma once

// The source chosen for the list of the one-list window, and what the
// chips above the list are made of: how many items each source takes, which
// sources get a chip and which a "Set up" chip.

#include "model/records/ListSource.h"

#include <optional>
#include <vector>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::data {

// Whether a loop is in the source chosen for the list. Every loop is, unless
// the glass look is in force, the one-list setting is on and a source is
// chosen; then only the loops that source takes.
bool inChosenSource(const AppModel& model, const Loop& loop);
// The loops of `loops` in the chosen source, in their order.
std::vector<Loop> loopsInChosenSource(const AppModel& model, const std::vector<Loop>& loops);

// How many items of the needs-you list `source` takes, counted afresh.
int needsYouCount(AppModel& model, ListSource source);

// Whether `source` still has to be connected or discovered: email without a
// Google account; meetings with meeting notes off and the notes service not
// connected; agents with no open coding-agent card while the agents page
// was never opened; never Slack, Linear or GitHub.
bool needsSetUp(AppModel& model, ListSource source);

// The chips: every source but meetings (which has its own sidebar row) with
// an item that needs the user, or chosen; and of the others those that
// still need setting up. Both in the sources' order.
struct SourceChipLists {
    std::vector<ListSource> shown;
    std::vector<ListSource> toSetUp;
    friend bool operator==(const SourceChipLists&, const SourceChipLists&) = default;
};
SourceChipLists sourceChipLists(AppModel& model);

// Chooses `source` as the list's filter (none: All). Choosing the chosen
// source again switches the filter off. A focused item on the shown list
// that the new source does not take loses the focus. Choosing a source (also
// the one switched off) records "list_source_picked" with its raw value;
// choosing All records nothing.
void chooseListSource(AppModel& model, std::optional<ListSource> source);

} // namespace brx::data

#pragma once

// The items the user waits on from others, below the cards that need the
// user: a heading, the first six as cards and a button that shows the rest.
// Once the day is done the section folds into one sentence of whom the user
// still waits on.

#include "list/PanelListParts.h"
#include "list/PanelViewState.h"

#include <QString>
#include <vector>

namespace brx::list {

// How many rows a folded list shows.
inline constexpr std::size_t kFoldedRows = 6;

// "Still waiting on Ana. Brenvix will tell you when they reply.", or with
// the number of people when there are several follow-ups.
QString stillWaitingSentence(const std::vector<Loop>& followUps);

// The section's parts; none when it is absent.
std::vector<ListSection> waitingSection(const PanelListFacts& facts, const PanelViewState& state,
                                        const PanelListInputs& inputs);

// The first `kFoldedRows` of `items` unless `showAll`.
std::vector<Loop> foldedRows(const std::vector<Loop>& items, bool showAll);

} // namespace brx::list

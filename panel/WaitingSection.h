#pragma once

// The items the user waits on from others, below the cards that need the
// user: a heading with its "more" menu, the first six as cards and a button
// that shows the rest. Once the day is done and nothing needs the user the
// section folds into one sentence of whom the user still waits on; the list
// frame's shown cards follow the same rule (`stillWaitingOnly`), so the
// focus never lands on a card that is not drawn.

#include "panel/PanelListParts.h"
#include "panel/PanelViewState.h"

#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

namespace brx::list {

// "Still waiting on Ana. Brenvix will tell you when they reply.", or with
// the number of people when there are several follow-ups.
QString stillWaitingSentence(const std::vector<Loop>& followUps);

// The waiting section stands as its one sentence: the day is done (over,
// and nothing needs the user) and the user waits on someone.
bool stillWaitingOnly(const PanelListFacts& facts, const PanelListInputs& inputs);

// The section's parts; none when it is absent.
std::vector<ListSection> waitingSection(const PanelListFacts& facts, const PanelViewState& state,
                                        const PanelListInputs& inputs);

// The first six of `items` unless `showAll` (panel/PanelTerms.h: the fold).
std::vector<Loop> foldedRows(const std::vector<Loop>& items, bool showAll);

// The quiet button under a folded section of `count` cards: "Show fewer"
// while `showAll`, else "Show R more"; its help names the first six, or is
// `showAllHelp`. None below 7 cards.
std::optional<ListSection> foldToggle(ListPart part, std::size_t count, bool showAll, const QString& showAllHelp);

} // namespace brx::list

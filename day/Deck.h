#pragma once

// The deck: a run through the user's list one card at a time
// (day/Deck.cpp). The running deck is `ListState::deck`; it keeps card ids
// only, and which card is current is worked out afresh on every read: the
// first queued id, not skipped, whose card is still on the open list.
//
// The open list here is the needs-you list followed by the follow-ups that
// need the user, keeping only open cards, in the order the main list shows
// them.

#include "model/Loop.h"

#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// The cards of the open list waiting more than a week (604800 seconds since
// they came; exactly that is not old), leaving out the coding agents' cards.
std::vector<Loop> oldDeckCards(AppModel& model);
// How many cards oldDeckCards gives, copying none.
qsizetype oldDeckCount(AppModel& model);
// Starts a deck over oldDeckCards (`oldOnly`) or the whole open list, and
// focuses its first card. With no card to go through nothing changes: a
// running deck stays, and so do the focus and the card being edited.
void startDeck(AppModel& model, bool oldOnly);
// Starts a deck over the card ids the hand-off planner hands over: one id
// only focuses that card; two or more start the day's plan and a deck over
// them; none does nothing.
void startDeckOver(AppModel& model, const std::vector<QString>& ids);
// Ends the running deck and any editing.
void endDeck(AppModel& model);

// The cards still to go, the current card first; empty with no deck.
std::vector<Loop> deckCards(AppModel& model);
// The id of deckCards' first card, none with no card to go; copies no card.
std::optional<QString> deckFirstId(AppModel& model);
// deckCards less its first card.
std::vector<Loop> deckUpNext(AppModel& model);
// How many queued cards are dealt with: neither skipped nor still open.
qsizetype deckDoneCount(AppModel& model);
// The deck's cards being sent right now, in the order of the full list
// (skipped ones too).
std::vector<Loop> deckSending(const AppModel& model);

// Skips the current card (it stays on the list untouched) and focuses the
// next one. Nothing with no card to go.
void skipDeckCard(AppModel& model);
// Puts the current card off till tomorrow at the settings' morning time
// (the next existing time when the clocks skip it, the first when it happens
// twice) and focuses the next one. Nothing with no card to go.
void deckCardTomorrow(AppModel& model);
// When deckCardTomorrow brings a card back: the settings' morning time on
// the day after now's; tomorrow at now's clock time when that cannot be
// formed; now when neither can.
Timestamp deckTomorrowMoment(const AppModel& model);

} // namespace brx::day

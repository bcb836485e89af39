/*
 * Adjusts which of a card's buttons are offered and in what order, reading the open hand-off notes
 * at each call.
 */
#include "itempanel/ItemPanelButtons.h"

#include "list/CardOffers.h"
#include "model/AgentDecision.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"

#include <algorithm>
#include <vector>

namespace brx::list {

namespace {
bool isNotForMe(const PanelButton& button) {
    return button.which() == PanelButton::Case::act && button.action() &&
           button.action()->which() == SimpleAction::Case::notForMe;
}
} // namespace

std::vector<PanelButton> notForMeLast(std::vector<PanelButton> buttons) {
    // The partition has to be stable, or the remaining buttons could change places among
    // themselves.
    std::stable_partition(buttons.begin(), buttons.end(), [](const PanelButton& b) { return !isNotForMe(b); });
    return buttons;
}

PanelButtons shownPanelButtons(const AppModel& model, const Loop& card) {
    PanelButtons buttons = panelButtons(model, card);
    // The notes are looked up by card id, so another card's open note leaves this card's button in
    // place.
    if (dayState(model).handOffNotes().contains(card.id))
        std::erase(buttons.doing, PanelButton(PanelButton::Case::handOff));
    buttons.closing = notForMeLast(std::move(buttons.closing));
    return buttons;
}

} // namespace brx::list

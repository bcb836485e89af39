/*
 * Shows the short action row that fits the card's present state and passes presses on to it. Each
 * refresh, press and extra builds the row anew from the model through currentRow, so the stored
 * lists serve the view only and no action is kept between calls.
 */
#include "card/KindRowView.h"

#include "card/CardExtraChoicesView.h"
#include "list/ActionRow.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"

#include <optional>
#include <utility>
#include <vector>

namespace brx {

KindRowView::KindRowView(QObject* parent) : CardRowObject(parent) {}

void KindRowView::wire(LoopCardView& card) {
    const auto again = [this] { refresh(); };
    // The card follows the loop; its choices follow what the extras read
    // (holds, agents, settings).
    wiring_ << connect(&card, &LoopCardView::readAgain, this, again)
            << connect(card.choices(), &LoopCardChoices::changed, this, again);
}

// Gives none without a card, when the loop has left the model, or when the card shows another kind
// of row; refresh then empties its lists and presses do nothing.
std::optional<list::KindRow> KindRowView::currentRow() const {
    if (!card_)
        return std::nullopt;
    AppModel& model = card_->model();
    const Loop* loop = findLoop(model, card_->loopId());
    if (!loop)
        return std::nullopt;
    const QString row = card_->actionRow();
    if (row == list::actionRowName(list::ActionRow::review))
        return list::reviewActions(model, *loop);
    if (row == list::actionRowName(list::ActionRow::invitation))
        return list::invitationActions(model, *loop);
    if (row == list::actionRowName(list::ActionRow::reminder))
        return list::reminderActions(model, *loop);
    if (row == list::actionRowName(list::ActionRow::handoff))
        return list::stepsActions(model, *loop);
    return std::nullopt;
}

void KindRowView::refresh() {
    const std::optional<list::KindRow> row = currentRow();
    std::vector<list::RowButton> buttons;
    if (row)
        for (const list::KindButton& button : row->lead)
            buttons.push_back(button.look);
    lead_ = list::rowButtonsForView(buttons);
    leadKeepsSize_ = row && row->leadKeepsSize;
    extras_ = row ? list::extrasForView(row->extras) : QVariantList();
    // Signals from the card and its choices may arrive without any change here, so the view is
    // told only when differsFromTold reports one.
    if (differsFromTold())
        emit changed();
}

// The row is a local copy that lives until the press returns, so a refresh set off by the action
// cannot destroy the button being run.
void KindRowView::press(const QString& id) {
    // The row as it is now: the press names one of its buttons.
    if (const std::optional<list::KindRow> row = currentRow())
        list::pressKindButton(*row, id, [card = card_] {
            if (card)
                card->chooseMotion();
        });
}

void KindRowView::runExtra(const QString& title, const QString& choice) {
    if (const std::optional<list::KindRow> row = currentRow())
        list::runExtra(row->extras, title, choice, [card = card_] {
            if (card)
                card->chooseMotion();
        });
}

} // namespace brx

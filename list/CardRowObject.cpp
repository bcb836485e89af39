/*
 * Moves a row over to another card: the old card's connections go before the new card's are made,
 * so stale signals can't reach the row.
 */
#include "list/CardRowObject.h"

namespace brx {

void CardRowObject::setCard(LoopCardView* card) {
    if (card_ == card)
        return;
    card_ = card;
    rewire();
    emit cardChanged();
    refresh();
}

void CardRowObject::rewire() {
    // wiring_ must hold every connection made to a card, since this loop is how they are undone; a
    // null card leaves it empty.
    for (const QMetaObject::Connection& c : std::as_const(wiring_))
        disconnect(c);
    wiring_.clear();
    if (card_)
        wire(*card_);
}

} // namespace brx

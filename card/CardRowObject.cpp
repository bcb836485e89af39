/*
 * Ties a row object to its card, dropping the old card's connections before wiring the new one,
 * and tells whether its values changed.
 */
#include "card/CardRowObject.h"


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
    for (const QMetaObject::Connection& c : std::as_const(wiring_))
        disconnect(c);
    wiring_.clear();
    if (card_)
        wire(*card_);
}

bool CardRowObject::differsFromTold() {
    if (!toldFound_) {
        const QMetaObject* meta = metaObject();
        // Looked up in the object's real class, since the signal is not declared here; without one
        // the property list stays empty.
        const int notify = meta->indexOfSignal("changed()");
        if (notify >= 0)
            toldProperties_ = propertiesToldBy(*meta, CardRowObject::staticMetaObject.propertyCount(),
                                               meta->method(notify));
        toldFound_ = true;
    }
    return told_.newsOf(*this, toldProperties_);
}

} // namespace brx

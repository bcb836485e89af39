#include "card/CardRowObject.h"

#include <QMetaProperty>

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
    const QMetaObject* meta = metaObject();
    const int notify = meta->indexOfSignal("changed()");
    QVariantList values;
    for (int i = CardRowObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i)
        if (meta->property(i).notifySignalIndex() == notify)
            values.append(meta->property(i).read(this));
    if (notify >= 0 && !told_.isEmpty() && values == told_)
        return false;
    told_ = std::move(values);
    return true;
}

} // namespace brx

#pragma once

// The part every object behind one of a card's rows shares: the card it
// draws for, which the view sets, and the connections to what the row
// follows, made again whenever the card changes. A row says what it
// follows (wire) and reads itself anew (refresh).

#include "card/CardView.h"
#include "ui/ToldValues.h"

#include <QList>
#include <QMetaProperty>
#include <QVariantList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brx {

class CardRowObject : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(brx::LoopCardView* card READ card WRITE setCard NOTIFY cardChanged)

  public:
    using QObject::QObject;

    LoopCardView* card() const { return card_; }
    void setCard(LoopCardView* card);

  signals:
    void cardChanged();

  protected:
    AppModel* model() const { return card_ ? &card_->model() : nullptr; }
    // Connects what the row follows into `wiring_`; only with a card.
    virtual void wire(LoopCardView& card) = 0;
    virtual void refresh() = 0;
    // Whether the values of the row's properties told through its `changed`
    // signal differ from those last told; keeps them. A refresh tells only
    // then, so that a card changing redraws only its own rows.
    bool differsFromTold();

    QPointer<LoopCardView> card_;
    QList<QMetaObject::Connection> wiring_;
    ToldValues told_;
    std::vector<QMetaProperty> toldProperties_;
    bool toldFound_ = false;

  private:
    void rewire();
};

} // namespace brx

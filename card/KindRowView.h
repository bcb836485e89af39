#pragma once

// The object behind the short action rows in the view: the review, the
// invitation, the reminder and the hand-off's steps rows, the one the card
// shows now. It reads the card's loop and the model and keeps no state of
// its own; a press runs the model's operation on the card's item, inside
// the card's motion where the row says so.
//   KindRowView { card: root.card }

#include "card/CardRowObject.h"
#include "card/CardView.h"
#include "card/KindRows.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brx {

class KindRowView : public CardRowObject {
    Q_OBJECT
    QML_ELEMENT

    // Buttons: maps of id, title, shortcut, primary, help, enabled.
    Q_PROPERTY(QVariantList lead READ lead NOTIFY changed)
    // The buttons keep their full width in a narrow card.
    Q_PROPERTY(bool leadKeepsSize READ leadKeepsSize NOTIFY changed)
    // Extras: maps of title, symbol, help and choices.
    Q_PROPERTY(QVariantList extras READ extras NOTIFY changed)

  public:
    explicit KindRowView(QObject* parent = nullptr);


    QVariantList lead() const { return lead_; }
    bool leadKeepsSize() const { return leadKeepsSize_; }
    QVariantList extras() const { return extras_; }

    // Presses the row's button `id`; nothing when the row has no such
    // button now.
    Q_INVOKABLE void press(const QString& id);
    // Runs the row's extra titled `title` (or its choice `choice`).
    Q_INVOKABLE void runExtra(const QString& title, const QString& choice = {});

  signals:
    void changed();

  private:
    // The row the card shows now, when it is one of these.
    std::optional<list::KindRow> currentRow() const;
    void wire(LoopCardView& card) override;
    void refresh() override;

    QVariantList lead_;
    bool leadKeepsSize_ = false;
    QVariantList extras_;
};

} // namespace brx

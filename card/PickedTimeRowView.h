#pragma once

// The object behind a mail card's proposed-time row: the time picked or
// proposed, the buttons that book it, the countdown of a queued booking
// with its Undo, and the time booked. It reads the card and the model and
// keeps no state of its own.
//   PickedTimeRowView { card: root.card }

#include "day/PickedTimeRow.h"
#include "card/CardRowObject.h"
#include "ui/Countdown.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace brx {

class PickedTimeRowView : public CardRowObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    // The label in the sea colour (the offer), else the secondary one.
    Q_PROPERTY(bool seaLabel READ seaLabel NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    // Buttons: maps of id, title, help.
    Q_PROPERTY(QVariantList buttons READ buttons NOTIFY changed)
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(int labelLines READ labelLines CONSTANT)

  public:
    explicit PickedTimeRowView(QObject* parent = nullptr);

    bool shown() const { return row_.mode != day::PickedTimeRowState::Mode::hidden; }
    QString symbol() const { return row_.symbol; }
    QString label() const { return row_.label; }
    bool seaLabel() const { return row_.mode != day::PickedTimeRowState::Mode::booked; }
    QString status() const { return row_.status; }
    QVariantList buttons() const;
    static double spacing() { return 4; }
    static int labelLines() { return 2; }

    const day::PickedTimeRowState& state() const { return row_; }

    // Presses the button `id` ("move", "new-invite", "send-invite", "undo").
    Q_INVOKABLE void press(const QString& id);

  signals:
    void changed();

  private:
    void wire(LoopCardView& card) override;
    void refresh() override;

    day::PickedTimeRowState row_;
    SecondsClock clock_;
};

} // namespace brx

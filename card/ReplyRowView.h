#pragma once

// The object behind the card's send rows in the view: the reply row (or the
// bounced-mail row), the sending row with its countdown, the edit bar, and
// the closing rows. It reads the card's loop and the model and keeps no
// state of its own; each press runs the model's operation on the card's
// item, inside the card's motion where the row says so.
//   ReplyRowView { card: root.card; row: ReplyRowView.Sending }

#include "card/CardRowObject.h"
#include "card/CardView.h"
#include "list/ReplyRow.h"
#include "ui/Countdown.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace brx {

class ReplyRowView : public CardRowObject {
    Q_OBJECT
    QML_ELEMENT

  public:
    // Reply: the reply row, or the bounced row when the card's row is that
    // one. Closing: the promise follow-up row when the card's row is that
    // one, else the no-reply row.
    enum Row { Reply, Sending, EditBar, Closing };
    Q_ENUM(Row)

  private:
    Q_PROPERTY(Row row READ row WRITE setRow NOTIFY rowChanged)

    // Buttons: maps of id, title, shortcut, primary, help, enabled.
    Q_PROPERTY(QVariantList lead READ lead NOTIFY changed)
    Q_PROPERTY(bool laterMenu READ laterMenu NOTIFY changed)
    Q_PROPERTY(QVariantList closing READ closing NOTIFY changed)
    Q_PROPERTY(double minSpacer READ minSpacer NOTIFY changed)
    Q_PROPERTY(bool extras READ extras NOTIFY changed)
    Q_PROPERTY(double spacing READ spacing NOTIFY rowChanged)

    // The sending row: counting down (Undo offered) or "Sending…".
    Q_PROPERTY(bool counting READ counting NOTIFY changed)
    Q_PROPERTY(double fraction READ fraction NOTIFY changed)
    Q_PROPERTY(QString countdownText READ countdownText NOTIFY changed)
    Q_PROPERTY(QString sendingText READ sendingText CONSTANT)
    Q_PROPERTY(QString undoTitle READ undoTitle CONSTANT)
    Q_PROPERTY(QString undoHelp READ undoHelp NOTIFY changed)

    // The edit bar's hint.
    Q_PROPERTY(QString hint READ hint CONSTANT)

  public:
    explicit ReplyRowView(QObject* parent = nullptr);

    Row row() const { return row_; }
    void setRow(Row row);

    QVariantList lead() const { return list::rowButtonsForView(rowData_.lead); }
    bool laterMenu() const { return rowData_.laterMenu; }
    QVariantList closing() const { return list::rowButtonsForView(rowData_.closing); }
    double minSpacer() const { return rowData_.minSpacer; }
    bool extras() const { return rowData_.extras; }
    double spacing() const { return row_ == Sending ? 8 : 4; }

    bool counting() const { return counting_; }
    double fraction() const { return fraction_; }
    QString countdownText() const { return countdownText_; }
    static QString sendingText() { return QStringLiteral("Sending\u2026"); }
    static QString undoTitle() { return QStringLiteral("Undo"); }
    QString undoHelp() const { return undoHelp_; }
    static QString hint();

    // The row as it is now (for tests and the gallery).
    const list::ButtonRow& buttonRow() const { return rowData_; }

    // Presses the row's button `action` ("send", "edit", "undo", "save",
    // ...); nothing when the row has no such button or it cannot be pressed
    // now.
    Q_INVOKABLE void press(const QString& action);

  signals:
    void rowChanged();
    void changed();

  private:
    void wire(LoopCardView& card) override;
    void refresh() override;

    Row row_ = Reply;
    list::ButtonRow rowData_;
    bool counting_ = false;
    double fraction_ = 0;
    QString countdownText_;
    QString undoHelp_;
    SecondsClock clock_;
};

} // namespace brx

#pragma once

// The object behind the rows of a promise card and of a meeting's recap
// card in the view: their buttons, the promise card's ready line and
// caption, and the promise row's own extras. It reads the card's loop and
// the model and keeps no state of its own; each press runs the row's
// operation on the card's item, inside the card's motion where the row says
// so.
//   PromiseRowView { card: root.card; row: PromiseRowView.Recap }

#include "card/CardRowObject.h"
#include "card/CardView.h"
#include "list/ReplyRow.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace brx {

class PromiseRowView : public CardRowObject {
    Q_OBJECT
    QML_ELEMENT

  public:
    enum Row { Promise, Recap };
    Q_ENUM(Row)

  private:
    Q_PROPERTY(Row row READ row WRITE setRow NOTIFY rowChanged)

    // Buttons: maps of id, title, shortcut, primary, help, enabled.
    Q_PROPERTY(QVariantList lead READ lead NOTIFY changed)
    Q_PROPERTY(bool laterMenu READ laterMenu NOTIFY changed)
    Q_PROPERTY(QVariantList closing READ closing NOTIFY changed)
    Q_PROPERTY(bool extras READ extras NOTIFY changed)
    // The promise row's own extras (the recap row shows the card's).
    Q_PROPERTY(QVariantList promiseExtras READ promiseExtras NOTIFY changed)
    // The promise card's notes: above the row, and under it.
    Q_PROPERTY(QString readyLine READ readyLine NOTIFY changed)
    Q_PROPERTY(QString readySymbol READ readySymbol CONSTANT)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    // Their type sizes (pixels): the ready line semibold, the caption plain.
    Q_PROPERTY(double readySize READ readySize CONSTANT)
    Q_PROPERTY(double captionSize READ captionSize CONSTANT)
    // The room between the buttons, and between the notes and the row.
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double noteSpacing READ noteSpacing CONSTANT)
    Q_PROPERTY(double minSpacer READ minSpacer CONSTANT)

  public:
    explicit PromiseRowView(QObject* parent = nullptr);

    Row row() const { return row_; }
    void setRow(Row row);

    QVariantList lead() const { return list::rowButtonsForView(rowData_.lead); }
    bool laterMenu() const { return rowData_.laterMenu; }
    QVariantList closing() const { return list::rowButtonsForView(rowData_.closing); }
    bool extras() const { return rowData_.extras; }
    QVariantList promiseExtras() const { return promiseExtras_; }
    QString readyLine() const { return readyLine_; }
    static QString readySymbol() { return QStringLiteral("checkmark.seal"); }
    QString caption() const { return caption_; }
    static double readySize() { return 12.5; }
    static double captionSize() { return 11.5; }
    static double spacing() { return 4; }
    static double noteSpacing() { return 6; }
    static double minSpacer() { return 4; }

    // The row as it is now (for tests and the gallery).
    const list::ButtonRow& buttonRow() const { return rowData_; }

    // Presses the row's button `id`; nothing when the row has no such button
    // or it cannot be pressed now.
    Q_INVOKABLE void press(const QString& id);
    // Runs the promise row's extra titled `title` (or its choice `choice`).
    Q_INVOKABLE void runExtra(const QString& title, const QString& choice = {});

  signals:
    void rowChanged();
    void changed();

  private:
    void wire(LoopCardView& card) override;
    void refresh() override;

    Row row_ = Promise;
    list::ButtonRow rowData_;
    QVariantList promiseExtras_;
    QString readyLine_;
    QString caption_;
};

} // namespace brx

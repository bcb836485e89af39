#pragma once

// An item that offers screen readers actions by name ("Later", "Done"),
// beyond the press, toggle and step actions that QML's Accessible offers.
// Its role, name, description and selected state are those of its
// Accessible attached properties; its accessible children are those of its
// descendants that are accessible, as for any other item, none below one
// marked Accessible.ignored. A named action, from a screen reader or from
// trigger(), emits actionTriggered with the name. With `pressable` it also
// offers the default press action first, which runs its
// Accessible.onPressAction.
//   NamedActionsItem {
//       actionNames: card.rowActionNames
//       onActionTriggered: (name) => card.rowAction(row.id, name)
//       Accessible.role: Accessible.ListItem; Accessible.name: row.who
//   }

#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace brx {

class NamedActionsItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList actionNames READ actionNames WRITE setActionNames NOTIFY actionNamesChanged)
    Q_PROPERTY(bool pressable READ pressable WRITE setPressable NOTIFY pressableChanged)

  public:
    explicit NamedActionsItem(QQuickItem* parent = nullptr);

    const QStringList& actionNames() const { return actionNames_; }
    void setActionNames(const QStringList& names);
    bool pressable() const { return pressable_; }
    void setPressable(bool on);
    // Runs the action `name` when the item offers it; returns whether it did.
    Q_INVOKABLE bool trigger(const QString& name);

  signals:
    void actionNamesChanged();
    void pressableChanged();
    void actionTriggered(const QString& name);

  private:
    QStringList actionNames_;
    bool pressable_ = false;
};

} // namespace brx

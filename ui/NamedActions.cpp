// Named accessibility actions on an item.

#include "ui/NamedActions.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleObject>
#include <QQuickWindow>
#include <QRectF>

namespace brx {

namespace {

// The QML Accessible attached object of `item`, if one was made: QML makes
// it as a child of the item the first time the item is marked accessible.
QObject* accessibleAttached(const QQuickItem* item) {
    // The attached object's class is private to Qt Quick, so it is recognised by its class name
    // and its values are read as properties by name.
    for (QObject* child : item->children()) {
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0) {
            return child;
        }
    }
    return nullptr;
}

// The accessible items below `item`: its children that are accessible, and
// the accessible items below those that are not; nothing below an item
// marked ignored.
void accessibleBelow(const QQuickItem* item, QList<QQuickItem*>& out) {
    for (QQuickItem* child : item->childItems()) {
        const QObject* attached = accessibleAttached(child);
        if (attached && attached->property("ignored").toBool())
            continue;
        // An accessible child ends the descent; what lies below it belongs to that child's own
        // interface.
        if (attached) {
            out.push_back(child);
        } else {
            accessibleBelow(child, out);
        }
    }
}

// Presents one NamedActionsItem to assistive technology. It stores nothing itself: names, state
// and children are read from the item and its attached object at each call, so no change has to be
// passed on to it.
class NamedActionsAccessible : public QAccessibleObject, public QAccessibleActionInterface {
  public:
    explicit NamedActionsAccessible(NamedActionsItem* item) : QAccessibleObject(item) {}

    // The cast holds because the constructor accepts no other kind of object.
    NamedActionsItem* item() const { return static_cast<NamedActionsItem*>(object()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface) {
            // The cast matters: the action interface is the second base class, so its address
            // differs from `this`, and a void pointer carries no type to correct that later.
            return static_cast<QAccessibleActionInterface*>(this);
        }
        return QAccessibleObject::interface_cast(type);
    }

    QWindow* window() const override { return item()->window(); }

    QAccessible::Role role() const override {
        if (const QObject* attached = accessibleAttached(item())) {
            return QAccessible::Role(attached->property("role").toInt());
        }
        // An item without Accessible properties still needs a role, and is reported as a plain
        // group.
        return QAccessible::Grouping;
    }

    QString text(QAccessible::Text t) const override {
        const QObject* attached = accessibleAttached(item());
        if (!attached) {
            return {};
        }
        switch (t) {
        case QAccessible::Name: return attached->property("name").toString();
        case QAccessible::Description: return attached->property("description").toString();
        default: return {};
        }
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (const QObject* attached = accessibleAttached(item())) {
            s.selected = attached->property("selected").toBool();
            // A selected item counts as selectable even if QML did not say so, so the two flags
            // cannot contradict each other.
            s.selectable = attached->property("selectable").toBool() || s.selected;
        }
        s.invisible = !item()->isVisible();
        s.offscreen = !item()->window();
        return s;
    }

    QRect rect() const override {
        const QQuickItem* i = item();
        const QRectF scene = i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
        if (const QQuickWindow* w = i->window()) {
            // Screen readers expect screen coordinates, so the scene position goes through the
            // window. Without a window the scene rectangle is returned as it is.
            return QRect(w->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
        }
        return scene.toRect();
    }

    // Climbs past parents that are not accessible, the counterpart of accessibleBelow(), which
    // looks through them on the way down. At the window's content item the window itself is the
    // parent. Null means that neither was found, as for an item outside any window with no
    // accessible ancestor.
    QAccessibleInterface* parent() const override {
        QQuickItem* up = item()->parentItem();
        QQuickWindow* w = item()->window();
        while (up) {
            if (w && up == w->contentItem()) {
                return QAccessible::queryAccessibleInterface(w);
            }
            if (accessibleAttached(up)) {
                return QAccessible::queryAccessibleInterface(up);
            }
            up = up->parentItem();
        }
        return nullptr;
    }

    int childCount() const override { return int(children().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QQuickItem*> list = children();
        if (index < 0 || index >= list.size()) {
            return nullptr;
        }
        return QAccessible::queryAccessibleInterface(list[index]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) {
            return -1;
        }
        // Uses the same list as child(), so an index from here fits there as long as the items do
        // not change. An interface whose object is not a QQuickItem casts to null, which is not in
        // the list and gives -1.
        return int(children().indexOf(qobject_cast<QQuickItem*>(child->object())));
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        // The point is in screen coordinates, as rect() is. Where children overlap, the first in
        // the list wins.
        for (QQuickItem* c : children()) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(c);
            if (iface && !iface->state().invisible && iface->rect().contains(x, y)) {
                return iface;
            }
        }
        return nullptr;
    }

    QStringList actionNames() const override {
        QStringList names = item()->actionNames();
        // With "Later" and "Done" as names, a pressable item offers the press action, "Later",
        // "Done".
        if (item()->pressable())
            names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& name) override {
        // The press is handled before trigger(), which knows only the names in actionNames() and
        // would refuse it. Without an attached object there is no handler to run, and the press
        // does nothing.
        if (item()->pressable() && name == pressAction()) {
            // Emits the attached object's signal by name, which runs Accessible.onPressAction. The
            // direct connection makes this happen before doAction() returns.
            if (QObject* attached = accessibleAttached(item()))
                QMetaObject::invokeMethod(attached, "pressAction", Qt::DirectConnection);
            return;
        }
        item()->trigger(name);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QList<QQuickItem*> children() const {
        QList<QQuickItem*> list;
        accessibleBelow(item(), list);
        return list;
    }
};

QAccessibleInterface* namedActionsFactory(const QString&, QObject* object) {
    // The cast is used rather than the class name, so QML types built on NamedActionsItem match
    // too. Null for other objects lets Qt ask the next factory.
    if (auto* item = qobject_cast<NamedActionsItem*>(object)) {
        return new NamedActionsAccessible(item);
    }
    return nullptr;
}

} // namespace

NamedActionsItem::NamedActionsItem(QQuickItem* parent) : QQuickItem(parent) {
    // Before QML sets the Accessible properties, which ask for the item's
    // interface and keep it. The last factory installed is asked first, and
    // Qt Quick's own would answer for this item as for any other.
    QAccessible::removeFactory(namedActionsFactory);
    // Installing a factory that is already in Qt's list changes nothing, so from the second item
    // on the removal is what moves it back to the last place.
    QAccessible::installFactory(namedActionsFactory);
}

void NamedActionsItem::setActionNames(const QStringList& names) {
    if (names == actionNames_) {
        return;
    }
    actionNames_ = names;
    emit actionNamesChanged();
}

void NamedActionsItem::setPressable(bool on) {
    if (on == pressable_) {
        return;
    }
    pressable_ = on;
    emit pressableChanged();
}

bool NamedActionsItem::trigger(const QString& name) {
    // Names not offered at this moment are refused, so a late request for an action that has since
    // been taken away emits nothing.
    if (!actionNames_.contains(name)) {
        return false;
    }
    emit actionTriggered(name);
    return true;
}

} // namespace brx

#pragma once

// Looking into a QML window as a user's eye and a leak check would: its
// objects walking the item tree, an item by name or by what it shows, the
// lines it shows, and the properties that hold a given text (a secret that
// should be nowhere).

#include <QList>
#include <QMetaProperty>
#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QString>
#include <QStringList>

namespace brx::test {

// The window's items, walking the item tree, and the objects they own.
inline QList<QObject*> objectsOf(QQuickWindow* window) {
    QList<QObject*> objects{window};
    QSet<QObject*> seen{window};
    const auto add = [&](QObject* o) {
        if (!seen.contains(o)) {
            seen.insert(o);
            objects.append(o);
        }
    };
    QList<QQuickItem*> items{window->contentItem()};
    while (!items.isEmpty()) {
        QQuickItem* item = items.takeFirst();
        add(item);
        for (QObject* child : item->findChildren<QObject*>())
            add(child);
        items.append(item->childItems());
    }
    return objects;
}

// The first visible item named `name`; none when there is none.
inline QQuickItem* itemNamed(QQuickWindow* window, const QString& name) {
    for (QObject* o : objectsOf(window))
        if (auto* item = qobject_cast<QQuickItem*>(o); item && item->objectName() == name && item->isVisible())
            return item;
    return nullptr;
}

// The shown item under `under` that inherits `kind` (a C++ class name such
// as "QQuickText") and whose `key` reads `value`, wherever it lies (a menu's
// popup puts its items in the overlay); none when there is none.
inline QQuickItem* shownItem(QQuickItem* under, const char* kind, const char* key, const QString& value) {
    for (QQuickItem* item : under->childItems()) {
        if (item->inherits(kind) && item->property(key).toString() == value && item->isVisible())
            return item;
        if (QQuickItem* found = shownItem(item, kind, key, value))
            return found;
    }
    return nullptr;
}

// `item`, or the nearest item above it, named `name`; none when there is
// none.
inline QQuickItem* itemOrAboveNamed(QQuickItem* item, const QString& name) {
    while (item && item->objectName() != name)
        item = item->parentItem();
    return item;
}

// Every property of every object of the window whose text holds `secret`.
inline QStringList holding(QQuickWindow* window, const QString& secret) {
    QStringList found;
    for (QObject* o : objectsOf(window)) {
        const QMetaObject* meta = o->metaObject();
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QVariant value = meta->property(i).read(o);
            if (value.canConvert<QString>() && value.toString().contains(secret))
                found << QString::fromLatin1(meta->className()) + QLatin1Char('.') +
                             QString::fromLatin1(meta->property(i).name());
        }
    }
    return found;
}

// A visible item's text is `line`, or, with `afterSymbol`, ends with it
// after a symbol and a space.
inline bool showsLine(QQuickWindow* window, const QString& line, bool afterSymbol = false) {
    for (QObject* o : objectsOf(window))
        if (auto* item = qobject_cast<QQuickItem*>(o); item && item->isVisible()) {
            const QString text = item->property("text").toString();
            if (text == line || (afterSymbol && text.endsWith(QLatin1Char(' ') + line)))
                return true;
        }
    return false;
}

} // namespace brx::test

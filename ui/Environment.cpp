#include "ui/Environment.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqml.h>
#include <QQuickWindow>
#include <algorithm>
#include <unordered_set>

namespace brx {

// The run's readers (every attached object reads, a giving one its own
// value).
struct EnvironmentReaders {
    static EnvironmentReaders& all() {
        static EnvironmentReaders readers;
        return readers;
    }
    std::unordered_set<EnvironmentAttached*> readers;

    // Reads again for every reader whose way up passes through `object`.
    void changedAt(const QObject* object) {
        std::vector<QPointer<EnvironmentAttached>> touched;
        for (EnvironmentAttached* reader : readers)
            if (reader->passesThrough(object))
                touched.emplace_back(reader);
        // What a change of look sets off may make or end other readers.
        for (const QPointer<EnvironmentAttached>& reader : touched)
            if (reader)
                reader->readAgain();
    }
};

namespace {

// The value `object` gives itself, if it gives one.
std::optional<bool> givenAt(const QObject* object) {
    const auto* attached =
        qobject_cast<const EnvironmentAttached*>(qmlAttachedPropertiesObject<Environment>(object, false));
    return attached ? attached->given() : std::nullopt;
}

// The pop-up of the pop-up item that holds a pop-up's content in the
// window's overlay; none for any other item. The way up goes on from the
// pop-up's own parent item: the item it was declared in unless it is given
// another.
QObject* popupOf(const QQuickItem* item) {
    if (!item->inherits("QQuickPopupItem"))
        return nullptr;
    for (QObject* up = item->parent(); up; up = up->parent())
        if (up->inherits("QQuickPopup"))
            return up;
    return nullptr;
}

} // namespace

EnvironmentAttached* Environment::qmlAttachedProperties(QObject* object) { return new EnvironmentAttached(object); }

EnvironmentAttached::EnvironmentAttached(QObject* object) : QObject(object), object_(object) {
    EnvironmentReaders::all().readers.insert(this);
    readAgain();
}

EnvironmentAttached::~EnvironmentAttached() { EnvironmentReaders::all().readers.erase(this); }

void EnvironmentAttached::setGlassSea(bool on) {
    if (given_ == on)
        return;
    given_ = on;
    toldHere();
}

void EnvironmentAttached::resetGlassSea() {
    if (!given_)
        return;
    given_.reset();
    toldHere();
}

void EnvironmentAttached::toldHere() { EnvironmentReaders::all().changedAt(object_); }

bool EnvironmentAttached::passesThrough(const QObject* object) const {
    return std::find(path_.begin(), path_.end(), object) != path_.end();
}

void EnvironmentAttached::readAgain() {
    for (const QMetaObject::Connection& c : follows_)
        disconnect(c);
    follows_.clear();
    path_.clear();
    // Left undecided by a way up that ends outside every window.
    std::optional<bool> found;
    QObject* at = object_;
    while (at && !found) {
        path_.push_back(at);
        if ((found = givenAt(at)))
            break;
        if (qobject_cast<QQuickWindow*>(at)) {
            found = false; // a window that says nothing: the paper look
            break;
        }
        auto* item = qobject_cast<QQuickItem*>(at);
        if (!item) {
            at = at->parent();
            continue;
        }
        follows_.push_back(connect(item, &QQuickItem::parentChanged, this, &EnvironmentAttached::readAgain));
        if (QObject* popup = popupOf(item)) {
            follows_.push_back(connect(popup, SIGNAL(parentChanged()), this, SLOT(readAgain())));
            if (auto* owner = popup->property("parent").value<QQuickItem*>()) {
                path_.push_back(popup);
                if ((found = givenAt(popup)))
                    break;
                at = owner;
                continue;
            }
        }
        if (QQuickItem* up = item->parentItem())
            at = up;
        else
            at = item->window(); // the top of a window's items, or none
    }
    const bool answer = found.value_or(glassSea_);
    if (answer == glassSea_)
        return;
    glassSea_ = answer;
    emit glassSeaChanged();
}

} // namespace brx

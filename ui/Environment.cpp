#include "ui/Environment.h"

#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <unordered_set>

namespace brx {

// The run's readers (every attached object reads, a giving one its own
// value), and the objects that give the value, by the object given on.
struct EnvironmentReaders {
    static EnvironmentReaders& all() {
        static EnvironmentReaders readers;
        return readers;
    }
    std::unordered_set<EnvironmentAttached*> readers;
    QHash<const QObject*, const EnvironmentAttached*> givers;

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

EnvironmentAttached::~EnvironmentAttached() {
    for (const QMetaObject::Connection& c : follows_)
        disconnect(c);
    EnvironmentReaders& all = EnvironmentReaders::all();
    all.readers.erase(this);
    if (given_)
        all.givers.remove(object_);
}

void EnvironmentAttached::setGlassSea(bool on) {
    if (given_ == on)
        return;
    given_ = on;
    EnvironmentReaders::all().givers.insert(object_, this);
    toldHere();
}

void EnvironmentAttached::resetGlassSea() {
    if (!given_)
        return;
    given_.reset();
    EnvironmentReaders::all().givers.remove(object_);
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
    const auto& givers = EnvironmentReaders::all().givers;
    // Left undecided by a way up that ends outside every window.
    std::optional<bool> found;
    QObject* at = object_;
    while (at && !found) {
        path_.push_back(at);
        if (const EnvironmentAttached* giver = givers.value(at)) {
            found = giver->given_;
            break;
        }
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

#pragma once

// The glass look as a value of the environment an item is drawn in, which
// no host has to remember to hand on. An item is in the glass look when the
// nearest item above it that says so (itself included) says it is, or, when
// none does, its window says so; an item in a window that says nothing is in
// the paper look. A window, or a page where a look starts, says it once, and
// everything inside reads it:
//   Window { Environment.glassSea: view.glass; ... }
//   PeopleView.qml:   RowKeysScope { Environment.glassSea: true; ... }
//   KitButton.qml:    KitLook { glassSea: Environment.glassSea }
// The way up follows the items' parents as they change (a Loader's item, a
// list's delegates, an item moved elsewhere), each item on the way as well
// as the reader's own, and a reader hears when an item or window above it
// starts or stops saying, or says otherwise. From a pop-up's content the way
// goes on to the pop-up (which may say it too), then to the item the pop-up
// belongs to, not to the window's overlay that holds it on screen. An object
// that is no item (a look object inside a button, a pop-up) reads the item
// or window it belongs to. An item taken
// out of every window keeps what it read last (a view being taken down
// draws nothing again), and reads again once it is put somewhere.
//
// Reduce motion and the colour scheme are the same for every window of the
// run: views read them from the Appearance singleton.

#include <QMetaObject>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {

class EnvironmentAttached;

class Environment : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Environment is read and set as attached values: Environment.glassSea")
    QML_ATTACHED(EnvironmentAttached)

  public:
    static EnvironmentAttached* qmlAttachedProperties(QObject* object);
};

class EnvironmentAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    // Setting it here makes it this object's and everything's under it;
    // resetting it (undefined) takes it from above again.
    Q_PROPERTY(bool glassSea READ glassSea WRITE setGlassSea RESET resetGlassSea NOTIFY glassSeaChanged)

  public:
    explicit EnvironmentAttached(QObject* object);
    ~EnvironmentAttached() override;

    bool glassSea() const { return glassSea_; }
    // What this object says itself; none when it takes the value from above.
    std::optional<bool> given() const { return given_; }
    void setGlassSea(bool on);
    void resetGlassSea();

  signals:
    void glassSeaChanged();

  private slots:
    // Walks up again and tells a change of the answer.
    void readAgain();

  private:
    friend struct EnvironmentReaders;
    bool passesThrough(const QObject* object) const;
    // Tells the readers whose way up passes through this object.
    void toldHere();

    QObject* object_;
    std::optional<bool> given_;
    bool glassSea_ = false;
    // The objects the way up went through, this one's own first (compared,
    // never followed: one may be gone), and the signals that change it.
    std::vector<const QObject*> path_;
    std::vector<QMetaObject::Connection> follows_;
};

} // namespace brx

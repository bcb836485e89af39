/*
 * Speaks text by giving one windowless object new words and sending two accessibility events about
 * it. The first call to announceToScreenReaders() creates the Announcement and registers its
 * AnnouncementAccessible; later calls reuse both and change the text. The accessible holds no
 * words itself but reads them from the Announcement when asked, so the fields must be set before
 * the events go out.
 */
#include "platform/SpokenAnnouncement.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QCoreApplication>
#include <QPointer>

namespace brx {

namespace {

class Announcement : public QObject {
  public:
    using QObject::QObject;
    QString text;
    bool shown = false;
};

class AnnouncementAccessible : public QAccessibleObject {
  public:
    explicit AnnouncementAccessible(Announcement* object) : QAccessibleObject(object) {}

    QAccessible::Role role() const override { return QAccessible::Notification; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? announcement()->text : QString();
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        // Invisible until the first announcement, which sets shown; nothing here clears it
        // afterwards.
        s.invisible = !announcement()->shown;
        return s;
    }
    // It belongs to the application, not to a window: it speaks with every
    // window closed.
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(QCoreApplication::instance());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

  private:
    Announcement* announcement() const { return static_cast<Announcement*>(object()); }
};

QPointer<Announcement>& announcementObject() {
    // The application object owns the Announcement; the QPointer turns null when that deletes it,
    // so callers don't keep a dangling pointer.
    static QPointer<Announcement> object;
    return object;
}

} // namespace

QAccessibleInterface* spokenAnnouncementInterface() {
    Announcement* object = announcementObject();
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

void announceToScreenReaders(const QString& text) {
    if (text.isEmpty() || !QCoreApplication::instance()) return;
    QPointer<Announcement>& object = announcementObject();
    if (!object) {
        object = new Announcement(QCoreApplication::instance());
        // Registering ties this interface to the object, so that the events below and
        // spokenAnnouncementInterface() find it.
        QAccessible::registerAccessibleInterface(new AnnouncementAccessible(object));
    }
    object->text = text;
    object->shown = true;
    // The new name first, so that what shows already reads the words.
    QAccessibleEvent named(object.data(), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent shows(object.data(), QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shows);
}

} // namespace brx

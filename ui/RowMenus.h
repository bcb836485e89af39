#pragma once

// The right-click menus of the rows, and notices read aloud. An item's row
// offers what the item panel offers, in the same words; a person's row opens
// the person, writes to them or copies the name or address. Every menu opens
// from the keyboard too (the Menu key or Shift+F10 on a focused row) and is
// walked with the arrow keys. The entries are chosen here; RowMenu.qml draws
// them and hands a choice back by its number.

#include "foundation/Url.h"
#include "model/ItemMenu.h"
#include "model/records/Person.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct Toast;

// One entry of a row menu: an action (run by its number), a divider, or a
// submenu of actions.
struct RowMenuEntry {
    enum class Kind : std::uint8_t { action, divider, submenu };
    Kind kind = Kind::action;
    QString title;
    int action = -1;
    std::vector<RowMenuEntry> entries; // a submenu's

    static RowMenuEntry item(QString title, int action) { return {Kind::action, std::move(title), action, {}}; }
    static RowMenuEntry divider() { return {Kind::divider, {}, -1, {}}; }
    friend bool operator==(const RowMenuEntry&, const RowMenuEntry&) = default;
};
// The entries as the view reads them: maps with "kind" ("action", "divider",
// "submenu"), "title", "action" and, for a submenu, "entries".
QVariantList menuEntriesForView(const std::vector<RowMenuEntry>& entries);

// The item menu: "Open", a divider, the finishing actions, a "Later"
// submenu of the put-off choices (when there are any), the letting-go
// actions, a divider when any of those three has an entry, "Open in " and
// the place, "Everything with " and the person, and "Copy".
struct ItemMenuActions {
    enum : int { open = 0, copy = 1, openOriginal = 2, everythingWith = 3, finish = 1000, later = 2000, letGo = 3000 };
};
std::vector<RowMenuEntry> itemMenuEntries(const ItemMenu& menu);
// The panel touch an entry of the item menu stands for; none for Open, Copy
// and numbers that name nothing.
std::optional<PanelTouch> itemMenuTouch(const ItemMenu& menu, int action);

// An item row's menu for the view; `open` opens the item. A touch reaches
// the model as one change, which the list animates.
//   RowMenu { menu: row.itemMenu }  ->  menu.popup()
class ItemContextMenu : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the row that shows the item.")
    Q_PROPERTY(QVariantList entries READ entries CONSTANT)

  public:
    ItemContextMenu(AppModel& model, Loop loop, std::function<void()> open, QObject* parent = nullptr);

    QVariantList entries() const { return menuEntriesForView(itemMenuEntries(menu_)); }
    Q_INVOKABLE void choose(int action);

  private:
    AppModel& model_;
    Loop loop_;
    std::function<void()> open_;
    ItemMenu menu_;
};

// Gmail's web compose page addressed to `address`, with an empty subject
// (gmailComposeURL): https://mail.google.com/mail/?view=cm&fs=1&to=…&su=.
// None when that is no valid link.
std::optional<Url> gmailComposeLink(const QString& address);

// The person menu. A company (a person with a domain): "Open " and its name,
// a divider, "Copy name". A person without an address likewise, but the main
// entry reads "Everything with " and the first name. A person with an
// address: "Everything with " and the first name, "Write to " and the first
// name (only when the compose link is valid), a divider, "Copy address".
struct PersonMenu {
    enum Action { open, writeTo, copyName, copyAddress };
    std::vector<RowMenuEntry> entries;
    std::optional<Url> compose;
};
PersonMenu personMenu(const Person& person);

// A person row's menu for the view; `open` opens the person's page.
//   RowMenu { menu: row.personMenu }  ->  menu.popup()
class PersonContextMenu : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the row that shows the person.")
    Q_PROPERTY(QVariantList entries READ entries CONSTANT)

  public:
    PersonContextMenu(Person person, std::function<void()> open, QObject* parent = nullptr);

    QVariantList entries() const { return menuEntriesForView(menu_.entries); }
    Q_INVOKABLE void choose(int action);

  private:
    Person person_;
    std::function<void()> open_;
    PersonMenu menu_;
};

// What to read aloud when the model's notice changes from the one with id
// `before`: nothing when the id is the same, when the window is not the one
// the user works in, or when there is no notice now; else `spoken`, the
// notice's words for the ear.
std::optional<QString> toastAnnouncement(const std::optional<QString>& before, const std::optional<QString>& now,
                                         bool windowIsKey, const QString& spoken);

// Reads each new notice of the model aloud to screen readers while
// `windowIsKey`. Made by the panel window's C++ for its model; its view
// binds the rest:
//   Binding { target: announcer; property: "windowIsKey"; value: Window.active }
class ToastAnnouncer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the panel window for its model.")
    Q_PROPERTY(bool windowIsKey READ windowIsKey WRITE setWindowIsKey NOTIFY windowIsKeyChanged)

  public:
    // `spokenText` gives the words of a notice; the model's toast is watched
    // from the moment this is made.
    ToastAnnouncer(AppModel& model, std::function<QString(const Toast&)> spokenText, QObject* parent = nullptr);

    bool windowIsKey() const { return windowIsKey_; }
    void setWindowIsKey(bool key);
    // The last text read out.
    QString text() const { return text_; }

  signals:
    void windowIsKeyChanged();
    void announced();

  private:
    void toastChanged();

    AppModel& model_;
    std::function<QString(const Toast&)> spokenText_;
    bool windowIsKey_ = false;
    std::optional<QString> shownId_;
    QString text_;
};

} // namespace brx

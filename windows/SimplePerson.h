#pragma once

// The simple look's page of one person or company: the name with how soon
// replies go between them and the star that puts them first; the items the
// user owes them, promised them, means to raise or set aside, then the ones
// waited on from them, then the last things done with them; beside the list
// the picked one, an item's body or an entry's page. Walked from the
// keyboard; everything is read from the model again as it changes.

#include "foundation/SoonOnce.h"
#include "model/Activity.h"
#include "model/Loop.h"
#include "model/records/Person.h"
#include "model/records/Relationship.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
class ItemPanelModel;
Q_MOC_INCLUDE("itempanel/ItemPanel.h")
Q_MOC_INCLUDE("windows/HistoryEntry.h")
Q_MOC_INCLUDE("windows/SimpleItemCard.h")
namespace people {
struct PersonLedger;
}
} // namespace brx

namespace brx::windows {

class HistoryEntryModel;
class SimpleItemCardModel;

// What the page picked: an item by its id, or a history entry by its id.
struct PersonPick {
    enum class Kind { item, entry };
    Kind kind = Kind::item;
    QString id;
    bool operator==(const PersonPick&) const = default;
};

// The open items (owed, promised, to raise, set aside, in that order) and
// the waited-on ones, each item once, at its first place.
struct PersonItemLists {
    std::vector<Loop> open;
    std::vector<Loop> waiting;
};
PersonItemLists personItemLists(const people::PersonLedger& ledger);

// The rows' picks in the list's order: open items, waited-on items, entries.
std::vector<PersonPick> personPickOrder(const PersonItemLists& lists, const std::vector<Activity>& recent);

// The pick shown: the user's own while it is listed (chosen), else the
// first row (not chosen), else none.
struct ShownPick {
    std::optional<PersonPick> pick;
    bool chosen = false;
    bool operator==(const ShownPick&) const = default;
};
ShownPick shownPick(const std::vector<PersonPick>& order, const std::optional<PersonPick>& picked);

// A step of +1 or -1 from the shown pick, held at the ends: the new pick,
// or none when nothing is listed (the key is then not handled).
std::optional<PersonPick> stepPick(const std::vector<PersonPick>& order, const std::optional<PersonPick>& picked,
                                   int step);

// The line under the name: how soon they answer, else how soon the user
// does; none without either.
std::optional<QString> personReplySentence(const std::optional<Relationship>& relationship);

//   QML: SimplePerson { page: <SimplePersonModel> }
class SimplePersonModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the simple window")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString nameHelp READ nameHelp CONSTANT)
    Q_PROPERTY(QString sentence READ sentence NOTIFY changed)
    Q_PROPERTY(QString starSymbol READ starSymbol NOTIFY changed)
    Q_PROPERTY(QString starHelp READ starHelp NOTIFY changed)
    Q_PROPERTY(bool starred READ starred NOTIFY changed)
    Q_PROPERTY(QString closeHelp READ closeHelp CONSTANT)
    // Maps with "kind" ("item", "entry", "divider"), "key" (the pick's
    // identity), "row" (what SimpleRow draws) and "index" (the pick's place).
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // The shown pick's key and whether the user chose it.
    Q_PROPERTY(QString shownKey READ shownKey NOTIFY changed)
    Q_PROPERTY(bool chosen READ chosen NOTIFY changed)
    // "item", "entry", "nothing" (no rows), or "" (a pick not found).
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(QString nothingText READ nothingText CONSTANT)
    Q_PROPERTY(brx::ItemPanelModel* body READ body CONSTANT)
    // The picked item in the simple look's own card, whatever layout the
    // list's pane uses.
    Q_PROPERTY(brx::windows::SimpleItemCardModel* card READ card CONSTANT)
    Q_PROPERTY(brx::windows::HistoryEntryModel* entry READ entry CONSTANT)
    Q_PROPERTY(double listWidth READ listWidth CONSTANT)

  public:
    SimplePersonModel(AppModel& model, Person person, QObject* parent = nullptr);
    ~SimplePersonModel() override;

    const Person& person() const { return person_; }
    QString name() const { return person_.name; }
    QString nameHelp() const;
    QString sentence() const { return sentence_; }
    QString starSymbol() const { return starred_ ? QStringLiteral("star.fill") : QStringLiteral("star"); }
    QString starHelp() const {
        return starred_ ? QStringLiteral("Put back among everyone else") : QStringLiteral("Put first");
    }
    bool starred() const { return starred_; }
    static QString closeHelp() { return QStringLiteral("Close"); }
    QVariantList rows() const { return rows_; }
    QString shownKey() const;
    bool chosen() const { return shown_.chosen; }
    QString detail() const { return detail_; }
    static QString nothingText() { return QStringLiteral("Nothing open"); }
    ItemPanelModel* body() const { return body_; }
    SimpleItemCardModel* card() const { return card_; }
    HistoryEntryModel* entry() const { return entry_; }
    static double listWidth() { return 360; }
    const std::vector<PersonPick>& order() const { return order_; }
    const std::optional<PersonPick>& picked() const { return picked_; }
    const ShownPick& shown() const { return shown_; }

    // The list column's keys: arrows, "j"/"k" (key down only, not with Ctrl,
    // Alt or Meta) and Escape; answers whether the key was handled.
    Q_INVOKABLE bool key(int key, int modifiers, const QString& text, bool repeat);
    Q_INVOKABLE bool step(int step);
    // A row's click, by its place in the pick order.
    Q_INVOKABLE void click(int index);
    Q_INVOKABLE void toggleStar();
    Q_INVOKABLE void close();

  signals:
    void changed();
    // The list column should take the keys.
    void focusListAsked();
    // The row of the new pick should come into view.
    void pickMoved(const QString& key);

  private:
    void refresh();
    void setPicked(const PersonPick& pick);

    AppModel& model_;
    Person person_;
    ItemPanelModel* body_;
    SimpleItemCardModel* card_;
    HistoryEntryModel* entry_;
    std::optional<PersonPick> picked_;
    std::vector<PersonPick> order_;
    ShownPick shown_;
    std::vector<Loop> items_;
    std::vector<Activity> recent_;
    QVariantList rows_;
    QString sentence_;
    QString detail_;
    bool starred_ = false;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
};

} // namespace brx::windows

#pragma once

// How every view of the simple look names a history entry (its headline and
// its who word), opens it, and what the page of one entry offers: its
// primary action ("Open" or "Bring back"), opening where it came from, and
// the entries of its More menu.

#include "model/Activity.h"
#include "model/records/Person.h"
#include "ui/FollowingRows.h"

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <variant>
#include <vector>

namespace brx {
class AppModel;
Q_MOC_INCLUDE("windows/HistoryEntry.h")
}

namespace brx::windows {

class HistoryEntryModel;

// Who the entry concerned: "You" for a blank counterpart; the first name
// for an entry about a person; else the counterpart as stored.
QString simpleWho(const Activity& entry);

// Opens the entry's item: when it is on the list, or once it is brought
// back (when it can be), History and any person page close and the item is
// focused. An entry that is neither changes nothing; one brought back with
// no copy of its item stops there.
void openHistoryEntry(AppModel& model, const Activity& entry);

// The entry is of a kind that sent something: replied, nudged, recapped or
// sent.
bool isSendEntry(const Activity& entry);

// What the page of an entry offers, read from the model as it stands.
struct HistoryEntryActions {
    // "Open", "Bring back", or none.
    std::optional<QString> primary;
    // "Open in Slack" or "Open in Gmail", or none.
    std::optional<QString> original;
    // The More menu, in order: "Copy what was sent" with the text it copies,
    // "Everything with " and the first name with the person, "Remove the
    // rule".
    std::optional<QString> copyText;
    std::optional<Person> person;
    QString personItem;
    bool removeRule = false;
    bool hasMenuItems() const { return copyText || person || removeRule; }
};
HistoryEntryActions historyEntryActions(const AppModel& model, const Activity& entry);

// ---- The history page's list.

// The entries the page lists for `query`: the log's entries holding every
// word of the query (lower-cased, split on white space; none keeps all),
// latest first, entries of the same moment in their log order.
std::vector<Activity> simpleHistoryEntries(const std::vector<Activity>& activity, const QString& query);

// The entry that counts as current: the selected one while it is listed,
// else the first; -1 when nothing is listed.
int currentHistoryRow(const std::vector<Activity>& listed, const std::optional<QString>& selectedId);

// A step of +1 or -1 from the current entry, held at the ends: the id to
// select, or none when nothing is listed (the key is then not handled).
std::optional<QString> historyStep(const std::vector<Activity>& listed, const std::optional<QString>& selectedId,
                                   int step);

// What Return does on the list: open the selected entry while it is
// listed; else choose the first one; nothing when nothing is listed.
struct HistoryChoose {
    QString id;
    friend bool operator==(const HistoryChoose&, const HistoryChoose&) = default;
};
struct HistoryOpen {
    Activity entry;
    friend bool operator==(const HistoryOpen&, const HistoryOpen&) = default;
};
using HistoryReturnPress = std::variant<HistoryChoose, HistoryOpen>;
std::optional<HistoryReturnPress> historyReturnPress(const std::vector<Activity>& listed,
                                                     const std::optional<QString>& selectedId);

// The history page's list and its keys. The list is filtered and sorted
// here when the query or the log changes, never while drawing; the rows
// carry their texts.
//   QML: SimpleHistory { history: <HistoryListModel> }
class HistoryListModel : public FollowingRows<Activity> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the simple window")

    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY searchingChanged)
    Q_PROPERTY(int currentRow READ currentRow NOTIFY currentChanged)
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY currentChanged)
    Q_PROPERTY(int count READ count NOTIFY listChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY listChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString searchPlaceholder READ searchPlaceholder CONSTANT)
    Q_PROPERTY(QString searchHelp READ searchHelp CONSTANT)
    Q_PROPERTY(QString closeHelp READ closeHelp CONSTANT)
    Q_PROPERTY(double listWidth READ listWidth CONSTANT)
    // The page of the current entry.
    Q_PROPERTY(brx::windows::HistoryEntryModel* entry READ entry CONSTANT)

  public:
    // RowRole: the row as SimpleRow draws it (its line, age and label).
    enum Role { SelectedRole = Qt::UserRole + 1, ChosenRole, IdRole, RowRole };

    explicit HistoryListModel(AppModel& model, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString query() const { return query_; }
    void setQuery(const QString& query);
    bool searching() const { return searching_; }
    int currentRow() const { return currentHistoryRow(rows_, selected_); }
    QString selectedId() const { return selected_.value_or(QString()); }
    int count() const { return int(rows_.size()); }
    // "Nothing yet" for an empty query, else "Nothing found"; empty while
    // something is listed.
    QString emptyText() const;
    static QString title() { return QStringLiteral("History"); }
    static QString searchPlaceholder() { return QStringLiteral("Search history"); }
    static QString searchHelp() { return QStringLiteral("Search history"); }
    static QString closeHelp() { return QStringLiteral("Close"); }
    static double listWidth() { return 360; }
    const std::vector<Activity>& listed() const { return rows_; }
    HistoryEntryModel* entry() const { return entry_; }

    // The keys of the list column: answers whether the key was handled.
    Q_INVOKABLE bool step(int step);
    Q_INVOKABLE bool returnPress();
    // A row's click: selects it.
    Q_INVOKABLE void choose(int row);
    Q_INVOKABLE void toggleSearch();
    Q_INVOKABLE void endSearch();
    Q_INVOKABLE void close();
    // Key presses on the list column: arrows, "j"/"k" (key down only, not
    // with Ctrl, Alt or Meta), Return and Escape.
    Q_INVOKABLE bool key(int key, int modifiers, const QString& text, bool repeat);

  signals:
    void queryChanged();
    void searchingChanged();
    void currentChanged();
    void listChanged();
    // The list column should take the keys (after a search ends).
    void focusListAsked();
    void focusFieldAsked();
    // The row of the newly selected entry should come into view.
    void selectionMoved(int row);

  private:
    void refilter();
    void select(std::optional<QString> id);
    void showCurrent();

    AppModel& model_;
    QString query_;
    bool searching_ = false;
    std::optional<QString> selected_;
    HistoryEntryModel* entry_;
};

} // namespace brx::windows

#pragma once

// The History list: the log's entries of the last 90 days, newest first,
// filtered by the words of the search and grouped by day, as a list model a
// lazy view draws. Filtering runs once per change of the log or the query;
// each row carries its day heading (a section) and its HistoryRow texts,
// blocks and actions.

#include "day/HistoryRow.h"
#include "model/Activity.h"
#include "model/ModelParts.h"

#include <QAbstractListModel>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
struct Person;
} // namespace brx

namespace brx::day {

// The heading of the day `day` falls on, seen on the day of `now`: "Today"
// (also for a day that cannot be counted), "Yesterday", the weekday for 2
// to 6 days back, else the short weekday, month and day.
QString historyDayHeading(Timestamp day, Timestamp now, const Calendar& calendar = Calendar::current());

// The right-click menu of one History row: its entries, and a choice handed
// back by number.
class HistoryRowMenu : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by History for one row")
    Q_PROPERTY(QVariantList entries READ entries CONSTANT)

  public:
    HistoryRowMenu(QVariantList entries, std::function<void(int)> choose, QObject* parent)
        : QObject(parent), entries_(std::move(entries)), choose_(std::move(choose)) {}
    QVariantList entries() const { return entries_; }
    Q_INVOKABLE void choose(int action) { choose_(action); }

  private:
    QVariantList entries_;
    std::function<void(int)> choose_;
};

// One row as HistoryRow draws it, for a list that hands its rows as one
// map each (the day book): {entryId, index, heading, firstOfDay, sentence,
// detailLine, detailIsCommand, moment, expanded, highlighted, statusLine,
// details, actions, toolTip, icon, accessibilityHint}, "Copy" reading
// "Copied" once `copied`.
QVariantMap historyRowRoles(const Activity& entry, const HistoryRowInfo& row, bool expanded, bool highlighted,
                            const QString& moment, bool copied);

// Runs the row action named `action` ("removeRule", "bringBack",
// "openOriginal", "copy", "openPerson") on `entry` when its row offers it;
// one not offered does nothing. True when the copy was made.
bool actOnHistoryEntry(AppModel& model, const Activity& entry, bool expanded, const QString& action,
                       const std::function<void(const Person&)>& openPerson);

// The right-click menu of the row of `entry`, owned by `parent`: the item's
// own menu while it is on the list again, whose Open shows it in the list;
// else the row's menu, whose choices call `toggle` and `act` (by action
// name) or copy.
QObject* historyEntryMenu(AppModel& model, const Activity& entry, bool expanded, std::function<void()> toggle,
                          std::function<void(const QString& action)> act, QObject* parent);

// The right-click menu of the row `id` of `rows` (a list of History rows
// with `toggle(id)` and `act(id, action)`), put in `menu` in place of the
// one it held, which goes.
template <class Rows>
QObject* historyRowMenu(Rows& rows, QPointer<QObject>& menu, AppModel& model, const Activity& entry, bool expanded,
                        const QString& id) {
    if (menu)
        menu->deleteLater();
    menu = historyEntryMenu(
        model, entry, expanded, [&rows, id] { rows.toggle(id); },
        [&rows, id](const QString& action) { rows.act(id, action); }, &rows);
    return menu;
}

class HistoryModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the window that shows History")
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QString expandedID READ expandedID NOTIFY expandedChanged)
    // False while a new query closes the open entry: that closing does not
    // move, only a row's own toggle opens and closes it in the motion.
    Q_PROPERTY(bool expansionMoves READ expansionMoves NOTIFY expansionMovesChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY filtered)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    enum Role { id = Qt::UserRole + 1, heading, sentence, detailLine, detailIsCommand, moment, expanded, statusLine,
                details, actions, toolTip, icon, accessibilityHint, firstOfDay };

    explicit HistoryModel(AppModel& model, QObject* parent = nullptr);
    // What opens everything with a person (the people pages, above this
    // area); until it is set the action does nothing.
    void setOpenPerson(std::function<void(const Person&)> openPerson) { openPerson_ = std::move(openPerson); }

    QString query() const { return query_; }
    // A new query closes the open entry.
    void setQuery(const QString& query);
    QString expandedID() const { return expanded_.value_or(QString()); }
    bool expansionMoves() const { return expansionMoves_; }
    // The no-match text for a search that finds nothing, the empty-log text
    // when there is no search and no entry; empty while entries show.
    QString emptyText() const;
    // The fixed texts: placeholder, close, its tool tip, the footer.
    static QVariantMap texts();
    // The view's numbers: paddings, spacings, sizes and the list's limits.
    static QVariantMap layout();
    // The list's height for content `contentHeight` tall: as a drop-down
    // panel at most 440, in a window what the window gives (-1).
    Q_INVOKABLE static double listHeight(double contentHeight, bool inWindow);

    // The shown entries, newest first.
    const std::vector<Activity>& shown() const { return shown_; }

    Q_INVOKABLE void toggle(const QString& id);
    Q_INVOKABLE void bringBack(const QString& id);
    // A row's action by its name ("bringBack", "openOriginal", "copy",
    // "openPerson"); one not offered for the entry does nothing.
    Q_INVOKABLE void act(const QString& id, const QString& action);
    // The right-click menu of the row `id`, made afresh (the one made before
    // goes): the item's own menu while it is on the list again, whose Open
    // shows it in the list; else the row's menu. Null for no such row.
    Q_INVOKABLE QObject* menuFor(const QString& id);
    // Closes History (Close, and Escape in the search field); true: handled.
    Q_INVOKABLE bool close();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  signals:
    void queryChanged();
    void expandedChanged();
    void expansionMovesChanged();
    void filtered();

  private:
    // Filters the log again: rows that went and came are signalled as such,
    // unless most of the list changes, when it is reset.
    void refilter(bool logChanged);
    const Activity* find(const QString& id) const;

    ModelPointer model_;
    std::function<void(const Person&)> openPerson_;
    // The rows whose "Copy" was used: they read "Copied" from then on.
    QSet<QString> copied_;
    QPointer<QObject> menu_;
    // Each shown entry's search text by id, for the log as it is.
    QHash<QString, QString> searchTexts_;
    QString query_;
    std::optional<QString> expanded_;
    bool expansionMoves_ = true;
    std::vector<Activity> shown_;
    // The day the headings were counted from.
    qint64 today_ = 0;
    // The clock when the rows last looked for snoozes that ended.
    Timestamp snoozesSeen_{};
};

} // namespace brx::day

#pragma once

// The History list: the log's entries of the last 90 days, newest first,
// filtered by the words of the search and grouped by day, as a list model a
// lazy view draws. Filtering runs once per change of the log or the query;
// each row carries its day heading (a section) and its HistoryRow texts,
// blocks and actions.

#include "day/HistoryRow.h"
#include "model/Activity.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// The heading of the day `day` falls on, seen on the day of `now`: "Today"
// (also for a day that cannot be counted), "Yesterday", the weekday for 2
// to 6 days back, else the short weekday, month and day.
QString historyDayHeading(Timestamp day, Timestamp now, const Calendar& calendar = Calendar::current());

class HistoryModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the window that shows History")
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QString expandedID READ expandedID NOTIFY expandedChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY filtered)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

  public:
    enum Role { id = Qt::UserRole + 1, heading, sentence, detailLine, detailIsCommand, moment, expanded, statusLine,
                details, actions, toolTip };

    explicit HistoryModel(AppModel& model, QObject* parent = nullptr);

    QString query() const { return query_; }
    // A new query closes the open entry.
    void setQuery(const QString& query);
    QString expandedID() const { return expanded_.value_or(QString()); }
    // The no-match text for a search that finds nothing, the empty-log text
    // when there is no search and no entry; empty while entries show.
    QString emptyText() const;
    // The fixed texts: placeholder, close, its tool tip, the footer.
    static QVariantMap texts();

    // The shown entries, newest first.
    const std::vector<Activity>& shown() const { return shown_; }

    Q_INVOKABLE void toggle(const QString& id);
    Q_INVOKABLE void bringBack(const QString& id);
    // Closes History (Close, and Escape in the search field); true: handled.
    Q_INVOKABLE bool close();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  signals:
    void queryChanged();
    void expandedChanged();
    void filtered();

  private:
    // Filters the log again: rows that went and came are signalled as such
    // while the log is the same, the whole list is reset when it changed.
    void refilter(bool logChanged);
    const Activity* find(const QString& id) const;

    QPointer<AppModel> model_;
    QString query_;
    std::optional<QString> expanded_;
    std::vector<Activity> shown_;
};

} // namespace brx::day

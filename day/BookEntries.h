#pragma once

// The list of activity entries the day book's pages show, and the main
// window's cards page beside its cards: one row per entry in the order
// given, at most one expanded. BookEntries in day/qml draws it.
//
// Still missing: the history's own row (with its hover, copy and glass
// look); until it comes a row shows the entry's line and its time, and the
// entry's title, text and place while expanded.

#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/records/CalendarDayNumber.h"

#include <QAbstractListModel>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx::day {

// The expanded entry after a press on `pressed`: none when it was the
// expanded one, else the pressed one (which closes the one before).
std::optional<QString> toggledEntry(const std::optional<QString>& expanded, const QString& pressed);

// The moment of an entry as its row labels it: the time ("3:04 PM"), or the
// short day and the time ("Jun 12, 3:04 PM") when `showsDay`.
QString entryMoment(Timestamp at, bool showsDay, const Calendar& calendar);

// One row as BookEntries draws it: {id, line, moment, expanded,
// highlighted, detail}, the detail (title, text and place) only while
// expanded.
QVariantMap entryRow(const Activity& entry, bool expanded, bool highlighted, bool showsDay, const Calendar& calendar);

// The entries as a list model that makes a row only when the view asks for
// it, and gives the view only the rows within sight of the scroll view it
// sits in: a day of two hundred entries makes the screenful that shows.
// The view tells it the heights it measured (a row's, and the open entry's
// detail's) and the part of the list in sight; each row in sight has its
// entryRow and its place from the list's top.
class BookEntriesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page that shows the entries")
    // The whole list's height, by the measured heights.
    Q_PROPERTY(qreal height READ height NOTIFY placed)
    // The open entry's detail, measured while its row is out of sight too.
    Q_PROPERTY(QString expandedDetail READ expandedDetail NOTIFY changed)
    Q_PROPERTY(QString expandedID READ expandedID NOTIFY changed)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    enum Role { row = Qt::UserRole + 1, top, rowHeight };

    explicit BookEntriesModel(QObject* parent = nullptr);

    // The entries in the order to show; an expanded entry no longer among
    // them closes.
    void setEntries(std::vector<Activity> entries, bool showsDay, const Calendar& calendar);

    // Every row at once, each entryRow, in order.
    QVariantList rows() const;
    QString expandedID() const { return expanded_.value_or(QString()); }
    QString expandedDetail() const;
    qreal height() const;
    static QVariantMap layout();

    // The expanded entry as the page that shows the list holds it.
    void setExpanded(const std::optional<QString>& id);
    const std::optional<QString>& expanded() const { return expanded_; }

    Q_INVOKABLE void toggle(const QString& id);

    // A collapsed row's height and the open entry's detail's, as drawn.
    Q_INVOKABLE void setMeasures(qreal rowHeight, qreal detailHeight);
    // The part of the list in sight, from its top down (an empty part when
    // it is hidden): the rows there and a little beyond are the model's
    // rows. Nothing is in sight until the view says.
    Q_INVOKABLE void setSight(qreal top, qreal bottom);
    // The entries in sight: the first and one past the last.
    int firstInSight() const { return first_; }
    int endOfSight() const { return end_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  signals:
    void changed();
    // A press opened or closed an entry.
    void toggled();
    // The rows moved or the list's height changed.
    void placed();

  private:
    void findExpanded();
    qreal topOf(int entry) const;
    qreal heightOf(int entry) const;
    // Makes the model's rows the entries in sight, with the signals of the
    // rows that come and go; `rowsChanged`: the rows that stay are told of
    // their new content and places.
    void placeSight(bool rowsChanged = true);

    std::vector<Activity> entries_;
    bool showsDay_ = false;
    Calendar calendar_ = Calendar::current();
    std::optional<QString> expanded_;
    // The place of the expanded entry in `entries_`, -1 for none.
    int expandedAt_ = -1;
    qreal rowHeight_ = 0;
    qreal detailHeight_ = 0;
    qreal sightTop_ = 0;
    qreal sightBottom_ = -1;
    int first_ = 0;
    int end_ = 0;
};

} // namespace brx::day

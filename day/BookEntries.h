#pragma once

// The list of activity entries the day book's pages show, and the main
// window's cards page beside its cards: one History row per entry in the
// order given, at most one expanded. BookEntries in day/qml draws it with
// HistoryRow.

#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/ModelParts.h"
#include "model/records/CalendarDayNumber.h"

#include <QAbstractListModel>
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

// The expanded entry after a press on `pressed`: none when it was the
// expanded one, else the pressed one (which closes the one before).
std::optional<QString> toggledEntry(const std::optional<QString>& expanded, const QString& pressed);

// The moment of an entry as its row labels it: the time ("3:04 PM"), or
// the day and the time as lists name them ("Yesterday 3:04 PM") when
// `showsDay`.
QString entryMoment(Timestamp at, Timestamp now, bool showsDay, const Calendar& calendar);

// One entry's History row as the day book draws it (historyRowRoles): what
// it offers by `model` (nothing without one; everything with a person only
// when `opensPeople`), its moment with the day when `showsDay`, "Copied"
// once `copied`.
QVariantMap entryRow(const AppModel* model, const Activity& entry, bool expanded, bool highlighted, bool showsDay,
                     const Calendar& calendar, bool copied = false, bool opensPeople = false);
// The row a list hands its view where an entry has none (a day's heading).
QVariantMap blankEntryRow();

// The entries as a list model that makes a row only when the view asks for
// it, and gives the view only the rows within sight of the scroll view it
// sits in: a day of two hundred entries makes the screenful that shows.
// The view tells it the height it expects of a row it has not drawn, each
// drawn row's own height, and the part of the list in sight; each row in
// sight has its History row (historyRowRoles) and its place from the
// list's top. Without an app model the rows offer no action.
class BookEntriesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page that shows the entries")
    // The whole list's height, by the measured heights.
    Q_PROPERTY(qreal height READ height NOTIFY placed)
    Q_PROPERTY(QString expandedID READ expandedID NOTIFY changed)
    // HistoryRow's numbers and the list's own (its spacing and outset).
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    enum Role { row = Qt::UserRole + 1, top, rowHeight };

    explicit BookEntriesModel(QObject* parent = nullptr);
    BookEntriesModel(AppModel& model, QObject* parent);
    // What opens everything with a person (the people pages, above this
    // area); until it is set the rows do not offer it.
    void setOpenPerson(std::function<void(const Person&)> openPerson) { openPerson_ = std::move(openPerson); }

    // The entries in the order to show; an expanded entry no longer among
    // them closes.
    void setEntries(std::vector<Activity> entries, bool showsDay, const Calendar& calendar);

    // Every row at once, in order.
    QVariantList rows() const;
    QString expandedID() const { return expanded_.value_or(QString()); }
    qreal height() const;
    static QVariantMap layout();

    // The expanded entry as the page that shows the list holds it.
    void setExpanded(const std::optional<QString>& id);
    const std::optional<QString>& expanded() const { return expanded_; }

    Q_INVOKABLE void toggle(const QString& id);
    // A row's action by its name, as History runs it ("bringBack",
    // "openOriginal", "copy", "openPerson", "removeRule").
    Q_INVOKABLE void act(const QString& id, const QString& action);
    // The right-click menu of the row `id`, made afresh; null for none.
    Q_INVOKABLE QObject* menuFor(const QString& id);

    // The height of a row not drawn yet, and what an open entry adds to it.
    Q_INVOKABLE void setMeasures(qreal rowHeight, qreal detailHeight);
    // The height the row of `id` drew at; the rows below move by it.
    Q_INVOKABLE void setRowHeight(const QString& id, qreal height);
    // The part of the list in sight, from its top down (an empty part when
    // it is hidden): the rows there and a little beyond are the model's
    // rows. Nothing is in sight until the view says.
    Q_INVOKABLE void setSight(qreal top, qreal bottom);
    // The entries in sight: the first and one past the last (for tests).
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
    // Places every entry from the heights known.
    void relayout();
    qreal topOf(int entry) const;
    qreal heightOf(int entry) const;
    QVariantMap rowOf(int entry) const;
    // The rows in sight drawn again (what they offer follows the list).
    void redrawSight();
    // Makes the model's rows the entries in sight, with the signals of the
    // rows that come and go; `rowsChanged`: the rows that stay are told of
    // their new content and places.
    void placeSight(bool rowsChanged = true);

    ModelPointer model_;
    std::function<void(const Person&)> openPerson_;
    std::vector<Activity> entries_;
    bool showsDay_ = false;
    Calendar calendar_ = Calendar::current();
    std::optional<QString> expanded_;
    // The place of the expanded entry in `entries_`, -1 for none.
    int expandedAt_ = -1;
    qreal rowHeight_ = 0;
    qreal detailHeight_ = 0;
    // The heights the rows drew at, by entry id (an entry's open and closed
    // heights differ, so a toggle forgets the two it changes).
    QHash<QString, qreal> drawn_;
    // Each entry's top, and the whole height, by the heights known.
    std::vector<qreal> tops_;
    qreal height_ = 0;
    // The rows whose "Copy" was used.
    QSet<QString> copied_;
    QPointer<QObject> menu_;
    bool placeSoon_ = false;
    qreal sightTop_ = 0;
    qreal sightBottom_ = -1;
    int first_ = 0;
    int end_ = 0;
};

} // namespace brx::day

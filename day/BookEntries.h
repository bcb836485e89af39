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

#include <QObject>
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

// One entry as a row: {id, line, moment, expanded, detail}, the detail (the
// entry's title, text and place, a line each) only while expanded.
QVariantMap bookEntryRow(const Activity& entry, bool expanded, bool showsDay, const Calendar& calendar);

class BookEntriesModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page that shows the entries")
    // Each {id, line, moment, expanded, detail}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString expandedID READ expandedID NOTIFY changed)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    explicit BookEntriesModel(QObject* parent = nullptr);

    // The entries in the order to show; an expanded entry no longer among
    // them closes.
    void setEntries(std::vector<Activity> entries, bool showsDay, const Calendar& calendar);

    QVariantList rows() const;
    QString expandedID() const { return expanded_.value_or(QString()); }
    static QVariantMap layout();

    Q_INVOKABLE void toggle(const QString& id);

  signals:
    void changed();

  private:
    std::vector<Activity> entries_;
    bool showsDay_ = false;
    Calendar calendar_ = Calendar::current();
    std::optional<QString> expanded_;
};

} // namespace brx::day

#pragma once

// The rest-of-today strip under the list panel's item: one line of what is
// left of the day (the meetings, the next one, what is due) that opens into
// today's remaining timeline. The summary and the rows are plain values
// read from the model; RestOfTodayStripModel hands them to QML
// (RestOfTodayStrip in day/qml).

#include "day/DayPlanCard.h"
#include "model/DayTimeline.h"
#include "day/FreeRows.h"
#include "day/RestOfToday.h"
#include "foundation/SoonOnce.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/records/Meeting.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
class ChangeHandler;
} // namespace brx

namespace brx::day {

// The strip's fixed measures, in points.
struct RestOfTodayLayout {
    static constexpr double radius = 14;
    static constexpr double padX = 12;
    static constexpr double padY = 10;
    static constexpr double openGap = 10;
    static constexpr double headerGap = 8;
    static constexpr double iconSize = 12;
    static constexpr double chevronSize = 10;
    static constexpr double dueGap = 4;
};

// "Ann at 2:00 PM", "3 meetings · one now · 2 due", "" with nothing left.
// The first meeting is the next one; it has begun once its start is at or
// before `now`.
QString restOfTodaySummary(const std::vector<Meeting>& meetings, qint64 dueCount, Timestamp now);

// One row of the open strip, with what its view is given.
struct RestOfTodayRow {
    DayTimeline timeline;
    bool isLast = false;
    // A meeting row: the strip's first meeting is this one.
    bool isNext = false;
    // A meeting row: the open items tied to the meeting.
    std::vector<Loop> related;
    // A free row as drawn (no item to open from the strip).
    FreeRowModel free;
    // A meeting, held or block row as drawn.
    PlanRow plan;
};

// Today's timeline from now to the wind-down, not before the morning time,
// without the meeting of the moment; `meetings` are the strip's.
std::vector<RestOfTodayRow> restOfTodayRows(AppModel& model, const std::vector<Meeting>& meetings);

// A row for QML: kind ("meeting", "held", "block", "free"), a meeting's,
// held time's or block's planRowMap, and for a free row its freeRowMap under
// "free" and its spoken text.
QVariantMap restOfTodayRowMap(const RestOfTodayRow& row);

// The strip for QML. It reads the rest of today from the model (or draws
// the one it was given), starts closed, and builds its rows only while open.
class RestOfTodayStripModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the panel that shows the strip")

    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString symbol READ symbol CONSTANT)
    Q_PROPERTY(QString chevron READ chevron CONSTANT)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(bool expanded READ expanded NOTIFY changed)
    Q_PROPERTY(QString help READ help NOTIFY changed)
    Q_PROPERTY(QString state READ state NOTIFY changed)
    // Empty while closed or when nothing is due.
    Q_PROPERTY(QString due READ due NOTIFY changed)
    Q_PROPERTY(QString dueSymbol READ dueSymbol CONSTANT)
    // Empty while closed.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)
    // The measures of the timeline rows, as on the day plan card.
    Q_PROPERTY(QVariantMap rowLayout READ rowLayout CONSTANT)

  public:
    explicit RestOfTodayStripModel(AppModel& model, QObject* parent = nullptr);

    // Draws `rest` from now on, instead of the model's own (for tests and
    // the gallery).
    void setRest(const RestOfToday& rest);

    bool shown() const { return rest_.has_value(); }
    static QString title() { return QStringLiteral("Rest of today"); }
    static QString symbol() { return QStringLiteral("calendar.day.timeline.left"); }
    static QString chevron() { return QStringLiteral("chevron.down"); }
    QString summary() const { return summary_; }
    bool expanded() const { return expanded_; }
    QString help() const;
    QString state() const;
    QString due() const;
    static QString dueSymbol() { return QStringLiteral("calendar.badge.clock"); }
    QVariantList rows() const { return rowMaps_; }
    static QVariantMap layout();
    static QVariantMap rowLayout() { return DayPlanCardView::layout(); }
    const std::vector<RestOfTodayRow>& rowValues() const { return rows_; }

    // A click on the header.
    Q_INVOKABLE void toggle();
    // A click on the held row at `index`: the card it serves, focused.
    Q_INVOKABLE void openHeld(int index);

  signals:
    void changed();

  private:
    void refresh();

    AppModel& model_;
    SoonOnce refreshSoon_;
    std::shared_ptr<ChangeHandler> tracking_;
    bool pinned_ = false;
    bool expanded_ = false;
    std::optional<RestOfToday> rest_;
    QString summary_;
    std::vector<RestOfTodayRow> rows_;
    QVariantList rowMaps_;
};

} // namespace brx::day

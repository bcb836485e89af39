#pragma once

// The day review card (QML: DayReviewCard, with ReviewStat): the day's
// traffic, its numbers, what closed today and what waits tomorrow, as one
// quiet card. Every sentence and layout number is made here; the card draws
// them. The number-over-label stats are shared with the week review card.

#include "day/DayReview.h"
#include "foundation/SoonOnce.h"
#include "model/records/ClosedItem.h"
#include "model/records/Meeting.h"
#include "day/LeftOutLine.h"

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

// One stat column: the number in plain digits over its label.
struct ReviewStatText {
    QString number;
    QString label;
    friend bool operator==(const ReviewStatText&, const ReviewStatText&) = default;
};

// The stats of a review, each only when its count is above zero: replies
// ("reply" for one), promises kept ("promise kept" for one) and what the
// user heard back on ("replied to you").
std::vector<ReviewStatText> reviewStats(qint64 replies, qint64 promisesKept, qint64 heardBack);
// The stats as QML reads them: maps {number, label}.
QVariantList reviewStatList(const std::vector<ReviewStatText>& stats);
// The sizes and spaces both review cards draw with, by name (points; the
// fill's opacity from 0 to 1).
QVariantMap reviewCardLayout();

// "3 came in · 5 went out · nothing left" ("1 still needs you", "4 still
// need you"); none when nothing came in and nothing went out.
std::optional<QString> dayTrafficLine(const DayReview& review);
// Under the closed list, when any item closed on its own: "It closed on its
// own." for the one item, "All of them closed on their own." when all did,
// else "2 of these closed on their own."; none when none did.
std::optional<QString> closedOnItsOwnLine(const std::vector<ClosedItem>& items);
// About the earliest of tomorrow's meetings, its start as a short time:
// "One meeting, at 9:30 AM: Standup" or "2 meetings, the first at 9:30 AM:
// Standup"; none without meetings.
std::optional<QString> tomorrowMeetingLine(const std::vector<Meeting>& meetings);
// "Due: " and the lines joined as the locale's "and" list; none without lines.
std::optional<QString> dueTomorrowLine(const TextList& lines);

// Which parts of the card show, top to bottom.
struct DayReviewCardParts {
    bool traffic = false;
    bool leftOut = false;
    bool today = false;
    bool closed = false;
    bool closedDivider = false;
    bool tomorrow = false;
    bool tomorrowDivider = false;
    friend bool operator==(const DayReviewCardParts&, const DayReviewCardParts&) = default;
};
// The parts of `review`'s card: the left-out line unless the list shows all
// clear; the tomorrow section also when there is a card to pick tomorrow's
// first thing from or one is chosen (`firstThingToSettle`). A divider comes
// before a section only when a section with numbers or closings is above it.
DayReviewCardParts dayReviewCardParts(const DayReview& review, bool allClear, bool firstThingToSettle);

// Asks `soon` for the card's refresh when the app model's cards, settings or
// minute change (with `dayToo`, also its meetings and the stored first
// thing): once a turn of the event loop, however many changes come in it.
void followReviewModel(QObject* card, AppModel& model, bool dayToo, SoonOnce& soon);

// The card's model. It follows the app model's own review (shown while one
// exists) unless a host pins a review of its own with setReview. Main thread.
class DayReviewCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its host with the app model")

    Q_PROPERTY(bool hasReview READ hasReview NOTIFY changed)
    Q_PROPERTY(bool showsTraffic READ showsTraffic NOTIFY changed)
    Q_PROPERTY(QString trafficText READ trafficText NOTIFY changed)
    Q_PROPERTY(QString trafficSymbol READ trafficSymbol CONSTANT)
    Q_PROPERTY(bool showsLeftOut READ showsLeftOut NOTIFY changed)
    Q_PROPERTY(brx::triage::LeftOutLineModel* leftOut READ leftOut CONSTANT)
    Q_PROPERTY(bool showsToday READ showsToday NOTIFY changed)
    Q_PROPERTY(QString todayTitle READ todayTitle CONSTANT)
    Q_PROPERTY(QVariantList stats READ stats NOTIFY changed)
    Q_PROPERTY(bool showsClosed READ showsClosed NOTIFY changed)
    Q_PROPERTY(bool closedDivider READ closedDivider NOTIFY changed)
    Q_PROPERTY(QString closedTitle READ closedTitle CONSTANT)
    Q_PROPERTY(QString closedCount READ closedCount NOTIFY changed)
    // Maps {id, line, detail}: the first five closings, newest first.
    Q_PROPERTY(QVariantList closedRows READ closedRows NOTIFY changed)
    Q_PROPERTY(QString closedSymbol READ closedSymbol CONSTANT)
    // Empty for none.
    Q_PROPERTY(QString moreLine READ moreLine NOTIFY changed)
    Q_PROPERTY(QString onItsOwnLine READ onItsOwnLine NOTIFY changed)
    Q_PROPERTY(bool showsTomorrow READ showsTomorrow NOTIFY changed)
    Q_PROPERTY(bool tomorrowDivider READ tomorrowDivider NOTIFY changed)
    Q_PROPERTY(QString tomorrowTitle READ tomorrowTitle CONSTANT)
    Q_PROPERTY(QString tomorrowSymbol READ tomorrowSymbol CONSTANT)
    // Empty for none.
    Q_PROPERTY(QString meetingLine READ meetingLine NOTIFY changed)
    Q_PROPERTY(QString dueLine READ dueLine NOTIFY changed)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    explicit DayReviewCardModel(AppModel& model, QObject* parent = nullptr);

    // Draws `review` from now on, instead of the app model's own.
    void setReview(const DayReview& review);

    bool hasReview() const { return shown_.hasReview; }
    bool showsTraffic() const { return shown_.parts.traffic; }
    QString trafficText() const { return shown_.traffic; }
    static QString trafficSymbol() { return QStringLiteral("water.waves"); }
    bool showsLeftOut() const { return shown_.parts.leftOut; }
    triage::LeftOutLineModel* leftOut() const { return leftOut_; }
    bool showsToday() const { return shown_.parts.today; }
    static QString todayTitle() { return QStringLiteral("Today"); }
    QVariantList stats() const { return shown_.stats; }
    bool showsClosed() const { return shown_.parts.closed; }
    bool closedDivider() const { return shown_.parts.closedDivider; }
    static QString closedTitle() { return QStringLiteral("Closed today"); }
    QString closedCount() const { return shown_.closedCount; }
    QVariantList closedRows() const { return shown_.closedRows; }
    static QString closedSymbol() { return QStringLiteral("checkmark"); }
    QString moreLine() const { return shown_.moreLine; }
    QString onItsOwnLine() const { return shown_.onItsOwn; }
    bool showsTomorrow() const { return shown_.parts.tomorrow; }
    bool tomorrowDivider() const { return shown_.parts.tomorrowDivider; }
    static QString tomorrowTitle() { return QStringLiteral("Tomorrow"); }
    static QString tomorrowSymbol() { return QStringLiteral("sunrise.fill"); }
    QString meetingLine() const { return shown_.meetingLine; }
    QString dueLine() const { return shown_.dueLine; }
    static QVariantMap layout() { return reviewCardLayout(); }

  signals:
    void changed();

  private:
    // Works out what the card shows; `changed` goes out only when that
    // differs from what it showed (a change of some other card is no news).
    void refresh();

    // Everything the card's properties show.
    struct Shown {
        bool hasReview = false;
        DayReviewCardParts parts;
        QString traffic;
        QVariantList stats;
        QString closedCount;
        QVariantList closedRows;
        QString moreLine;
        QString onItsOwn;
        QString meetingLine;
        QString dueLine;
        friend bool operator==(const Shown&, const Shown&) = default;
    };

    AppModel& model_;
    triage::LeftOutLineModel* leftOut_;
    bool pinned_ = false;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
    // Armed on every field the last reading read (the end of the day, the
    // activity, the accounts behind the all-clear test, ...).
    std::shared_ptr<ChangeHandler> tracking_;
    std::optional<DayReview> review_;
    Shown shown_;
};

} // namespace brx::day

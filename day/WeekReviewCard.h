#pragma once

// The week review card (QML: WeekReviewCard): the heading, what the system
// caught, the week's counts, the week strip, the habits line, the walk
// through what has waited over a week and the copy of the week's summary.
// Every sentence and layout number is made here; the card draws them.

#include "day/WeekReview.h"
#include "foundation/SoonOnce.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace brx {
class AppModel;
class ChangeHandler;
} // namespace brx

namespace brx::day {

// Puts the review's plain-text summary on the clipboard, in place of all it
// held, and shows the toast "Copied. Paste it into Slack or an email.".
void copyWeekReview(AppModel& model, const WeekReview& review);
// The walk button's text: "12 waited over a week".
QString waitedOverAWeekText(qsizetype count);
// Whether the review's strip shows: some day sent something.
bool weekStripShows(const WeekReview& review);

// The card's model. It follows the app model's own week review (shown
// while one exists) unless a host pins a review of its own with setReview.
// Main thread.
class WeekReviewCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its host with the app model")

    Q_PROPERTY(bool hasReview READ hasReview NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    // Empty for none.
    Q_PROPERTY(QString caughtLine READ caughtLine NOTIFY changed)
    // The glass type step of the caught line (GlassType's order).
    Q_PROPERTY(int caughtType READ caughtType CONSTANT)
    Q_PROPERTY(QVariantList stats READ stats NOTIFY changed)
    Q_PROPERTY(bool showsStrip READ showsStrip NOTIFY changed)
    // Maps {day, wentOut, brenvix} for the strip.
    Q_PROPERTY(QVariantList stripDays READ stripDays NOTIFY changed)
    Q_PROPERTY(QString habitsLine READ habitsLine NOTIFY changed)
    Q_PROPERTY(bool showsWalk READ showsWalk NOTIFY changed)
    Q_PROPERTY(QString walkText READ walkText NOTIFY changed)
    Q_PROPERTY(QString walkSymbol READ walkSymbol CONSTANT)
    Q_PROPERTY(QString walkHelp READ walkHelp CONSTANT)
    Q_PROPERTY(QString copyText READ copyText CONSTANT)
    Q_PROPERTY(QString copySymbol READ copySymbol CONSTANT)
    Q_PROPERTY(QString copyHelp READ copyHelp CONSTANT)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    explicit WeekReviewCardModel(AppModel& model, QObject* parent = nullptr);

    // Draws `review` from now on, instead of the app model's own.
    void setReview(const WeekReview& review);

    bool hasReview() const { return shown_.hasReview; }
    static QString title() { return QStringLiteral("Your week"); }
    QString caughtLine() const { return shown_.caughtLine; }
    static int caughtType();
    QVariantList stats() const { return shown_.stats; }
    bool showsStrip() const { return shown_.showsStrip; }
    QVariantList stripDays() const { return shown_.stripDays; }
    QString habitsLine() const { return shown_.habitsLine; }
    bool showsWalk() const { return shown_.waited > 0; }
    QString walkText() const { return waitedOverAWeekText(shown_.waited); }
    static QString walkSymbol() { return QStringLiteral("rectangle.stack"); }
    static QString walkHelp() {
        return QStringLiteral(
            "Go through what's been on your list over a week, one at a time: answer it, put it off or let it go");
    }
    static QString copyText() { return QStringLiteral("Copy what I closed"); }
    static QString copySymbol() { return QStringLiteral("doc.on.doc"); }
    static QString copyHelp() { return QStringLiteral("Copy a short summary of your week, to paste into Slack or an email"); }
    static QVariantMap layout();

    // Starts the walk, one at a time, through what has waited over a week.
    Q_INVOKABLE void walk();
    // Copies the review's summary (copyWeekReview).
    Q_INVOKABLE void copy();

  signals:
    void changed();

  private:
    // Works out what the card shows; `changed` goes out only when that
    // differs from what it showed (a change of some other card is no news).
    void refresh();

    // Everything the card's properties show.
    struct Shown {
        bool hasReview = false;
        QString caughtLine;
        QVariantList stats;
        bool showsStrip = false;
        QVariantList stripDays;
        QString habitsLine;
        qsizetype waited = 0;
        friend bool operator==(const Shown&, const Shown&) = default;
    };

    AppModel& model_;
    bool pinned_ = false;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
    // Armed on every field the last reading read (the interactions, the
    // activity, the all-clear days, the end of the day, ...).
    std::shared_ptr<ChangeHandler> tracking_;
    std::optional<WeekReview> review_;
    Shown shown_;
};

} // namespace brx::day

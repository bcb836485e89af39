#pragma once

// The day book's other pages: one past day (its numbers, the clear-day pill
// and every entry of the day), the morning page (what closed while the user
// was away, the week ahead, the item the day starts with, whom the user
// will see today) and the week page (the week's review and the streak).
// BookDay, BookMorning and BookWeek in day/qml draw them.

#include "foundation/Timestamp.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

class BookEntriesModel;
class BookOpenRowModel;
class BookSeeingListModel;
class WeekReviewCardModel;

class BookDayModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the book")
    Q_PROPERTY(QString numbersLine READ numbersLine NOTIFY changed)
    Q_PROPERTY(bool reachedBrenvix READ reachedBrenvix NOTIFY changed)
    Q_PROPERTY(QString entriesCount READ entriesCount NOTIFY changed)
    Q_PROPERTY(QObject* entries READ entries CONSTANT)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    BookDayModel(AppModel& model, Timestamp day, QObject* parent = nullptr);
    ~BookDayModel() override;

    QString numbersLine() const { return numbers_; }
    bool reachedBrenvix() const { return reached_; }
    QString entriesCount() const { return count_; }
    QObject* entries() const;
    BookEntriesModel* entriesModel() const { return entries_.get(); }
    static QVariantMap texts();
    static QVariantMap layout();

    void refresh();

  signals:
    void changed();

  private:
    AppModel& model_;
    Timestamp day_;
    QString numbers_;
    bool reached_ = false;
    QString count_;
    std::unique_ptr<BookEntriesModel> entries_;
};

class BookMorningModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the book")
    // The closed-while-away line, else "You were here yesterday." (soft).
    Q_PROPERTY(QString awayLine READ awayLine NOTIFY changed)
    Q_PROPERTY(bool awaySoft READ awaySoft NOTIFY changed)
    Q_PROPERTY(QString weekAheadLine READ weekAheadLine NOTIFY changed)
    // The first thing's row (BookOpenRowModel), or null.
    Q_PROPERTY(QObject* startingWith READ startingWith NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(QObject* seeing READ seeing CONSTANT)
    Q_PROPERTY(bool showsSeeing READ showsSeeing NOTIFY changed)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    explicit BookMorningModel(AppModel& model, QObject* parent = nullptr);
    ~BookMorningModel() override;

    QString awayLine() const { return away_; }
    bool awaySoft() const { return awaySoft_; }
    QString weekAheadLine() const { return weekAhead_; }
    QObject* startingWith() const;
    QString note() const { return note_; }
    QObject* seeing() const;
    bool showsSeeing() const { return showsSeeing_; }
    static QVariantMap texts();
    static QVariantMap layout();

    void refresh();

  signals:
    void changed();

  private:
    AppModel& model_;
    QString away_;
    bool awaySoft_ = false;
    QString weekAhead_;
    QString note_;
    bool showsSeeing_ = false;
    std::unique_ptr<BookOpenRowModel> first_;
    std::unique_ptr<BookSeeingListModel> seeing_;
};

class BookWeekModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the book")
    // The review's card (WeekReviewCardModel) while there is a review.
    Q_PROPERTY(QObject* card READ card NOTIFY changed)
    // The streak words while two or more of the last five days ended clear.
    Q_PROPERTY(QString streakLine READ streakLine NOTIFY changed)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    explicit BookWeekModel(AppModel& model, QObject* parent = nullptr);
    ~BookWeekModel() override;

    QObject* card() const;
    QString streakLine() const { return streak_; }
    static QVariantMap layout();

    void refresh();

  signals:
    void changed();

  private:
    AppModel& model_;
    bool hasReview_ = false;
    QString streak_;
    std::unique_ptr<WeekReviewCardModel> card_;
};

} // namespace brx::day

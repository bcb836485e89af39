#pragma once

// The day book's page of today: what came in, what went out, what is still
// open, what tomorrow starts with, whom the user will see, everything that
// happened, and once the working day is over a closing block: the offer to
// leave the rest for tomorrow, or the clear day's celebration on its card
// with the share button under it. The words and what shows are here;
// BookToday in day/qml draws them.

#include "day/DayReview.h"
#include "model/records/Book.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {
class LeftOutLineModel;
} // namespace brx::triage

namespace brx::day {

class BookEntriesModel;
class CheckedRowsModel;
class ShareClearModel;
class BookOpenRowModel;
class BookSeeingListModel;
class TomorrowFirstThingModel;

// "4 came in · 2 sent · 1 done · 3 still need you": what came in, each of
// `tally` and then what still needs the user ("nothing left", "1 still
// needs you", "N still need you").
QString cameInLine(qint64 cameIn, const std::vector<Book::Number>& tally, qint64 needsYou);

// Under what went out: "It closed on its own." / "All of them closed on
// their own." when every closed item did, "2 of these closed on their own."
// for some, none for none.
std::optional<QString> closedOnItsOwnLine(qint64 onItsOwn, qint64 closed);

// One figure of the day: the count, what it counts, its help.
struct DayFigure {
    qint64 count = 0;
    QString label;
    QString help;
    friend bool operator==(const DayFigure&, const DayFigure&) = default;
};
// The day review's figures above zero: sent, closed, by agents, promises
// kept, replied to you; none without a review or when all five are zero.
std::vector<DayFigure> dayFigures(const std::optional<DayReview>& review);

// The still-open list shows this many before its button.
inline constexpr int kBookOpenShown = 6;
// The button under a longer still-open list: "Show 3 more" / "Show fewer"
// and their help; empty when the list holds kBookOpenShown or fewer.
struct ShowMore {
    QString title;
    QString help;
    friend bool operator==(const ShowMore&, const ShowMore&) = default;
};
std::optional<ShowMore> showMore(qsizetype count, bool showsAll);

// What the closing block holds: the leave-for-tomorrow button, the clear
// day, or nothing.
enum class ClosingMode { none, leave, clear };

class BookTodayModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the book")
    Q_PROPERTY(QString cameInLine READ cameIn NOTIFY changed)
    Q_PROPERTY(bool allClear READ allClear NOTIFY changed)
    Q_PROPERTY(QObject* leftOut READ leftOut CONSTANT)
    // What was learned and what this week got done, under the checked words.
    Q_PROPERTY(QObject* checkedRows READ checkedRows CONSTANT)
    // The failing sources' line that leads the clear list's line
    // (list::SourceHealthLineModel); null where the program has none.
    Q_PROPERTY(QObject* sourceHealth READ sourceHealth CONSTANT)
    Q_PROPERTY(QString wentOutCount READ wentOutCount NOTIFY changed)
    // Each {count, label, help}.
    Q_PROPERTY(QVariantList figures READ figures NOTIFY changed)
    Q_PROPERTY(QString tallyLine READ tallyLine NOTIFY changed)
    // Each {line, detail, time}.
    Q_PROPERTY(QVariantList closedRows READ closedRows NOTIFY changed)
    Q_PROPERTY(QString onItsOwnLine READ onItsOwnLine NOTIFY changed)
    Q_PROPERTY(QString openCount READ openCount NOTIFY changed)
    // The shown BookOpenRowModels.
    Q_PROPERTY(QVariantList openRows READ openRows NOTIFY openRowsChanged)
    // How many of openRows show: the first six, or all of them.
    Q_PROPERTY(int openShown READ openShown NOTIFY changed)
    Q_PROPERTY(QString showMoreTitle READ showMoreTitle NOTIFY changed)
    Q_PROPERTY(QString showMoreHelp READ showMoreHelp NOTIFY changed)
    Q_PROPERTY(bool showsTomorrow READ showsTomorrow NOTIFY changed)
    Q_PROPERTY(QString tomorrowLine READ tomorrowLine NOTIFY changed)
    Q_PROPERTY(QString dueLine READ dueLine NOTIFY changed)
    Q_PROPERTY(QObject* picker READ picker NOTIFY changed)
    Q_PROPERTY(QObject* seeing READ seeing NOTIFY changed)
    Q_PROPERTY(bool showsSeeing READ showsSeeing NOTIFY changed)
    Q_PROPERTY(QObject* entries READ entries CONSTANT)
    Q_PROPERTY(QString entriesCount READ entriesCount NOTIFY changed)
    Q_PROPERTY(bool showsClosing READ showsClosing NOTIFY changed)
    // "leave", "clear" or "none".
    Q_PROPERTY(QString closing READ closing NOTIFY changed)
    // The clear day's celebration ({title, subtitle, moment, pill}), in the
    // run's look, with its measures; the share button under it.
    Q_PROPERTY(QVariantMap celebration READ celebration NOTIFY changed)
    Q_PROPERTY(QVariantMap celebrationLayout READ celebrationLayout CONSTANT)
    Q_PROPERTY(QObject* share READ share CONSTANT)
    Q_PROPERTY(bool goHome READ goHome NOTIFY changed)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    BookTodayModel(AppModel& model, QObject* parent = nullptr);
    ~BookTodayModel() override;

    QString cameIn() const { return cameIn_; }
    bool allClear() const { return allClear_; }
    QString checkedLine() const { return checked_; }
    QObject* leftOut() const;
    QObject* checkedRows() const;
    QObject* sourceHealth() const { return sourceHealth_; }
    CheckedRowsModel& checkedRowsModel() const { return *checkedRows_; }
    QString wentOutCount() const { return wentOutCount_; }
    QVariantList figures() const { return figures_; }
    QString tallyLine() const { return tally_; }
    QVariantList closedRows() const { return closedRows_; }
    QString onItsOwnLine() const { return onItsOwn_; }
    QString openCount() const { return openCount_; }
    QVariantList openRows() const;
    int openShown() const;
    QString showMoreTitle() const { return more_ ? more_->title : QString(); }
    QString showMoreHelp() const { return more_ ? more_->help : QString(); }
    bool showsTomorrow() const { return showsTomorrow_; }
    QString tomorrowLine() const { return tomorrow_; }
    QString dueLine() const { return due_; }
    QObject* picker() const;
    QObject* seeing() const;
    bool showsSeeing() const { return showsSeeing_; }
    BookEntriesModel* entriesModel() const { return entries_.get(); }
    QObject* entries() const;
    QString entriesCount() const { return entriesCount_; }
    bool showsClosing() const { return closingShown_; }
    QString closing() const;
    QVariantMap celebration() const { return celebration_; }
    static QVariantMap celebrationLayout();
    QObject* share() const;
    // The share block as its class (for tests).
    ShareClearModel& shareModel() const { return *share_; }
    bool goHome() const { return goHome_; }
    static QVariantMap texts();
    static QVariantMap layout();

    Q_INVOKABLE void toggleShowsAll();
    Q_INVOKABLE void leaveForTomorrow();

    void refresh();
    // Reads again only what the clock changes: the open rows' help.
    void refreshClock();

  signals:
    void changed();
    // The open rows were made again (the list or a plan line changed).
    void openRowsChanged();

  private:
    void placeOpenRows();

    AppModel& model_;
    bool showsAllOpen_ = false;
    QString cameIn_;
    bool allClear_ = false;
    QString checked_;
    QString wentOutCount_;
    QVariantList figures_;
    QString tally_;
    QVariantList closedRows_;
    QString onItsOwn_;
    QString openCount_;
    std::vector<Loop> open_;
    QHash<QString, QString> plans_;
    std::vector<std::unique_ptr<BookOpenRowModel>> openRows_;
    std::optional<ShowMore> more_;
    bool showsTomorrow_ = false;
    QString tomorrow_;
    QString due_;
    bool showsPicker_ = false;
    bool showsSeeing_ = false;
    QString entriesCount_;
    bool closingShown_ = false;
    ClosingMode closing_ = ClosingMode::none;
    QVariantMap celebration_;
    bool goHome_ = false;
    std::unique_ptr<triage::LeftOutLineModel> leftOut_;
    std::unique_ptr<TomorrowFirstThingModel> picker_;
    std::unique_ptr<BookSeeingListModel> seeing_;
    std::unique_ptr<BookEntriesModel> entries_;
    std::unique_ptr<CheckedRowsModel> checkedRows_;
    std::unique_ptr<ShareClearModel> share_;
    QObject* sourceHealth_ = nullptr;
};

} // namespace brx::day

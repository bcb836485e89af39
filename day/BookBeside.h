#pragma once

// The day book's side panes of today and of a past day, as the main window
// shows them beside the book's index: the day's numbers, what the user did
// (or what went out), what is still open, what tomorrow starts with, whom
// the user will see, and after the wind-down time the closing block; for a
// past day its numbers, the clear-day pill and what happened. Every text and
// choice is here; BookTodayBeside, BookDayBeside, BookNumbers, BookQuietLine
// and BookColumns in day/qml draw them.
//
// The expanded entry belongs to the page pane that shows these panes
// (day/BookPageBeside.h): each pane is handed it as a shared slot, which a
// press on an entry writes and which the pane's entries follow.
//
// A clear list shows the checked words with what was learned and this
// week's line under the numbers; after the wind-down a clear list's closing
// block is the clear day's celebration, standing on the pane (the page's
// header holds the share).

#include "day/BookEntries.h"
#include "day/BookOpenRow.h"
#include "day/CheckedRows.h"
#include "day/LeftOutLine.h"
#include "day/TomorrowFirstThing.h"
#include "foundation/Observation.h"
#include "foundation/SoonOnce.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/records/Book.h"
#include "model/records/ClosedItem.h"
#include "model/records/CalendarDayNumber.h"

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
} // namespace brx

namespace brx::day {

// The width from which the today pane sets its two columns side by side,
// and the width its layout assumes before it was first measured.
inline constexpr double kBookColumnsWidth = 620;
inline constexpr double kBookColumnsFirstWidth = 800;
bool bookColumnsSideBySide(double width);

// The numbers as one line: "4 came in · 2 sent · 1 done".
QString bookNumbersText(const std::vector<Book::Number>& numbers);

// Whether the work day counts as wound down: the override for today when
// there is one, else from the wind-down time on, that instant included.
bool bookWoundDown(std::optional<bool> overrideForToday, Timestamp now, Timestamp windDown);

// The still-open rows shown: all of them when `showsAll` or six or fewer,
// else the first six.
inline constexpr qsizetype kBookOpenFirst = 6;
qsizetype bookOpenShown(qsizetype count, bool showsAll);

// The expand button under the still-open rows, shown for seven items or
// more: "Show 3 more" with "Show everything still open", or "Show fewer"
// with "Show only the first 6".
struct BookExpandButton {
    QString title;
    QString help;
    friend bool operator==(const BookExpandButton&, const BookExpandButton&) = default;
};
std::optional<BookExpandButton> bookExpandButton(qsizetype count, bool showsAll);

// The almost row's sentence for `stillOpen` items: "Leave it for tomorrow
// and the day is done." for one, else "Leave the two …", "three", then the
// digits.
QString bookAlmostSentence(qsizetype stillOpen);

// What the closing block holds under its divider.
enum class BookClosing { nothing, celebration, almost };
BookClosing bookClosing(bool needsYouEmpty, bool restForTomorrow);

// The measures of the panes, in points (text sizes are base sizes of the
// scaled glass font).
QVariantMap bookBesideLayout();

// The today pane for QML.
class BookTodayBesideModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the book's page pane")
    Q_PROPERTY(QString numbersText READ numbersText NOTIFY changed)
    Q_PROPERTY(bool allClear READ allClear NOTIFY changed)
    // What was learned and this week's line, under the checked words.
    Q_PROPERTY(brx::day::CheckedRowsModel* checkedRows READ checkedRows CONSTANT)
    Q_PROPERTY(brx::triage::LeftOutLineModel* leftOut READ leftOut CONSTANT)
    // The failing sources' line that leads the clear list's line
    // (list::SourceHealthLineModel); null where the program has none.
    Q_PROPERTY(QObject* sourceHealth READ sourceHealth CONSTANT)
    Q_PROPERTY(QString leftHeading READ leftHeading NOTIFY changed)
    Q_PROPERTY(bool showsEntries READ showsEntries NOTIFY changed)
    Q_PROPERTY(brx::day::BookEntriesModel* entries READ entries CONSTANT)
    // Each {id, line, detail, time}.
    Q_PROPERTY(QVariantList closedRows READ closedRows NOTIFY changed)
    Q_PROPERTY(QString quietText READ quietText NOTIFY changed)
    Q_PROPERTY(bool showsOpen READ showsOpen NOTIFY changed)
    Q_PROPERTY(QVariantList openRows READ openRows NOTIFY openRowsChanged)
    // How many of openRows show: the first six, or all of them.
    Q_PROPERTY(int openShown READ openShown NOTIFY changed)
    Q_PROPERTY(bool showsExpand READ showsExpand NOTIFY changed)
    Q_PROPERTY(QString expandTitle READ expandTitle NOTIFY changed)
    Q_PROPERTY(QString expandHelp READ expandHelp NOTIFY changed)
    Q_PROPERTY(bool showsTomorrow READ showsTomorrow NOTIFY changed)
    Q_PROPERTY(QString tomorrowLine READ tomorrowLine NOTIFY changed)
    Q_PROPERTY(QString dueLine READ dueLine NOTIFY changed)
    Q_PROPERTY(bool showsPicker READ showsPicker NOTIFY changed)
    Q_PROPERTY(brx::day::TomorrowFirstThingModel* firstThing READ firstThing CONSTANT)
    Q_PROPERTY(bool showsSeeing READ showsSeeing NOTIFY changed)
    Q_PROPERTY(brx::day::BookSeeingListModel* seeing READ seeing CONSTANT)
    Q_PROPERTY(bool showsClosing READ showsClosing NOTIFY changed)
    // "nothing", "celebration" or "almost".
    Q_PROPERTY(QString closing READ closing NOTIFY changed)
    Q_PROPERTY(QString almostSentence READ almostSentence NOTIFY changed)
    // The celebration ({title, subtitle, moment, pill}) while `closing` is
    // "celebration", in the run's look, and its measures.
    Q_PROPERTY(QVariantMap celebration READ celebration NOTIFY changed)
    Q_PROPERTY(QVariantMap celebrationLayout READ celebrationLayout CONSTANT)
    Q_PROPERTY(bool showsGoHome READ showsGoHome NOTIFY changed)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    // `expanded` is the page pane's expanded entry.
    BookTodayBesideModel(AppModel& model, std::shared_ptr<std::optional<QString>> expanded,
                         QObject* parent = nullptr);
    ~BookTodayBesideModel() override;

    QString numbersText() const { return shown_.numbersText; }
    bool allClear() const { return shown_.allClear; }
    QString checkedLine() const { return shown_.checkedLine; }
    CheckedRowsModel* checkedRows() const { return checkedRows_; }
    triage::LeftOutLineModel* leftOut() const { return leftOut_; }
    QObject* sourceHealth() const { return sourceHealth_; }
    QString leftHeading() const { return shown_.leftHeading; }
    bool showsEntries() const { return shown_.showsEntries; }
    BookEntriesModel* entries() const { return entries_; }
    QVariantList closedRows() const { return shown_.closedRows; }
    QString quietText() const { return shown_.quietText; }
    bool showsOpen() const { return !open_.empty(); }
    QVariantList openRows() const;
    int openShown() const { return int(bookOpenShown(qsizetype(rows_.size()), showsAllOpen_)); }
    bool showsExpand() const { return shown_.expand.has_value(); }
    QString expandTitle() const { return shown_.expand ? shown_.expand->title : QString(); }
    QString expandHelp() const { return shown_.expand ? shown_.expand->help : QString(); }
    bool showsTomorrow() const { return shown_.showsTomorrow; }
    QString tomorrowLine() const { return shown_.tomorrowLine; }
    QString dueLine() const { return shown_.dueLine; }
    bool showsPicker() const { return shown_.showsPicker; }
    TomorrowFirstThingModel* firstThing() const { return firstThing_; }
    bool showsSeeing() const { return shown_.showsSeeing; }
    BookSeeingListModel* seeing() const { return seeing_; }
    bool showsClosing() const { return shown_.showsClosing; }
    QString closing() const;
    QString almostSentence() const { return shown_.almostSentence; }
    QVariantMap celebration() const { return shown_.celebration; }
    static QVariantMap celebrationLayout();
    bool showsGoHome() const { return shown_.showsGoHome; }
    static QVariantMap texts();
    static QVariantMap layout() { return bookBesideLayout(); }
    // The two columns stand side by side at `width` (bookColumnsSideBySide).
    Q_INVOKABLE static bool columnsSideBySide(double width) { return bookColumnsSideBySide(width); }

    // Flips between the first six still-open rows and all of them.
    Q_INVOKABLE void toggleShowsAllOpen();
    // Leaves every card that can wait for tomorrow.
    Q_INVOKABLE void leaveForTomorrow();
    // Follows the expanded entry after the page pane changed it.
    void followExpanded();
    // Reads the app model again now.
    void refresh();

  signals:
    void changed();
    // The open rows were made again (the list or a plan line changed).
    void openRowsChanged();

  private:
    struct Shown {
        QString numbersText;
        bool allClear = false;
        QString checkedLine;
        QString leftHeading;
        bool showsEntries = false;
        QVariantList closedRows;
        QString quietText;
        std::optional<BookExpandButton> expand;
        bool showsTomorrow = false;
        QString tomorrowLine;
        QString dueLine;
        bool showsPicker = false;
        bool showsSeeing = false;
        bool showsClosing = false;
        BookClosing closing = BookClosing::nothing;
        QString almostSentence;
        QVariantMap celebration;
        bool showsGoHome = false;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    void setOpen(std::vector<Loop> open, std::vector<std::optional<QString>> plans);

    AppModel& model_;
    std::shared_ptr<std::optional<QString>> expanded_;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
    std::shared_ptr<ChangeHandler> tracking_;
    triage::LeftOutLineModel* leftOut_;
    CheckedRowsModel* checkedRows_;
    QObject* sourceHealth_;
    BookEntriesModel* entries_;
    TomorrowFirstThingModel* firstThing_;
    BookSeeingListModel* seeing_;
    bool showsAllOpen_ = false;
    bool following_ = false;
    Shown shown_;
    std::vector<Loop> open_;
    std::vector<std::optional<QString>> plans_;
    std::vector<std::unique_ptr<BookOpenRowModel>> rows_;
};

// The past-day pane for QML.
class BookDayBesideModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the book's page pane")
    // Empty when the day has no numbers (the line is left out).
    Q_PROPERTY(QString numbersText READ numbersText NOTIFY changed)
    Q_PROPERTY(bool reachedBrenvix READ reachedBrenvix NOTIFY changed)
    Q_PROPERTY(bool showsEntries READ showsEntries NOTIFY changed)
    Q_PROPERTY(brx::day::BookEntriesModel* entries READ entries CONSTANT)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    BookDayBesideModel(AppModel& model, Timestamp day, std::shared_ptr<std::optional<QString>> expanded,
                       QObject* parent = nullptr);
    ~BookDayBesideModel() override;

    QString numbersText() const { return numbersText_; }
    bool reachedBrenvix() const { return reachedBrenvix_; }
    bool showsEntries() const { return showsEntries_; }
    BookEntriesModel* entries() const { return entries_; }
    static QVariantMap texts();
    static QVariantMap layout() { return bookBesideLayout(); }

    void followExpanded();
    void refresh();

  signals:
    void changed();

  private:
    AppModel& model_;
    Timestamp day_;
    std::shared_ptr<std::optional<QString>> expanded_;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
    std::shared_ptr<ChangeHandler> tracking_;
    BookEntriesModel* entries_;
    bool following_ = false;
    QString numbersText_;
    bool reachedBrenvix_ = false;
    bool showsEntries_ = false;
};

} // namespace brx::day

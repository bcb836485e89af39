#pragma once

// The day book's page as the main window shows it beside the book's index:
// a header with the page's name and date line, pills to the two
// neighbouring pages and, on today's page of a clear day, "Share…"; under it
// the page's own pane (day/BookBeside.h for today and a past day, the book's
// morning page, the week's review). Turning
// from here writes the model's turned-to page, which the index in the panel
// follows too. BookPageBeside in day/qml draws it.
//
// Linux has no share service: "Share…" offers to save the clear day's
// picture as a PNG file (0600) where the user picks in a save dialog, or to
// copy it.
//
// The chat page is the chat about the hub's book scope under the heading
// "Chat"; its new chat is the book's (a new chat about everything).

#include "day/BookBeside.h"
#include "day/BookDayPage.h"
#include "day/BookPages.h"
#include "day/WeekReviewCard.h"
#include "foundation/Observation.h"
#include "foundation/SoonOnce.h"
#include "foundation/Timestamp.h"
#include "model/records/Book.h"
#include "model/records/CalendarDayNumber.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::chat {
class ChatPlacesModel;
} // namespace brx::chat

namespace brx::day {

// The header's title of a page: the weekday of a past day or of today,
// "This morning", "Your week", "Chat".
QString besidePageTitle(const Book::Page& page, Timestamp now, const Calendar& calendar);

// The date line beside the title: month and day ("June 13"); the weekday
// too on the morning page; the week from its start in the locale's week to
// now ("Jun 9 – Jun 13") on the week page.
QString besidePageDateLine(const Book::Page& page, Timestamp now, const Calendar& calendar);

// A page's name on the turn buttons: a past day under 7 days back by its
// weekday, an older one as the book names its days, "Today", "This
// morning", "Your week", "Chat".
QString besidePageName(const Book::Page& page, Timestamp now, const Calendar& calendar);


// Turns the book to `page` (the index and the page pane follow).
void turnBook(AppModel& model, const Book::Page& page);

// What a picture of a clear day says: "Clear at 3:10 PM", "4 closed today"
// (none when nothing closed), the streak words from two clear days of the
// last five. None unless the list went clear earlier today.
struct ShareCardContent {
    QString clear;
    std::optional<QString> closed;
    std::optional<QString> streak;
    friend bool operator==(const ShareCardContent&, const ShareCardContent&) = default;
};
std::optional<ShareCardContent> shareCardContent(AppModel& model);

// The clear day's picture, 1200 by 675 points at scale 2 (2400 by 1350
// pixels) in the light look: the horizon at sunrise, "You're clear", the
// time and the count, the streak's capsule and the brand; no names of
// people or items. A null image when it cannot be drawn.
QImage sharePicture(const ShareCardContent& content);

// Saves the picture as a PNG at `path`, readable by the user alone (0600).
// False, with `error` ("Couldn't make the picture" when it cannot be drawn
// or encoded, and then nothing is written), when it fails.
bool saveSharePicture(const ShareCardContent& content, const QString& path, QString* error = nullptr);
// Puts the picture on the clipboard; false, with `error`, when it cannot be
// drawn.
bool copySharePicture(const ShareCardContent& content, QString* error = nullptr);

// What the user picked in the clear day's share menu: the picture saved
// where the user says (the file dialog suggests "Brenvix.png") or copied.
// A failure says so in the toast.
void saveClearPicture(AppModel& model, const ShareCardContent& content);
void copyClearPicture(AppModel& model, const ShareCardContent& content);
// The share menu's choices, "savePicture" ("Save picture…") and
// "copyPicture" ("Copy picture"), and the one that runs for a key (false
// for any other key).
struct ShareChoice {
    QString key;
    QString title;
};
const std::vector<ShareChoice>& shareChoices();
bool shareClearPicture(AppModel& model, const ShareCardContent& content, const QString& key);

// The page pane for QML.
class BookPageBesideModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the main window")
    // "today", "day", "morning", "week" or "chat".
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    // Changes with the page: the scroll view starts again at the top.
    Q_PROPERTY(QString pageKey READ pageKey NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString dateLine READ dateLine NOTIFY changed)
    Q_PROPERTY(QString olderText READ olderText NOTIFY changed)
    Q_PROPERTY(QString olderHelp READ olderHelp NOTIFY changed)
    Q_PROPERTY(QString newerText READ newerText NOTIFY changed)
    Q_PROPERTY(QString newerHelp READ newerHelp NOTIFY changed)
    Q_PROPERTY(bool canShare READ canShare NOTIFY changed)
    Q_PROPERTY(QString shareText READ shareText CONSTANT)
    Q_PROPERTY(QString shareHelp READ shareHelp CONSTANT)
    // The share menu: maps with "key" and "title".
    Q_PROPERTY(QVariantList shareChoices READ shareChoiceList CONSTANT)
    Q_PROPERTY(brx::day::BookTodayBesideModel* today READ today NOTIFY changed)
    Q_PROPERTY(brx::day::BookDayBesideModel* day READ day NOTIFY changed)
    Q_PROPERTY(brx::day::WeekReviewCardModel* week READ week CONSTANT)
    Q_PROPERTY(bool hasWeek READ hasWeek NOTIFY changed)
    Q_PROPERTY(QString weekPill READ weekPill NOTIFY changed)
    Q_PROPERTY(QString weekQuiet READ weekQuiet CONSTANT)
    // The morning page (BookMorningModel), once it was shown; null before.
    Q_PROPERTY(brx::day::BookMorningModel* morning READ morning NOTIFY changed)
    // The turn's motion, read as the turn is made: 200 ms, or 150 ms of
    // ease under reduce motion.
    Q_PROPERTY(int turnDuration READ turnDuration NOTIFY turned)
    // The chat page's places (chat/ChatHubPlaces.h): its pane is the one
    // at the "book" spot.
    Q_PROPERTY(QObject* chatPlaces READ chatPlaces CONSTANT)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    explicit BookPageBesideModel(AppModel& model, QObject* parent = nullptr);
    ~BookPageBesideModel() override;

    QString kind() const;
    QString pageKey() const;
    QString title() const { return title_; }
    QString dateLine() const { return dateLine_; }
    QString olderText() const { return olderName_.isEmpty() ? QString() : QStringLiteral("\u2039 ") + olderName_; }
    QString olderHelp() const { return olderName_.isEmpty() ? QString() : QStringLiteral("Turn to ") + olderName_; }
    QString newerText() const { return newerName_.isEmpty() ? QString() : newerName_ + QStringLiteral(" \u203A"); }
    QString newerHelp() const { return newerName_.isEmpty() ? QString() : QStringLiteral("Turn to ") + newerName_; }
    bool canShare() const { return share_.has_value(); }
    static QString shareText() { return QStringLiteral("Share\u2026"); }
    static QString shareHelp() {
        return QStringLiteral("Share a picture of your clear day: the time and how much closed, no names");
    }
    static QVariantList shareChoiceList();
    BookTodayBesideModel* today() const { return today_.get(); }
    BookDayBesideModel* day() const { return day_.get(); }
    WeekReviewCardModel* week() const { return week_; }
    bool hasWeek() const { return hasWeek_; }
    QString weekPill() const { return weekPill_; }
    static QString weekQuiet() { return QStringLiteral("The week's page fills in as the week goes."); }
    BookMorningModel* morning() const { return morning_.get(); }
    int turnDuration() const { return turnDuration_; }
    QObject* chatPlaces() const;
    static QVariantMap layout();
    const Book::Page& page() const { return page_; }
    const std::optional<QString>& expandedID() const { return *expanded_; }

    // The header's buttons: each closes the open entry and turns the page,
    // in the motion of the reduce-motion setting as it is at the press.
    Q_INVOKABLE void turnOlder(bool reduceMotion = false);
    Q_INVOKABLE void turnNewer(bool reduceMotion = false);
    // Runs the share menu's choice `key` for the clear day's picture: asks
    // where to save it and saves it there, or copies it.
    Q_INVOKABLE void share(const QString& key = QStringLiteral("savePicture"));
    // How the host opens the Settings window, for the today pane's button of
    // what was learned.
    void setOpenSettings(std::function<void()> open);

    void refresh();

  signals:
    void changed();
    void turned();

  private:
    void turnFromHeader(const std::optional<Book::Page>& page, bool reduceMotion);

    AppModel& model_;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
    std::shared_ptr<ChangeHandler> tracking_;
    std::shared_ptr<std::optional<QString>> expanded_;
    std::function<void()> openSettings_;
    Book::Page page_ = Book::Page::of(Book::Page::Kind::today);
    bool made_ = false;
    QString title_;
    QString dateLine_;
    std::optional<Book::Page> older_;
    std::optional<Book::Page> newer_;
    QString olderName_;
    QString newerName_;
    std::optional<ShareCardContent> share_;
    std::unique_ptr<BookTodayBesideModel> today_;
    std::unique_ptr<BookDayBesideModel> day_;
    WeekReviewCardModel* week_;
    chat::ChatPlacesModel* chatPlaces_;
    bool hasWeek_ = false;
    QString weekPill_;
    std::unique_ptr<BookMorningModel> morning_;
    int turnDuration_ = 200;
};

} // namespace brx::day

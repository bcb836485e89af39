#pragma once

// The day book in one column, where the list shows its history: a search
// field, the page the user has turned to (or the search results), and the
// key hints. The book keeps its own page, query, opened and marked entry;
// it opens and closes only through the model's historyOpen. BookView in
// day/qml draws it from BookViewState.

#include "day/BookPages.h"
#include "foundation/Observation.h"
#include "foundation/SoonOnce.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/ModelParts.h"
#include "model/records/Book.h"
#include "model/records/CalendarDayNumber.h"

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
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

namespace brx::day {

class BookEntriesModel;

// A page's name: "This morning", "Today", "Your week", "Chat", or a past
// day's name from now ("Yesterday", "Monday", "Wed, Jan 7").
QString bookPageName(const Book::Page& page, Timestamp now, const Calendar& calendar);

// A page's date line: a day with its full weekday, month and day number
// ("Tuesday, March 3"); the week from the start of the locale's week to now
// ("Mar 2 – Mar 6"); every other page now written like a day.
QString bookPageDateLine(const Book::Page& page, Timestamp now, const Calendar& calendar);


// The result that the up and down keys mark next: `step` on from the marked
// one, held at the ends; the first result when none of them is marked; none
// without results.
std::optional<QString> movedHighlight(const std::vector<Activity>& results, const std::optional<QString>& marked,
                                      int step);

// The search results as one list, drawn lazily: a heading row for each day
// (newest first), then that day's entries. Each row's words are made when
// the view asks for them.
class BookResultsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the book")

    // HistoryRow's numbers, as the day book's lists use them.
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    enum Role { kind = Qt::UserRole + 1, title, first, entry };
    // `toggle` opens or closes an entry for the list's owner.
    BookResultsModel(AppModel& model, std::function<void(const QString&)> toggle, QObject* parent);
    static QVariantMap layout();

    // What a row's presses ask, as History's rows ask them.
    Q_INVOKABLE void toggle(const QString& id);
    Q_INVOKABLE void act(const QString& id, const QString& action);
    Q_INVOKABLE QObject* menuFor(const QString& id);

    // The groups found, with the day's name read at `now`.
    void setFound(std::vector<std::pair<Timestamp, std::vector<Activity>>> found, Timestamp now,
                  const Calendar& calendar);
    // The opened and the marked entry: only their rows change.
    void setMarks(const std::optional<QString>& expanded, const std::optional<QString>& highlighted);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    // The row of an entry; -1 when it is not among the results.
    Q_INVOKABLE int rowOf(const QString& id) const;
    // The groups as set, and a group's heading: its day's name.
    const std::vector<std::pair<Timestamp, std::vector<Activity>>>& found() const { return found_; }
    QString heading(size_t group) const;

  private:
    struct Row {
        int group = 0;
        int entry = -1; // -1: the day's heading
    };
    void touch(const std::optional<QString>& id);
    const Activity* find(const QString& id) const;

    ModelPointer model_;
    std::function<void(const QString&)> toggle_;
    QSet<QString> copied_;
    QPointer<QObject> menu_;
    std::vector<std::pair<Timestamp, std::vector<Activity>>> found_;
    std::vector<Row> rows_;
    Timestamp now_;
    Calendar calendar_ = Calendar::current();
    std::optional<QString> expanded_;
    std::optional<QString> highlighted_;
};

class BookViewState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the list's page place")
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool fieldFocused READ fieldFocused WRITE setFieldFocused NOTIFY fieldFocusedChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY queryChanged)
    // "today", "morning", "week", "day" or "chat".
    Q_PROPERTY(QString pageKind READ pageKind NOTIFY pageChanged)
    // The page's own model: BookTodayModel, BookMorningModel, BookDayModel
    // or BookWeekModel; null on the chat page.
    Q_PROPERTY(QObject* page READ page NOTIFY pageChanged)
    Q_PROPERTY(QString pageName READ pageName NOTIFY headerChanged)
    Q_PROPERTY(QString dateLine READ dateLine NOTIFY headerChanged)
    Q_PROPERTY(bool hasEarlier READ hasEarlier NOTIFY headerChanged)
    Q_PROPERTY(bool hasLater READ hasLater NOTIFY headerChanged)
    Q_PROPERTY(QString earlierHelp READ earlierHelp NOTIFY headerChanged)
    Q_PROPERTY(QString laterHelp READ laterHelp NOTIFY headerChanged)
    Q_PROPERTY(bool showsChatButton READ showsChatButton NOTIFY headerChanged)
    // The chat page (BookChatNarrowModel); its way back turns to the
    // default page.
    Q_PROPERTY(QObject* chat READ chat CONSTANT)
    // The results (BookResultsModel), and how many entries they hold.
    Q_PROPERTY(QObject* results READ resultsModel CONSTANT)
    Q_PROPERTY(int resultCount READ resultCount NOTIFY resultsChanged)
    // The row of the marked result, -1 for none.
    Q_PROPERTY(int highlightedRow READ highlightedRow NOTIFY resultsChanged)
    Q_PROPERTY(QString noMatchText READ noMatchText NOTIFY queryChanged)
    // The fixed words of the bars and buttons, by name.
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)
    // The measures of the headings and pills, and of the entry rows.
    Q_PROPERTY(QVariantMap pieces READ pieces CONSTANT)
    Q_PROPERTY(QVariantMap entryLayout READ entryLayout CONSTANT)

  public:
    explicit BookViewState(AppModel& model, QObject* parent = nullptr);
    ~BookViewState() override;

    QString query() const { return query_; }
    void setQuery(const QString& query);
    bool fieldFocused() const { return fieldFocused_; }
    void setFieldFocused(bool focused);
    bool searching() const;
    QObject* chat() const { return chat_; }

    const std::optional<Book::Page>& turnedTo() const { return turnedTo_; }
    const std::optional<QString>& expandedID() const { return expanded_; }
    // The row the keys move (for tests: the view draws highlightedRow).
    const std::optional<QString>& highlightedID() const { return highlighted_; }
    const std::vector<Activity>& results() const { return results_; }

    QString pageKind() const;
    QObject* page() const { return page_; }
    QString pageName() const { return pageName_; }
    QString dateLine() const { return dateLine_; }
    bool hasEarlier() const { return neighbours_.earlier.has_value(); }
    bool hasLater() const { return neighbours_.later.has_value(); }
    QString earlierHelp() const;
    QString laterHelp() const;
    bool showsChatButton() const;
    QObject* resultsModel() const { return resultRows_; }
    // The results' rows as their class (for tests).
    BookResultsModel& resultRows() const { return *resultRows_; }
    int resultCount() const { return int(results_.size()); }
    int highlightedRow() const;
    QString noMatchText() const;
    static QVariantMap texts();
    static QVariantMap layout();
    static QVariantMap pieces();
    static QVariantMap entryLayout();

    // A key pressed in the search field holding `fieldText`: true when the
    // book took it, false when the field should treat it as usual.
    Q_INVOKABLE bool handleKey(int key, const QString& fieldText);
    // Turns to `page` (nothing for none) and closes the opened entry; the
    // query and the mark stay.
    void turnTo(const std::optional<Book::Page>& page);
    Q_INVOKABLE void turnEarlier();
    Q_INVOKABLE void turnLater();
    Q_INVOKABLE void turnToChat();
    // The chat's way back: the default page.
    Q_INVOKABLE void turnToDefault();
    Q_INVOKABLE void toggleEntry(const QString& id);
    Q_INVOKABLE void close();

    // How the host opens the Settings window; today's page hands it to its
    // learned button.
    void setOpenSettings(std::function<void()> open);

    // Reads the page list and the shown page's content again.
    void refresh();
    // Reads only what the clock words: the names and the date line.
    void refreshClock();

  signals:
    void queryChanged();
    void fieldFocusedChanged();
    void pageChanged();
    void headerChanged();
    void resultsChanged();
    // The search field should take the keyboard focus.
    void focusAsked();

  private:
    std::function<void()> openSettings_;
    bool stepPage(bool earlier, const QString& fieldText);
    void placePage();
    void search();
    // Tells the results of the opened and the marked entry.
    void mark();
    void followExpanded();
    BookEntriesModel* pageEntries() const;

    AppModel& model_;
    std::optional<Book::Page> turnedTo_;
    QString query_;
    std::optional<QString> expanded_;
    std::optional<QString> highlighted_;
    bool fieldFocused_ = false;
    std::vector<Book::Page> pages_;
    // The page on screen: chat while turned there and context search is
    // allowed, else the page turned to while the book holds it, else the
    // book's default page.
    Book::Page shown_;
    BookNeighbours neighbours_;
    QString pageName_;
    QString dateLine_;
    QPointer<QObject> page_;
    std::vector<Activity> results_;
    dayBook::SearchTexts searchTexts_;
    BookResultsModel* resultRows_ = nullptr;
    QObject* chat_ = nullptr;
    qint64 findAsked_ = 0;
    bool deckOpen_ = false;
    // Armed on every field the last reading of the pages, the shown page and
    // its content read (the week's meetings behind the morning page's
    // week-ahead line among them), so the book follows them all.
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
    std::shared_ptr<ChangeHandler> tracking_;
};

} // namespace brx::day

#pragma once

// The day book's index in the panel while the book's page stands beside
// the list in the main window: a search field over the index of chats
// (while context search is allowed, day/BookChatIndex.h) and one card per
// page of the book, or, while the field holds
// more than blanks, the matching entries grouped by day. The state of the
// pane (what is typed, the entry opened out, the entry the keys are on, the
// field's focus) lives here; the pane turns the book through the model's
// turned-to page, which the page beside the list follows. BookIndex in
// day/qml draws it; each result is History's own row (HistoryRow), with
// its icon, lines, details and actions.

#include "foundation/Observation.h"
#include "foundation/SoonOnce.h"
#include "day/BookPages.h"
#include "model/Activity.h"
#include "model/records/Book.h"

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

// What a key press on the search field comes to: used here, or passed on
// to the field and the window.
enum class KeyAnswer { handled, ignored };

// The index card's mark and number: "Week 12" for the week, else the mark
// capitalised and the number ("Mon 9").
QString bookIndexMark(const QString& mark, const QString& number);

// The pages the arrow keys walk: the book's pages, the chat first while
// `chat`.
std::vector<Book::Page> bookWalk(const std::vector<Book::Page>& pages, bool chat);

// The page `step` (1 down, -1 up) from `current` in `walk`; none when
// `current` is not there or the step leaves the list.
std::optional<Book::Page> bookStep(const std::vector<Book::Page>& walk, const Book::Page& current, int step);

// The highlighted entry after an arrow over `results` (the entries of all
// groups in order): the next or previous one held within the list, or the
// first when none (or one no longer found) is highlighted.
std::optional<QString> movedHighlight(const std::vector<QString>& results, const std::optional<QString>& highlighted,
                                      int step);

class BookResultsModel;
class BookChatIndexModel;

class BookIndexState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the panel with the app model")
    Q_PROPERTY(QString query READ query NOTIFY queryChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY changed)
    Q_PROPERTY(bool fieldFocused READ fieldFocused NOTIFY focusChanged)
    Q_PROPERTY(QString prompt READ prompt CONSTANT)
    // The chat's index over the book's pages (BookChatIndexModel).
    Q_PROPERTY(QObject* chat READ chat CONSTANT)
    // Each {key, title, line, badge, mark, help}, the book's own pages; a
    // turn leaves them be.
    Q_PROPERTY(QVariantList cards READ cards NOTIFY cardsChanged)
    // The index of the selected card, -1 for none.
    Q_PROPERTY(int selectedCard READ selectedCard NOTIFY changed)
    // The results, a heading row for each day and then its entries, each
    // row made as the view asks for it (BookResultsModel).
    Q_PROPERTY(QObject* results READ results CONSTANT)
    // The row of the highlighted result, -1 for none.
    Q_PROPERTY(int highlightedRow READ highlightedRow NOTIFY changed)
    // "Nothing matches “q”." while a search finds nothing, else empty.
    Q_PROPERTY(QString noMatch READ noMatch NOTIFY changed)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    explicit BookIndexState(AppModel& model, QObject* parent = nullptr);
    ~BookIndexState() override;

    QString query() const { return query_; }
    bool searching() const { return !query_.trimmed().isEmpty(); }
    bool fieldFocused() const { return fieldFocused_; }
    static QString prompt() { return QStringLiteral("Search Zozazo"); }
    QVariantList cards() const { return cardRows_; }
    QObject* chat() const;
    BookChatIndexModel* chatIndex() const { return chat_; }
    int selectedCard() const { return selectedCard_; }
    QObject* results() const;
    int highlightedRow() const;
    // The results at once: each {heading, first, rows: [{id, line, moment,
    // expanded, highlighted, detail}]}.
    QVariantList groups() const;
    QString noMatch() const;
    static QVariantMap layout();
    const std::optional<QString>& expandedID() const { return expanded_; }
    // The row the keys move (for tests: the view draws each row's mark).
    const std::optional<QString>& highlightedID() const { return highlighted_; }

    // What is typed; any change closes the open entry and drops the
    // highlight.
    Q_INVOKABLE void setQuery(const QString& text);
    Q_INVOKABLE void setFieldFocused(bool focused);
    // A press on the field, with the field's text as it stands.
    KeyAnswer handleKey(int key, const QString& fieldText);
    Q_INVOKABLE bool keyPressed(int key, const QString& fieldText) {
        return handleKey(key, fieldText) == KeyAnswer::handled;
    }
    // A card's press: the book turns to its page.
    Q_INVOKABLE void open(int card);
    // A result's press: it opens, or closes when it was open.
    Q_INVOKABLE void toggle(const QString& id);

    void refresh();

  signals:
    void queryChanged();
    void changed();
    void cardsChanged();
    void focusChanged();
    // The field should take the keyboard focus (the pane came, or Find).
    void focusAsked();

  private:
    std::vector<QString> resultIds() const;
    void step(int by);
    // The cards (what the index holds), the page it is turned to, and the
    // search's results, each read again only when what it read changes.
    void refreshCards();
    void refreshPage();
    void refreshResults();
    void markSelected();
    // Tells the results of the opened and the highlighted entry.
    void markResults();

    AppModel& model_;
    SoonOnce cardsSoon_{this, [this] { refreshCards(); }};
    SoonOnce pageSoon_{this, [this] { refreshPage(); }};
    SoonOnce resultsSoon_{this, [this] { refreshResults(); }};
    std::shared_ptr<ChangeHandler> cardsTracking_;
    std::shared_ptr<ChangeHandler> pageTracking_;
    std::shared_ptr<ChangeHandler> resultsTracking_;
    QString query_;
    std::optional<QString> expanded_;
    std::optional<QString> highlighted_;
    bool fieldFocused_ = false;
    qint64 findAsked_ = 0;
    bool deckRunning_ = false;
    Book::Page current_ = Book::Page::of(Book::Page::Kind::today);
    std::vector<Book::Page> cardPages_;
    QVariantList cardRows_;
    int selectedCard_ = -1;
    BookResultsModel* results_;
    BookChatIndexModel* chat_;
    dayBook::SearchTexts searchTexts_;
};

} // namespace brx::day

/*
 * Holds the state behind the day book's index pane and answers its keys, presses and typing. Three
 * refresh steps read the cards, the shown page and the search results separately, each under its
 * own change tracking, so a page turn leaves the cards alone and a new entry only renews the
 * results. A page turn is handed to the model, and the selected card moves when refreshPage reads
 * the shown page back. Typing goes through setQuery, which drops the open and highlighted entries
 * before it searches again. Both marks live here and are passed to the results model, which draws
 * them.
 */
#include "day/BookIndex.h"

#include "data/ContextSearch.h"
#include "day/BookChatIndex.h"
#include "day/BookEntries.h"
#include "day/BookPageBeside.h"
#include "day/BookPages.h"
#include "day/BookView.h"
#include "day/DayBookPages.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/records/CalendarDayNumber.h"
#include "ui/Theme.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace brx {

// Each word is recased by the current locale, first letter up and the rest down, so "MON" with "9"
// gives "Mon 9". Only the exact mark "WEEK" takes the first branch.
QString day::bookIndexMark(const QString& mark, const QString& number) {
    if (mark == QStringLiteral("WEEK"))
        return QStringLiteral("Week ") + number;
    const QLocale locale;
    QStringList words = mark.split(u' ');
    for (QString& word : words)
        if (!word.isEmpty())
            word = locale.toUpper(word.left(1)) + locale.toLower(word.mid(1));
    return words.join(u' ') + u' ' + number;
}

std::vector<Book::Page> day::bookWalk(const std::vector<Book::Page>& pages, bool chat) {
    return chat ? dayBook::withChat(pages) : pages;
}

std::optional<Book::Page> day::bookStep(const std::vector<Book::Page>& walk, const Book::Page& current, int step) {
    const auto at = std::find(walk.begin(), walk.end(), current);
    if (at == walk.end())
        return std::nullopt;
    // Signed arithmetic lets a step up from the first page come out as -1 and be refused by the
    // range check, instead of wrapping round.
    const qsizetype to = qsizetype(at - walk.begin()) + step;
    if (to < 0 || to >= qsizetype(walk.size()))
        return std::nullopt;
    return walk[size_t(to)];
}

std::optional<QString> day::movedHighlight(const std::vector<QString>& results,
                                           const std::optional<QString>& highlighted, int step) {
    if (results.empty())
        return highlighted;
    // With no highlight, or one missing from the results, the first result is taken whichever way
    // the arrow points.
    const auto at = highlighted ? std::find(results.begin(), results.end(), *highlighted) : results.end();
    if (at == results.end())
        return results.front();
    // The ends hold: from the last of three results, a step down gives 3, clamped to 2. The empty
    // case has returned above, so the upper bound is never below 0.
    const qsizetype to = std::clamp<qsizetype>(qsizetype(at - results.begin()) + step, 0, qsizetype(results.size()) - 1);
    return results[size_t(to)];
}

// The Find count and the deck's state are read at the start, so that only later changes act. Both
// list models are children of this object, and their callbacks lead back to it.
day::BookIndexState::BookIndexState(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), findAsked_(listState(model).menu().findAsked),
      deckRunning_(listState(model).deck().has_value()),
      results_(new BookResultsModel(
          model, [this](const QString& id) { toggle(id); }, this)),
      chat_(new BookChatIndexModel(
          model, [this] { turnBook(model_, Book::Page::of(Book::Page::Kind::chat)); }, this)) {
    // The signal tells of menu changes in general, so the count is compared with the last one
    // seen; only a different count asks for the field's focus.
    connect(&listState(model_), &ListState::menuChanged, this, [this] {
        const qint64 asked = listState(model_).menu().findAsked;
        if (asked != findAsked_) {
            findAsked_ = asked;
            emit focusAsked();
        }
    });
    connect(&listState(model_), &ListState::deckChanged, this, [this] {
        const bool running = listState(model_).deck().has_value();
        // Only the change from no deck to a deck closes the book; further changes to a deck
        // already running leave it as it is.
        const bool started = running && !deckRunning_;
        deckRunning_ = running;
        if (started) listState(model_).setHistoryOpen(false);
    });
    refresh();
}

day::BookIndexState::~BookIndexState() = default;

// Enum values are cast to int so the map holds plain numbers for QML, and "entries" nests the
// entry list's own measures for the result rows.
QVariantMap day::BookIndexState::layout() {
    return {
        {QStringLiteral("spacing"), 6},
        {QStringLiteral("padding"), 8},
        {QStringLiteral("outerX"), 8},
        {QStringLiteral("outerY"), 10},
        {QStringLiteral("fieldHeight"), 34},
        {QStringLiteral("cardSpacing"), 2},
        {QStringLiteral("cardsBelow"), 6},
        {QStringLiteral("cardPadX"), 12},
        {QStringLiteral("cardPadY"), 8},
        {QStringLiteral("cardGap"), 10},
        {QStringLiteral("cardRadius"), 12},
        {QStringLiteral("cardLineGap"), 1},
        {QStringLiteral("selectedFill"), 0.12},
        {QStringLiteral("hoverFill"), 0.06},
        {QStringLiteral("titleType"), int(GlassType::callout)},
        {QStringLiteral("lineType"), int(GlassType::row)},
        {QStringLiteral("badgeType"), int(GlassType::label)},
        {QStringLiteral("markType"), int(GlassType::footnote)},
        {QStringLiteral("resultsPadY"), 4},
        {QStringLiteral("headingPadX"), 8},
        {QStringLiteral("headingFirstTop"), 4},
        {QStringLiteral("headingTop"), 12},
        {QStringLiteral("headingBelow"), 2},
        {QStringLiteral("noMatchPadY"), 24},
        {QStringLiteral("noMatchFont"), int(ThemeFont::caption)},
        {QStringLiteral("entries"), BookEntriesModel::layout()},
        {QStringLiteral("pieces"), QVariantMap{{QStringLiteral("headingSpacing"), 6},
                                               {QStringLiteral("textType"), int(GlassType::footnote)}}},
    };
}

QObject* day::BookIndexState::results() const { return results_; }

QObject* day::BookIndexState::chat() const { return chat_; }

// This is a row of the view's list, where day headings take rows too, so it is not the entry's
// place in resultIds.
int day::BookIndexState::highlightedRow() const { return highlighted_ ? results_->rowOf(*highlighted_) : -1; }

// Builds every row anew at each call, unlike the results model. An empty expanded_ or highlighted_
// equals no id, so then no row is marked.
QVariantList day::BookIndexState::groups() const {
    QVariantList out;
    const Calendar calendar = Calendar::current();
    const auto& found = results_->found();
    for (size_t g = 0; g < found.size(); ++g) {
        QVariantList rows;
        for (const Activity& entry : found[g].second)
            rows.push_back(entryRow(&model_, entry, expanded_ == entry.id, highlighted_ == entry.id, false, calendar));
        out.push_back(QVariantMap{{QStringLiteral("heading"), results_->heading(g)},
                                  {QStringLiteral("first"), g == 0},
                                  {QStringLiteral("rows"), rows}});
    }
    return out;
}

// The query is quoted without its outer blanks, and a field of blanks alone gives no message
// because it is not a search.
QString day::BookIndexState::noMatch() const {
    if (!searching() || !results_->found().empty())
        return {};
    return QStringLiteral("Nothing matches \u201C") + query_.trimmed() + QStringLiteral("\u201D.");
}

// Flattens the groups without their headings, so an arrow step runs from the last entry of one day
// to the first of the next.
std::vector<QString> day::BookIndexState::resultIds() const {
    std::vector<QString> ids;
    for (const auto& group : results_->found())
        for (const Activity& entry : group.second)
            ids.push_back(entry.id);
    return ids;
}

void day::BookIndexState::setQuery(const QString& text) {
    // handleKey passes the field's text here with every key, so unchanged text must return early;
    // otherwise each arrow press would drop the highlight it is about to move.
    if (text == query_)
        return;
    query_ = text;
    expanded_.reset();
    highlighted_.reset();
    emit queryChanged();
    // The query is a plain member that the tracking in refreshResults does not follow, so the
    // search is run from here. It also emits changed, which the searching property relies on.
    refreshResults();
}

void day::BookIndexState::setFieldFocused(bool focused) {
    if (focused == fieldFocused_)
        return;
    fieldFocused_ = focused;
    emit focusChanged();
}

void day::BookIndexState::step(int by) {
    // Read afresh: a turn made a moment ago counts before the pane redraws.
    const std::vector<Book::Page> walk = bookWalk(bookPages(model_), data::contextSearchAllowed(model_));
    // At either end of the walk, or when the shown page is not in it, there is no page to go to
    // and the book stays put.
    if (const std::optional<Book::Page> to = bookStep(walk, bookShownPage(model_), by))
        turnBook(model_, *to);
}

day::KeyAnswer day::BookIndexState::handleKey(int key, const QString& fieldText) {
    // The field's text is taken in first, and the search runs at once, so the ids read below
    // belong to what the field shows now.
    setQuery(fieldText);
    // Blanks alone are neither an empty field nor a search, so the arrows are left to the field:
    // they turn no page and move no highlight.
    const bool blanks = !query_.isEmpty() && !searching();
    const std::vector<QString> results = searching() ? resultIds() : std::vector<QString>{};
    switch (key) {
    case Qt::Key_Down:
    case Qt::Key_Up: {
        const int by = key == Qt::Key_Down ? 1 : -1;
        if (blanks)
            return KeyAnswer::ignored;
        if (!searching()) {
            step(by);
            return KeyAnswer::handled;
        }
        if (results.empty())
            return KeyAnswer::ignored;
        highlighted_ = movedHighlight(results, highlighted_, by);
        markResults();
        return KeyAnswer::handled;
    }
    case Qt::Key_Return: {
        if (!searching() || results.empty())
            return KeyAnswer::ignored;
        // The highlighted entry may have gone from the results since it was marked; Return then
        // falls back to the first result.
        const bool found =
            highlighted_ && std::find(results.begin(), results.end(), *highlighted_) != results.end();
        const QString target = found ? *highlighted_ : results.front();
        // Set before toggle, which sends both marks to the results together. A second Return on
        // the same entry closes it again.
        highlighted_ = target;
        toggle(target);
        return KeyAnswer::handled;
    }
    case Qt::Key_Escape:
        // Escape works in two steps: the first clears whatever is typed, blanks included, and the
        // next, on an empty field, closes the book.
        if (!query_.isEmpty()) {
            setQuery(QString());
            return KeyAnswer::handled;
        }
        listState(model_).setHistoryOpen(false);
        return KeyAnswer::handled;
    default:
        return KeyAnswer::ignored;
    }
}

void day::BookIndexState::open(int card) {
    // cardPages_ runs parallel to cardRows_, so the view's card index picks the page; an index
    // outside it does nothing.
    if (card >= 0 && card < int(cardPages_.size()))
        turnBook(model_, cardPages_[size_t(card)]);
}

void day::BookIndexState::toggle(const QString& id) {
    expanded_ = toggledEntry(expanded_, id);
    markResults();
}

void day::BookIndexState::markResults() {
    // Only the marks change here, so the results are told of them without a new search.
    results_->setMarks(expanded_, highlighted_);
    emit changed();
}

void day::BookIndexState::refresh() {
    refreshCards();
    refreshPage();
    refreshResults();
}

void day::BookIndexState::refreshCards() {
    std::vector<Book::IndexRow> rows;
    // The minute is read for the tracking alone and its value dropped, so the cards are also read
    // again as the clock moves on.
    cardsTracking_ = withTracking(
        [&] {
            (void)coreState(model_).nowMinute();
            rows = bookIndexRows(model_);
        },
        [this] { cardsSoon_.ask(); });
    // The old rows are kept for the comparison below, so cardsChanged is emitted only when a card
    // really differs.
    const QVariantList before = std::exchange(cardRows_, {});
    cardPages_.clear();
    const auto addCard = [&](const Book::Page& page, const QString& title, const QString& line,
                             const QString& badge, const QString& mark) {
        // The key joins the page's kind with its day in whole seconds, so two pages of one kind on
        // different days keep separate keys.
        cardRows_.push_back(QVariantMap{{QStringLiteral("key"), enumText(page.kind) + QString::number(page.day.seconds, 'f', 0)},
                                        {QStringLiteral("title"), title},
                                        {QStringLiteral("line"), line},
                                        {QStringLiteral("badge"), badge},
                                        {QStringLiteral("mark"), mark},
                                        {QStringLiteral("help"), QStringLiteral("Turn to ") + title}});
        cardPages_.push_back(page);
    };
    for (const Book::IndexRow& row : rows)
        addCard(row.page, row.title, row.line, row.badge.value_or(QString()), bookIndexMark(row.mark, row.number));
    if (cardRows_ != before)
        emit cardsChanged();
    // Needed even when the page has not turned, since the new cards may have shifted its place
    // among them.
    markSelected();
}

void day::BookIndexState::refreshPage() {
    pageTracking_ = withTracking([&] { current_ = bookShownPage(model_); }, [this] { pageSoon_.ask(); });
    markSelected();
}

void day::BookIndexState::markSelected() {
    chat_->setSelected(current_.kind == Book::Page::Kind::chat);
    // A shown page without a card selects none (-1); the chat's own selection is told to its index
    // above.
    const auto at = std::find(cardPages_.begin(), cardPages_.end(), current_);
    selectedCard_ = at == cardPages_.end() ? -1 : int(at - cardPages_.begin());
    emit changed();
}

void day::BookIndexState::refreshResults() {
    std::vector<dayBook::Found> found;
    Timestamp now;
    const Calendar calendar = Calendar::current();
    resultsTracking_ = withTracking(
        [&] {
            (void)coreState(model_).nowMinute();
            now = coreState(model_).exactNow;
            // The activity is read only during a search, so with an empty field new entries do not
            // set off another run.
            if (searching())
                found = dayBook::search(
                    query_, listState(model_).activity(),
                    searchTexts_.of(listState(model_).activity(), listState(model_).activityGeneration),
                    calendar);
        },
        [this] { resultsSoon_.ask(); });
    std::vector<std::pair<Timestamp, std::vector<Activity>>> groups;
    groups.reserve(found.size());
    for (dayBook::Found& f : found)
        groups.emplace_back(f.day, std::move(f.entries));
    // The marks go in ahead of the entries, so the new results arrive with the current marks
    // already in place.
    results_->setMarks(expanded_, highlighted_);
    results_->setFound(std::move(groups), now, calendar);
    emit changed();
}

} // namespace brx

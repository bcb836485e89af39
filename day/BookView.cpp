// The day book in one column: its page, header, search and keys.

#include "day/BookView.h"
#include "day/CheckedRows.h"

#include "data/ContextSearch.h"
#include "day/BookChatIndex.h"
#include "day/BookDayPage.h"
#include "day/BookEntries.h"
#include "day/BookOffer.h"
#include "day/BookPages.h"
#include "day/BookToday.h"
#include "day/DayBookPages.h"
#include "day/HistoryModel.h"
#include "day/WeekReview.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/records/MenuState.h"
#include "model/records/PeopleBook.h"
#include "ui/Theme.h"

#include <QLocale>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace brx {

namespace {

using Kind = Book::Page::Kind;

} // namespace

// The four fixed kinds never look at the clock. Only a day page reaches the last line, where its
// name is worked out from its own date against now, so the same page can change its name once
// midnight has passed.
QString day::bookPageName(const Book::Page& page, Timestamp now, const Calendar& calendar) {
    switch (page.kind) {
    case Kind::morning: return QStringLiteral("This morning");
    case Kind::today: return QStringLiteral("Today");
    case Kind::week: return QStringLiteral("Your week");
    case Kind::chat: return QStringLiteral("Chat");
    case Kind::day: break;
    }
    return dayBook::dayName(page.day, now, calendar);
}

// A day page shows its own date and the week page a range, while morning, today and chat all show
// the date of now. The text follows the locale's order of day and month but the calendar's time
// zone, so the date agrees with how the book splits its days.
QString day::bookPageDateLine(const Book::Page& page, Timestamp now, const Calendar& calendar) {
    const QLocale locale;
    const auto dayLine = [&](Timestamp at) {
        return zonedSkeletonText(at, QStringLiteral("EEEEMMMMd"), locale, calendar.timeZone);
    };
    if (page.kind == Kind::day)
        return dayLine(page.day);
    if (page.kind != Kind::week)
        return dayLine(now);
    const WeekCalendar weeks{calendar, WeekCalendar::firstWeekdayOf(locale)};
    // The range runs from the start of the week to now, not to the week's end. On Thursday 14
    // August, with weeks that start on Monday, it goes from 11 August to 14 August. Should no week
    // be found, both ends are now.
    const std::optional<DateInterval> week = weeks.weekOf(now);
    const QString skeleton = QStringLiteral("MMMd");
    return zonedSkeletonText(week ? week->start : now, skeleton, locale, calendar.timeZone) +
           QStringLiteral(" – ") + zonedSkeletonText(now, skeleton, locale, calendar.timeZone);
}

// Gives the id to highlight after one arrow key. With no results there is nothing to mark. When
// nothing is marked, or the marked entry has left the results, the first result is taken whichever
// way the step goes. Otherwise the mark moves by `step` and stops at the ends instead of wrapping
// round.
std::optional<QString> day::movedHighlight(const std::vector<Activity>& results, const std::optional<QString>& marked,
                                           int step) {
    if (results.empty())
        return std::nullopt;
    const auto at = std::find_if(results.begin(), results.end(),
                                 [&](const Activity& entry) { return marked && entry.id == *marked; });
    if (at == results.end())
        return results.front().id;
    const qsizetype last = qsizetype(results.size()) - 1;
    // The sum is signed so that a step up from the first entry gives -1, which the clamp turns
    // into 0. With three results, a step down from index 2 gives 3 and is held at 2.
    const qsizetype next = std::clamp<qsizetype>(qsizetype(at - results.begin()) + step, 0, last);
    return results[size_t(next)].id;
}

// The find counter and the deck state are read at the start, so a find asked for before the book
// was made, or a deck already open, doesn't count as a new event in the handlers below. The
// results model and the chat model call back into this object, and both are its children, so they
// don't outlive it.
day::BookViewState::BookViewState(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), resultRows_(new BookResultsModel(
                                          model, [this](const QString& id) { toggleEntry(id); }, this)),
      findAsked_(listState(model).menu().findAsked), deckOpen_(listState(model).deck().has_value()) {
    chat_ = new BookChatNarrowModel(model, [this] { turnToDefault(); }, this);
    ListState& list = listState(model);
    // The find command asks for the search field, each time.
    connect(&list, &ListState::menuChanged, this, [this] {
        // A menu change that leaves the counter as it was has nothing to do with find and stops
        // here. A counter, unlike a flag, lets a second find in a row be noticed without anyone
        // resetting it.
        const qint64 asked = listState(model_).menu().findAsked;
        if (asked == findAsked_)
            return;
        findAsked_ = asked;
        emit focusAsked();
    });
    // A deck walk starting closes the book; one ending does nothing.
    connect(&list, &ListState::deckChanged, this, [this] {
        const bool open = listState(model_).deck().has_value();
        // Only the step from no deck to a deck counts. A later change while the deck is still open
        // finds deckOpen_ already true and leaves the book alone.
        const bool started = open && !deckOpen_;
        deckOpen_ = open;
        if (started) listState(model_).setHistoryOpen(false);
    });
    refresh();
}

day::BookViewState::~BookViewState() = default;

// A field with nothing but spaces is not a search, so the page stays in use and the arrow keys for
// the results do nothing.
bool day::BookViewState::searching() const { return !query_.trimmed().isEmpty(); }

// A new query drops the open entry and the highlight, since both belong to the old results. The
// page's own list is told as well, because it holds its own copy of which entry is open. The
// search runs before queryChanged goes out, so whoever hears it finds the new results in place.
void day::BookViewState::setQuery(const QString& query) {
    if (query == query_)
        return;
    query_ = query;
    expanded_.reset();
    highlighted_.reset();
    if (BookEntriesModel* entries = pageEntries())
        entries->setExpanded(std::nullopt);
    search();
    emit queryChanged();
}

void day::BookViewState::setFieldFocused(bool focused) {
    if (focused == fieldFocused_)
        return;
    fieldFocused_ = focused;
    emit fieldFocusedChanged();
}

QString day::BookViewState::pageKind() const {
    switch (shown_.kind) {
    case Kind::morning: return QStringLiteral("morning");
    case Kind::today: return QStringLiteral("today");
    case Kind::week: return QStringLiteral("week");
    case Kind::day: return QStringLiteral("day");
    case Kind::chat: break;
    }
    return QStringLiteral("chat");
}

// Reads neighbours_, which refreshClock sets before it emits headerChanged. No earlier neighbour
// means the shown page is the oldest one in the list.
QString day::BookViewState::earlierHelp() const {
    if (!neighbours_.earlier)
        return QStringLiteral("Zozazo goes back no further");
    return QStringLiteral("Back to ") +
           bookPageName(*neighbours_.earlier, coreState(model_).exactNow, Calendar::current()) +
           QStringLiteral(" (←)");
}

QString day::BookViewState::laterHelp() const {
    if (!neighbours_.later)
        return QStringLiteral("This is the newest day");
    return QStringLiteral("Forward to ") +
           bookPageName(*neighbours_.later, coreState(model_).exactNow, Calendar::current()) +
           QStringLiteral(" (→)");
}

// Looks at the page the user turned to, not at shown_. Until the user has turned to a page, only
// the permission to search decides.
bool day::BookViewState::showsChatButton() const {
    return data::contextSearchAllowed(model_) && !(turnedTo_ && turnedTo_->kind == Kind::chat);
}

QString day::BookViewState::noMatchText() const {
    return QStringLiteral("Nothing matches “") + query_.trimmed() + QStringLiteral("”.");
}

QVariantMap day::BookViewState::texts() {
    return {
        {QStringLiteral("prompt"), QStringLiteral("Search Zozazo")},
        {QStringLiteral("chat"), QStringLiteral("Chat")},
        {QStringLiteral("chatHelp"), QStringLiteral("Ask about your mail, meetings and people")},
        {QStringLiteral("close"), QStringLiteral("Close")},
        {QStringLiteral("closeHelp"), QStringLiteral("Close Zozazo (esc)")},
        {QStringLiteral("earlier"), QStringLiteral("Earlier")},
        {QStringLiteral("later"), QStringLiteral("Later")},
        {QStringLiteral("keeps"), QStringLiteral("Zozazo keeps 90 days")},
        {QStringLiteral("turn"), QStringLiteral("turn the page")},
        {QStringLiteral("closeHint"), QStringLiteral("close")},
        {QStringLiteral("left"), QStringLiteral("←")},
        {QStringLiteral("right"), QStringLiteral("→")},
        {QStringLiteral("esc"), QStringLiteral("esc")},
        {QStringLiteral("chatMissing"), QStringLiteral("Chat")},
    };
}

QVariantMap day::BookViewState::layout() {
    return {
        {QStringLiteral("barSpacing"), 8},    {QStringLiteral("barPad"), 12},
        {QStringLiteral("barPadBottom"), 8},  {QStringLiteral("pagePad"), 12},
        {QStringLiteral("pagePadTop"), 4},    {QStringLiteral("pagePadBottom"), 16},
        {QStringLiteral("headerBelow"), 8},   {QStringLiteral("titleType"), int(GlassType::subtitle)},
        {QStringLiteral("chevronType"), 10},
        {QStringLiteral("footSpacing"), 12},  {QStringLiteral("footPadY"), 7},
        {QStringLiteral("hintSpacing"), 4},   {QStringLiteral("captionSize"), 11.5},
        {QStringLiteral("resultsPad"), 8},    {QStringLiteral("resultSpacing"), 2},
        {QStringLiteral("groupTop"), 12},     {QStringLiteral("firstGroupTop"), 4},
        {QStringLiteral("groupBelow"), 2},    {QStringLiteral("noMatchPad"), 24},
        {QStringLiteral("height"), 560},
    };
}

QVariantMap day::BookViewState::pieces() { return bookPiecesLayout(); }

QVariantMap day::BookViewState::entryLayout() { return BookEntriesModel::layout(); }

// True means the key was used up here, and false leaves it to the caller. Up, Down and Return
// count only while a search has results, and Left and Right only while the field is empty.
bool day::BookViewState::handleKey(int key, const QString& fieldText) {
    switch (key) {
    case Qt::Key_Left: return stepPage(true, fieldText);
    case Qt::Key_Right: return stepPage(false, fieldText);
    case Qt::Key_Down:
    case Qt::Key_Up: {
        if (!searching() || results_.empty())
            return false;
        highlighted_ = movedHighlight(results_, highlighted_, key == Qt::Key_Down ? 1 : -1);
        mark();
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (!searching() || results_.empty())
            return false;
        // The results may have changed since the highlight was set, so the marked id is looked up
        // again. If it is unset or gone, Return takes the first result, marks it and opens it. The
        // highlight is stored first because toggleEntry sends both marks to the rows.
        const auto at = std::find_if(results_.begin(), results_.end(), [&](const Activity& entry) {
            return highlighted_ && entry.id == *highlighted_;
        });
        highlighted_ = at == results_.end() ? results_.front().id : at->id;
        toggleEntry(*highlighted_);
        return true;
    }
    case Qt::Key_Escape:
        // Escape closes the book, whatever the field holds.
        close();
        return true;
    default: break;
    }
    return false;
}

// The text is tested untrimmed, so even a single space leaves the arrows to the field for moving
// the cursor. With an empty field the key is used up even at the first or last page, where there
// is no neighbour and turnTo does nothing.
bool day::BookViewState::stepPage(bool earlier, const QString& fieldText) {
    if (!fieldText.isEmpty())
        return false;
    const std::vector<Book::Page>& pages = pages_;
    // The step starts from the page the user turned to while that page is still in the list. If it
    // has dropped out, or the user has not turned yet, it starts from the page the book would
    // choose by itself.
    const Book::Page from = turnedTo_ && std::find(pages.begin(), pages.end(), *turnedTo_) != pages.end()
                                ? *turnedTo_
                                : bookShownPage(model_, std::nullopt, pages);
    const BookNeighbours beside = bookNeighbours(pages, from);
    turnTo(earlier ? beside.earlier : beside.later);
    return true;
}

void day::BookViewState::turnEarlier() { turnTo(neighbours_.earlier); }
void day::BookViewState::turnLater() { turnTo(neighbours_.later); }
void day::BookViewState::turnToChat() { turnTo(Book::Page::of(Kind::chat)); }
// Passing no turned-to page asks for the book's own choice. The answer then goes through turnTo
// and is kept in turnedTo_ like a page picked by hand.
void day::BookViewState::turnToDefault() { turnTo(bookShownPage(model_, std::nullopt, pages_)); }

// An empty page means there is nowhere to go, which lets callers pass a neighbour without testing
// it.
void day::BookViewState::turnTo(const std::optional<Book::Page>& page) {
    if (!page)
        return;
    // The page is copied before refresh runs, because `page` may refer to a member of neighbours_,
    // which refresh replaces. It also has to be set by then, as refresh chooses the shown page
    // from turnedTo_.
    turnedTo_ = *page;
    expanded_.reset();
    if (BookEntriesModel* entries = pageEntries())
        entries->setExpanded(std::nullopt);
    refresh();
    if (searching())
        mark();
}

// One id holds the open entry for both the page and the search results, so at most one entry is
// open. The page's list and the result rows are both told, which keeps them the same when the
// search is cleared.
void day::BookViewState::toggleEntry(const QString& id) {
    expanded_ = toggledEntry(expanded_, id);
    if (BookEntriesModel* entries = pageEntries())
        entries->setExpanded(expanded_);
    mark();
}

// Only the shared state is changed here; this object is not destroyed by it.
void day::BookViewState::close() {
    listState(model_).setHistoryOpen(false);
}

// Brings the book up to date with the model, and is the one place where the shown page is chosen.
// The order matters: the page list first, then the shown page, then its content and results, and
// the header last, since refreshClock reads pages_ and shown_.
void day::BookViewState::refresh() {
    bool turned = false;
    // Everything the book and its page read is followed: the page list
    // (the week page comes with the week's review, the morning page with
    // its lines), the page's own content, the results and the clock's
    // minute, which names the days and moves today into the past at
    // midnight.
    tracking_ = withTracking(
        [&] {
            (void)coreState(model_).nowMinute();
            // The minute's value is not used. Reading it inside the tracked function is what makes
            // the book refresh when it changes.
            pages_ = bookPages(model_);
            const Book::Page shown = bookShownPage(model_, turnedTo_, pages_);
            // A page counts as turned when another one is shown or when there is no page object
            // yet. The chat has no page object, so a refresh while it is shown counts as a turn
            // too.
            turned = !page_ || !(shown == shown_);
            shown_ = shown;
            if (turned)
                placePage();
            else if (auto* today = qobject_cast<BookTodayModel*>(page_))
                today->refresh();
            else if (auto* day = qobject_cast<BookDayModel*>(page_))
                day->refresh();
            else if (auto* morning = qobject_cast<BookMorningModel*>(page_))
                morning->refresh();
            else if (auto* week = qobject_cast<BookWeekModel*>(page_))
                week->refresh();
            // The activity may have changed under an open search. Searching inside the tracked
            // function also means that what the search reads is followed.
            if (searching())
                search();
            refreshClock();
        },
        [this] { refreshSoon_.ask(); });
    // Sent after the tracked part, when the page, the results and the header are all new, so what
    // a listener reads in answer is not followed as part of the book.
    if (turned)
        emit pageChanged();
}

// Works out everything in the header that depends on now. It needs pages_ and shown_ to be
// current, so refresh calls it after setting both.
void day::BookViewState::refreshClock() {
    const Timestamp now = coreState(model_).exactNow;
    const Calendar calendar = Calendar::current();
    neighbours_ = bookNeighbours(pages_, shown_);
    pageName_ = bookPageName(shown_, now, calendar);
    dateLine_ = bookPageDateLine(shown_, now, calendar);
    if (auto* today = qobject_cast<BookTodayModel*>(page_))
        today->refreshClock();
    emit headerChanged();
}

// The function is kept as well as handed on: a today page made later gets it from placePage, while
// one that is already shown gets it here.
void day::BookViewState::setOpenSettings(std::function<void()> open) {
    openSettings_ = std::move(open);
    if (auto* today = qobject_cast<BookTodayModel*>(page_))
        today->checkedRowsModel().setOpenSettings(openSettings_);
}

// Makes the page object for shown_, as a child of this object. Each new today page needs the
// settings function again, because it comes with a new checked-rows model.
void day::BookViewState::placePage() {
    QObject* old = page_;
    switch (shown_.kind) {
    case Kind::today: {
        auto* today = new BookTodayModel(model_, this);
        today->checkedRowsModel().setOpenSettings(openSettings_);
        page_ = today;
        break;
    }
    case Kind::morning: page_ = new BookMorningModel(model_, this); break;
    case Kind::week: page_ = new BookWeekModel(model_, this); break;
    case Kind::day: page_ = new BookDayModel(model_, shown_.day, this); break;
    case Kind::chat: page_ = nullptr; break;
    }
    // The view lets go of the old page once it has drawn the new one.
    if (old)
        old->deleteLater();
    // Only today and the day pages have entries. The connection is made anew for each page, as it
    // belongs to the list of that page.
    if (BookEntriesModel* entries = pageEntries())
        connect(entries, &BookEntriesModel::toggled, this, &BookViewState::followExpanded);
}

// The page's list can open and close entries by itself. Reading its state back keeps expanded_
// right; otherwise the next toggleEntry would start from an old id and could open an entry that
// should close.
void day::BookViewState::followExpanded() {
    if (BookEntriesModel* entries = pageEntries())
        expanded_ = entries->expanded();
}

// Null for the morning, the week and the chat, so callers test the result before using it.
day::BookEntriesModel* day::BookViewState::pageEntries() const {
    if (auto* today = qobject_cast<BookTodayModel*>(page_))
        return today->entriesModel();
    if (auto* day = qobject_cast<BookDayModel*>(page_))
        return day->entriesModel();
    return nullptr;
}

// Keeps the matches in two shapes: results_ is one flat list for the arrow and Return keys, while
// the rows get them grouped by day under headings. Both are in the same order, so the highlight
// moves down the screen as shown. A blank query empties both.
void day::BookViewState::search() {
    results_.clear();
    std::vector<std::pair<Timestamp, std::vector<Activity>>> found;
    if (searching())
        for (dayBook::Found& day : dayBook::search(
                 query_, listState(model_).activity(),
                 searchTexts_.of(listState(model_).activity(), listState(model_).activityGeneration),
                 Calendar::current())) {
            // The entries are copied into results_ first, since the next line moves them away.
            results_.insert(results_.end(), day.entries.begin(), day.entries.end());
            found.emplace_back(day.day, std::move(day.entries));
        }
    // The marks go in before the rows, so rows that are read when setFound reports them already
    // show the right open and highlighted entry.
    resultRows_->setMarks(expanded_, highlighted_);
    resultRows_->setFound(std::move(found), coreState(model_).exactNow, Calendar::current());
    emit resultsChanged();
}

// Passes on changed marks without searching again. The signal is still sent although the results
// are the same, because highlightedRow may have a new answer.
void day::BookViewState::mark() {
    resultRows_->setMarks(expanded_, highlighted_);
    emit resultsChanged();
}

// The row counts the day headings too: the first result is row 1, as row 0 is its heading. It is
// -1 when nothing is highlighted or the entry isn't in the results.
int day::BookViewState::highlightedRow() const {
    return highlighted_ ? resultRows_->rowOf(*highlighted_) : -1;
}

day::BookResultsModel::BookResultsModel(AppModel& model, std::function<void(const QString&)> toggle, QObject* parent)
    : QAbstractListModel(parent), model_(&model), toggle_(std::move(toggle)) {}

QVariantMap day::BookResultsModel::layout() { return BookEntriesModel::layout(); }

// The pointer leads into found_ and holds only until setFound replaces it.
const Activity* day::BookResultsModel::find(const QString& id) const {
    for (const auto& group : found_)
        for (const Activity& entry : group.second)
            if (entry.id == id)
                return &entry;
    return nullptr;
}

// The model doesn't open the entry itself. It calls back to BookViewState::toggleEntry, and the
// new state returns through setMarks.
void day::BookResultsModel::toggle(const QString& id) {
    if (toggle_)
        toggle_(id);
}

void day::BookResultsModel::act(const QString& id, const QString& action) {
    const Activity* found = find(id);
    if (!found || !model_)
        return;
    // A copy, because an action that led to new results would replace found_ and leave the pointer
    // dangling.
    const Activity entry = *found;
    // Everything with a person is not offered in the results.
    if (actOnHistoryEntry(*model_, entry, expanded_ == id, action, {}))
        copied_.insert(id);
    // Redraws the row so that a new copied mark shows. setFound doesn't clear copied_, so the mark
    // is still there if the entry turns up in a later search.
    touch(id);
}

QObject* day::BookResultsModel::menuFor(const QString& id) {
    const Activity* found = find(id);
    if (!found || !model_)
        return nullptr;
    return historyRowMenu(*this, menu_, *model_, *found, expanded_ == id, id);
}

// Flattens the days into rows, each day giving a heading with entry -1 and then its entries. Two
// days with two and one entries become five rows: {0,-1}, {0,0}, {0,1}, {1,-1}, {1,0}.
void day::BookResultsModel::setFound(std::vector<std::pair<Timestamp, std::vector<Activity>>> found, Timestamp now,
                                     const Calendar& calendar) {
    std::vector<Row> rows;
    for (int g = 0; g < int(found.size()); ++g) {
        rows.push_back({g, -1});
        for (int e = 0; e < int(found[size_t(g)].second.size()); ++e)
            rows.push_back({g, e});
    }
    // The rows there before take the new results in place, and only the
    // difference in number comes or goes: a keystroke changes the rows a
    // view has made, it does not make them again.
    const int before = int(rows_.size());
    const int after = int(rows.size());
    // Swaps in all the data at once, so the indices in rows_ fit found_ whenever data() is called.
    // It must run between the begin and end calls, as Qt expects the row count to change there,
    // and only once, as it moves its sources away.
    const auto take = [&] {
        found_ = std::move(found);
        rows_ = std::move(rows);
        now_ = now;
        calendar_ = calendar;
    };
    // The change in number is made at the end of the list. From three rows to five, rows 3 and 4
    // are inserted; from five to three, the same two are removed.
    if (after > before) {
        beginInsertRows({}, before, after - 1);
        take();
        endInsertRows();
    } else if (after < before) {
        beginRemoveRows({}, after, before - 1);
        take();
        endRemoveRows();
    } else {
        take();
    }
    // The kept rows may now hold other entries, or a heading where an entry was, so they are
    // reported with no role named, which means all roles. With no kept rows there is no valid
    // index to report.
    if (const int kept = std::min(before, after); kept > 0)
        emit dataChanged(index(0), index(kept - 1));
}

// The new marks are stored before any row is touched, so a view that reads at once gets the new
// state. The old ids are touched as well as the new ones, because a row that loses its mark must
// be redrawn too.
void day::BookResultsModel::setMarks(const std::optional<QString>& expanded,
                                     const std::optional<QString>& highlighted) {
    const std::optional<QString> wasExpanded = std::exchange(expanded_, expanded);
    const std::optional<QString> wasHighlighted = std::exchange(highlighted_, highlighted);
    for (const std::optional<QString>& id : {wasExpanded, wasHighlighted, expanded_, highlighted_})
        touch(id);
}

// Does nothing for an unset id or one outside the results. Only the entry role is reported, as the
// marks don't affect the heading's roles.
void day::BookResultsModel::touch(const std::optional<QString>& id) {
    if (!id)
        return;
    if (const int row = rowOf(*id); row >= 0)
        emit dataChanged(index(row), index(row), {Role::entry});
}

int day::BookResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant day::BookResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const Row& row = rows_[size_t(index.row())];
    const auto& group = found_[size_t(row.group)];
    switch (role) {
    case Role::kind: return row.entry < 0 ? QStringLiteral("heading") : QStringLiteral("entry");
    case Role::title: return row.entry < 0 ? heading(size_t(row.group)) : QString();
    // True for every row of the first day, its entries included, not just for the heading.
    case Role::first: return row.group == 0;
    case Role::entry: {
        // A heading has no entry, and its -1 must not be used as an index, so it answers with a
        // blank entry row.
        if (row.entry < 0)
            return blankEntryRow();
        const Activity& entry = group.second[size_t(row.entry)];
        return entryRow(model_, entry, expanded_ == entry.id, highlighted_ == entry.id, false, calendar_,
                        copied_.contains(entry.id));
    }
    default: break;
    }
    return {};
}

QHash<int, QByteArray> day::BookResultsModel::roleNames() const {
    return {{Role::kind, "kind"}, {Role::title, "title"}, {Role::first, "first"}, {Role::entry, "entry"}};
}

// Uses the time of the last setFound. While a search is open, BookViewState::refresh searches
// again when the minute changes, which keeps names that depend on today right past midnight.
QString day::BookResultsModel::heading(size_t group) const {
    return dayBook::dayName(found_[group].first, now_, calendar_);
}

int day::BookResultsModel::rowOf(const QString& id) const {
    // Headings are passed over by testing the entry number first; their -1 turned into a size_t
    // would reach far outside the group.
    for (int i = 0; i < int(rows_.size()); ++i)
        if (rows_[size_t(i)].entry >= 0 && found_[size_t(rows_[size_t(i)].group)].second[size_t(rows_[size_t(i)].entry)].id == id)
            return i;
    return -1;
}

} // namespace brx

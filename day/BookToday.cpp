// The day book's page of today: its lines, figures, rows and closing block.

#include "day/BookToday.h"

#include "ai/DraftingBlocks.h"
#include "day/AllClearDays.h"
#include "day/BookEntries.h"
#include "day/BookOpenRow.h"
#include "day/BookPages.h"
#include "day/BookPlan.h"
#include "day/CheckedRows.h"
#include "day/ClearCelebration.h"
#include "day/DayBookPages.h"
#include "day/DayTally.h"
#include "day/LeftOutLine.h"
#include "day/TomorrowFirstThing.h"
#include "foundation/Codec.h"
#include "foundation/JsonReader.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/Activity.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/records/ClosedItem.h"
#include "model/records/FirstThing.h"
#include "model/records/Moment.h"
#include "model/records/NeedsYou.h"
#include "sending/FirstThing.h"
#include "sending/RestForTomorrow.h"
#include "triage/DayWindow.h"
#include "ui/Theme.h"

#include <QLocale>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

QString day::cameInLine(qint64 cameIn, const std::vector<Book::Number>& tally, qint64 needsYou) {
    // Each part before the last brings its own separator, as closing words always follow. With 12
    // come in, 3 sent and 1 open the line is "12 came in · 3 sent · 1 still needs you".
    QString line = QString::number(cameIn) + QStringLiteral(" came in · ");
    for (const Book::Number& number : tally)
        line += dayBook::numberText(number) + QStringLiteral(" · ");
    if (needsYou == 0)
        line += QStringLiteral("nothing left");
    else if (needsYou == 1)
        line += QStringLiteral("1 still needs you");
    else
        line += QString::number(needsYou) + QStringLiteral(" still need you");
    return line;
}

std::optional<QString> day::closedOnItsOwnLine(qint64 onItsOwn, qint64 closed) {
    if (onItsOwn <= 0)
        return std::nullopt;
    // With 1 of 1 this gives "It closed on its own.", with 3 of 3 the line for all of them, and
    // with 2 of 5 the count falls through to the last return.
    if (onItsOwn >= closed)
        return onItsOwn == 1 ? QStringLiteral("It closed on its own.")
                             : QStringLiteral("All of them closed on their own.");
    return QString::number(onItsOwn) + QStringLiteral(" of these closed on their own.");
}

std::vector<day::DayFigure> day::dayFigures(const std::optional<DayReview>& review) {
    // An empty list is also the sign by which refresh falls back to the tally text.
    if (!review ||
        review->replies + review->closed + review->promisesKept + review->byAgents + review->heardBack <= 0)
        return {};
    const DayFigure all[] = {
        {review->replies, QStringLiteral("sent"), QStringLiteral("Replies and nudges you sent today")},
        {review->closed, QStringLiteral("closed"), QStringLiteral("Things you closed today")},
        {review->byAgents, QStringLiteral("by agents"),
         QStringLiteral("Messages agents wrote that you sent, and things an agent's run closed, today")},
        {review->promisesKept,
         review->promisesKept == 1 ? QStringLiteral("promise kept") : QStringLiteral("promises kept"),
         QStringLiteral("Promises you kept today")},
        {review->heardBack, QStringLiteral("replied to you"),
         QStringLiteral("People who answered what you were waiting on, today")},
    };
    // Figures of zero are left out, so the page shows between one and five of them, in the order
    // of the table.
    std::vector<DayFigure> figures;
    for (const DayFigure& figure : all)
        if (figure.count >= 1)
            figures.push_back(figure);
    return figures;
}

std::optional<day::ShowMore> day::showMore(qsizetype count, bool showsAll) {
    // A list that fits needs no button. With three items above kBookOpenShown the folded list
    // offers "Show 3 more", and the unfolded one offers the way back.
    if (count <= kBookOpenShown)
        return std::nullopt;
    if (showsAll)
        return ShowMore{QStringLiteral("Show fewer"),
                        QStringLiteral("Show only the first ") + QString::number(kBookOpenShown)};
    return ShowMore{QStringLiteral("Show ") + QString::number(count - kBookOpenShown) + QStringLiteral(" more"),
                    QStringLiteral("Show everything still open")};
}

day::BookTodayModel::BookTodayModel(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), leftOut_(std::make_unique<triage::LeftOutLineModel>(model)),
      picker_(std::make_unique<TomorrowFirstThingModel>(model)), seeing_(std::make_unique<BookSeeingListModel>()),
      entries_(std::make_unique<BookEntriesModel>(model, nullptr)),
      checkedRows_(std::make_unique<CheckedRowsModel>(model)), share_(std::make_unique<ShareClearModel>(model)),
      sourceHealth_(appWiring().sourceHealthLine ? appWiring().sourceHealthLine(model, this) : nullptr) {
    // Has to come last: refresh writes to the left-out line, the people and the entries, which the
    // initializers above have just made.
    refresh();
}

// Defined here, where the types held by the unique pointers are complete, as deleting them
// requires.
day::BookTodayModel::~BookTodayModel() = default;

QObject* day::BookTodayModel::leftOut() const { return leftOut_.get(); }
QObject* day::BookTodayModel::checkedRows() const { return checkedRows_.get(); }
QObject* day::BookTodayModel::share() const { return share_.get(); }
QVariantMap day::BookTodayModel::celebrationLayout() { return clearCelebrationLayout(); }
// The picker lives as long as this model; showsPicker_ only decides whether the view gets to see
// it.
QObject* day::BookTodayModel::picker() const { return showsPicker_ ? picker_.get() : nullptr; }
QObject* day::BookTodayModel::seeing() const { return seeing_.get(); }
QObject* day::BookTodayModel::entries() const { return entries_.get(); }

QVariantList day::BookTodayModel::openRows() const {
    QVariantList rows;
    // The view gets borrowed pointers. The rows belong to openRows_, which is why placeOpenRows
    // retires them with deleteLater.
    for (const auto& row : openRows_)
        rows.push_back(QVariant::fromValue(row.get()));
    return rows;
}

QString day::BookTodayModel::closing() const {
    switch (closing_) {
    case ClosingMode::leave: return QStringLiteral("leave");
    case ClosingMode::clear: return QStringLiteral("clear");
    case ClosingMode::none: break;
    }
    return QStringLiteral("none");
}

// Works the whole page out anew from the model and emits changed once at the end. openRowsChanged
// can come earlier, from placeOpenRows, at a point where the values for tomorrow, the people, the
// entries and the closing block are still those of the last pass.
void day::BookTodayModel::refresh() {
    const Calendar calendar = Calendar::current();
    // One moment and one calendar serve all the steps below that take a time, so they agree on
    // which day is today.
    const Timestamp now = coreState(model_).exactNow;
    const std::vector<Activity> today = dayBook::entriesOfDay(listState(model_).activity(), now, calendar);
    const qint64 needsYou = qint64(brx::needsYou(model_).size());

    cameIn_ = cameInLine(cameInToday(model_), dayBook::numbers(today), needsYou);
    allClear_ = triage::isAllClear(model_);
    checked_ = allClear_ ? triage::checkedText(model_) : QString();
    // The clear list's line is the left-out line with the checked text in
    // front of it.
    leftOut_->setLead(checked_);

    const std::vector<ClosedItem> closed = list::closedToday(model_);
    // Nothing closed gives an empty text instead of "0"; the other count of entries below does the
    // same.
    wentOutCount_ = closed.empty() ? QString() : QString::number(closed.size());
    const std::optional<DayReview> review = dayReview(model_);
    figures_.clear();
    for (const DayFigure& figure : dayFigures(review))
        figures_.push_back(QVariantMap{{QStringLiteral("count"), QString::number(figure.count)},
                                       {QStringLiteral("label"), figure.label},
                                       {QStringLiteral("help"), figure.help}});
    // The tally stands in for the figures, so only one of the two is ever filled.
    tally_ = figures_.isEmpty()
                 ? DayTally::count(coreState(model_).loops(), now, calendar).text().value_or(QString())
                 : QString();
    closedRows_.clear();
    qint64 onItsOwn = 0;
    const QLocale locale;
    for (const ClosedItem& item : closed) {
        // Counted in the same pass that makes the rows, so the line about items closed on their
        // own is measured against exactly the rows listed.
        onItsOwn += item.onItsOwn ? 1 : 0;
        closedRows_.push_back(QVariantMap{
            {QStringLiteral("line"), item.line},
            {QStringLiteral("detail"), item.detail.trimmed().isEmpty() ? QString() : item.detail},
            {QStringLiteral("time"), timeOfDayText(item.closedAt, locale, calendar.timeZone)}});
    }
    onItsOwn_ = closedOnItsOwnLine(onItsOwn, qint64(closed.size())).value_or(QString());

    // The open list must be set before placeOpenRows, which reads it. The count covers folded rows
    // too.
    open_ = bookStillOpen(model_);
    openCount_ = QString::number(open_.size());
    placeOpenRows();

    const bool over = list::dayHasWoundDown(model_);
    const std::optional<QString> plan = bookTomorrowLine(model_);
    tomorrow_ = plan.value_or(QString());
    // Without a review there are no due titles, and the rest of the block for tomorrow still
    // works.
    const TextList dueTomorrow = review ? review->dueTomorrow : TextList{};
    due_ = dueTomorrow.empty() ? QString() : QStringLiteral("Due: ") + drafting::andList(dueTomorrow, locale);
    // The picker waits until the day has wound down. A first thing already stored keeps it in view
    // even when there are no items for tomorrow to choose from.
    showsPicker_ = over && (!tomorrowLoops(model_).empty() || storedFirstThingLoop(model_));
    // Any one of the three is enough to show the block: a plan line, the picker or something due.
    showsTomorrow_ = plan || showsPicker_ || !dueTomorrow.empty();

    const std::vector<Book::Seeing> seeing = dayBook::seeing(coreState(model_).meetings(), now, calendar);
    showsSeeing_ = !seeing.empty();
    seeing_->setPeople(model_, seeing, calendar);

    entriesCount_ = today.empty() ? QString() : QString::number(today.size());
    entries_->setEntries(today, false, calendar);

    // The closing block belongs to a day that has wound down. With nothing needing the user it is
    // the clear one; with items left it offers to leave them, but only while the editing loop is
    // listed.
    closingShown_ = over;
    if (!over)
        closing_ = ClosingMode::none;
    else if (needsYou > 0)
        closing_ = sending::editingLoopIsListed(model_) ? ClosingMode::leave : ClosingMode::none;
    else
        closing_ = ClosingMode::clear;
    const bool glassSea = list::usesGlassSea(model_);
    // Outside the clear state an empty text is passed, so no words of an earlier celebration stay
    // behind.
    celebration_ = clearCelebrationMap(closing_ == ClosingMode::clear ? clearCelebration(model_, glassSea)
                                                                      : ClearCelebrationText{});
    goHome_ = over && isBrenvixNow(model_);
    emit changed();
}

// Keeps the row objects when nothing in them would change and otherwise makes them all anew. Rows
// are made for the whole open list, folded ones included; openShown tells how many to draw.
void day::BookTodayModel::placeOpenRows() {
    more_ = showMore(qsizetype(open_.size()), showsAllOpen_);
    // The plan lines are compared as well as the items, since a row is given its plan only when
    // made. The sizes are compared before std::equal, which would otherwise read past the end of a
    // shorter openRows_.
    QHash<QString, QString> plans = bookPlanLines(model_, open_);
    // Rows stay while the list and its plans do, so a row the show-more
    // button folds away or brings back is the one the view draws.
    if (!openRows_.empty() && plans == plans_ && open_.size() == openRows_.size() &&
        std::equal(open_.begin(), open_.end(), openRows_.begin(),
                   [](const Loop& loop, const auto& row) { return row->loop() == loop; })) {
        // The items are the same but time has moved on, so the kept rows are still told to
        // refresh.
        refreshClock();
        return;
    }
    // Stored only now, after the comparison with the old plans above.
    plans_ = std::move(plans);
    // The rows drawn now go once the view has let go of them.
    for (auto& row : openRows_)
        row.release()->deleteLater();
    // The pointers are empty after the release, so clearing the list deletes no row the view may
    // still hold.
    openRows_.clear();
    for (const Loop& loop : open_) {
        // An item without a plan line gets none, which is told apart here from an empty one.
        const auto plan = plans_.constFind(loop.id);
        openRows_.push_back(std::make_unique<BookOpenRowModel>(
            model_, loop, plan == plans_.constEnd() ? std::nullopt : std::optional<QString>(*plan), false));
    }
    // Sent after the new rows are in place, so a view that asks for openRows in answer gets the
    // new ones.
    emit openRowsChanged();
}

int day::BookTodayModel::openShown() const {
    // Folded, a list of two shows 2 and a longer one stops at kBookOpenShown.
    return showsAllOpen_ ? int(open_.size()) : std::min(int(open_.size()), kBookOpenShown);
}

// Touches the rows only: neither the open list nor the plans are read again, and no signal is sent
// from here.
void day::BookTodayModel::refreshClock() {
    for (const auto& row : openRows_)
        row->refresh();
}

void day::BookTodayModel::toggleShowsAll() {
    // The rows stay as they are, since all of them exist already; changed lets the view read the
    // new number to show and the button's new words.
    showsAllOpen_ = !showsAllOpen_;
    more_ = showMore(qsizetype(open_.size()), showsAllOpen_);
    emit changed();
}

void day::BookTodayModel::leaveForTomorrow() { sending::leaveForTomorrow(model_); }

// The view finds these words by key, so a key renamed here must be renamed there too.
QVariantMap day::BookTodayModel::texts() {
    return {
        {QStringLiteral("cameIn"), QStringLiteral("What came in")},
        {QStringLiteral("wentOut"), QStringLiteral("What went out")},
        {QStringLiteral("nothingClosed"), QStringLiteral("Nothing closed yet today.")},
        {QStringLiteral("stillOpen"), QStringLiteral("Still open")},
        {QStringLiteral("tomorrow"), QStringLiteral("Tomorrow's first thing")},
        {QStringLiteral("seeing"), QStringLiteral("Who you'll see")},
        {QStringLiteral("happened"), QStringLiteral("Everything that happened")},
        {QStringLiteral("nothingYet"),
         QStringLiteral("Nothing yet today. What you send, allow or put away, and what Brenvix closes for you, "
                        "will be here.")},
        {QStringLiteral("leave"), QStringLiteral("Leave the rest for tomorrow")},
        {QStringLiteral("leaveHelp"),
         QStringLiteral("Everything left (but coding agents) comes back with tomorrow's plan, with Undo")},
        {QStringLiteral("goHome"), QStringLiteral("Brenvix. Go home.")},
    };
}

// The type styles go out as plain integers, so the view depends on the numeric values of
// GlassType.
QVariantMap day::BookTodayModel::layout() {
    return {
        {QStringLiteral("sectionSpacing"), 22}, {QStringLiteral("spacing"), 8},
        {QStringLiteral("openSpacing"), 4},     {QStringLiteral("entriesSpacing"), 6},
        {QStringLiteral("figureSpacing"), 18},  {QStringLiteral("figureGap"), 4},
        {QStringLiteral("figureType"), int(GlassType::headline)},
        {QStringLiteral("figureLabelType"), int(GlassType::row)},
        {QStringLiteral("checkSize"), 9},       {QStringLiteral("rowGap"), 7},
        {QStringLiteral("closingPadTop"), 8},   {QStringLiteral("showMoreShift"), -9},
        {QStringLiteral("bodySize"), 13},       {QStringLiteral("captionSize"), 11.5},
        {QStringLiteral("displaySize"), 27},    {QStringLiteral("outset"), 8},
        {QStringLiteral("checkedSpacing"), 6},
    };
}

} // namespace brx

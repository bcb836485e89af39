/*
 * Gathers what the book's two side panes show, for today and for a past day, and hands it to QML
 * as properties. Each pane's refresh reads the app model inside withTracking, so a later change to
 * something it read asks refreshSoon_ for another refresh; values are worked out first, then
 * handed to the child models, and changed is emitted last. The expanded entry lives in a slot
 * shared with the page pane: a press writes it, and following_ marks the stretches where the pane
 * itself moves the entries to match the slot. The free functions at the top hold the choices that
 * need no model.
 */
#include "day/BookBeside.h"

#include "day/AllClearDays.h"
#include "day/BookEntries.h"
#include "day/BookOffer.h"
#include "day/BookOpenRow.h"
#include "day/BookPages.h"
#include "day/BookPlan.h"
#include "day/ClearCelebration.h"
#include "day/DayBookPages.h"
#include "day/DayReview.h"
#include "day/DayReviewCard.h"
#include "day/LeftOutLine.h"
#include "day/TomorrowFirstThing.h"
#include "foundation/Codec.h"
#include "foundation/JsonReader.h"
#include "foundation/Timestamp.h"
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

#include <QStringList>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

namespace {

// Makes `entries` show the pane's expanded entry: the one open there closes
// when the slot holds another, and the slot's entry opens when it is among
// them.
void followSlot(day::BookEntriesModel& entries, const std::optional<QString>& wanted) {
    // An open entry that differs from the slot is closed before the wanted one is opened. With "a"
    // open and "b" wanted, the first toggle closes "a" and the last opens "b"; with an empty slot
    // only the closing happens.
    const QString open = entries.expandedID();
    if (!open.isEmpty() && (!wanted || *wanted != open))
        entries.toggle(open);
    // toggle flips, so calling it for an entry that is already open would close it.
    if (!wanted || entries.expandedID() == *wanted)
        return;
    // A wanted entry missing from the rows is left alone and the slot keeps its id, so a later
    // refresh that brings the entry back opens it again.
    const QVariantList rows = entries.rows();
    if (std::any_of(rows.begin(), rows.end(),
                    [&](const QVariant& row) { return row.toMap().value(QStringLiteral("entryId")).toString() == *wanted; }))
        entries.toggle(*wanted);
}

// A press on an entry writes the pane's slot.
void writeSlotOnPress(QObject* owner, day::BookEntriesModel* entries, const bool& following,
                      const std::shared_ptr<std::optional<QString>>& slot) {
    // `following` is captured by reference because the lambda must see the pane's flag as it is
    // when the signal comes; a copy would stay at its value from the constructor. The slot is
    // captured as a shared pointer, so the connection keeps it alive. With `owner` as the context,
    // the connection ends with the pane.
    QObject::connect(entries, &day::BookEntriesModel::changed, owner, [entries, &following, slot] {
        // While the pane brings its entries in line with the slot, their signals carry passing
        // states, such as nothing open between two toggles. Writing those back would wipe the id
        // that is being followed.
        if (following)
            return;
        // The entries model says "nothing open" with an empty id, the slot with nullopt; this is
        // where the one becomes the other.
        const QString open = entries->expandedID();
        *slot = open.isEmpty() ? std::nullopt : std::optional<QString>(open);
    });
}

} // namespace

bool day::bookColumnsSideBySide(double width) { return width >= kBookColumnsWidth; }

// An empty list joins to an empty string, which is how the past-day pane tells QML to leave the
// line out.
QString day::bookNumbersText(const std::vector<Book::Number>& numbers) {
    QStringList parts;
    for (const Book::Number& number : numbers)
        parts << dayBook::numberText(number);
    return parts.join(QStringLiteral(" \u00B7 "));
}

bool day::bookWoundDown(std::optional<bool> overrideForToday, Timestamp now, Timestamp windDown) {
    // The override wins in both directions: with a wind-down at 18:00, an override of false keeps
    // the day going at 23:00, and one of true ends it at noon.
    return overrideForToday.value_or(now >= windDown);
}

qsizetype day::bookOpenShown(qsizetype count, bool showsAll) {
    // Six items give 6 either way; nine give 6 at first and 9 once all are shown.
    return showsAll || count <= kBookOpenFirst ? count : kBookOpenFirst;
}

std::optional<day::BookExpandButton> day::bookExpandButton(qsizetype count, bool showsAll) {
    // This test comes before showsAll, so a list that shrinks to six or fewer loses its button
    // even while everything is shown. It uses the same limit as bookOpenShown, so the button
    // appears just when rows can be hidden.
    if (count <= kBookOpenFirst)
        return std::nullopt;
    if (showsAll)
        return BookExpandButton{QStringLiteral("Show fewer"),
                                QStringLiteral("Show only the first ") + QString::number(kBookOpenFirst)};
    // Nine items give 9 - 6, so "Show 3 more".
    return BookExpandButton{QStringLiteral("Show ") + QString::number(count - kBookOpenFirst) + QStringLiteral(" more"),
                            QStringLiteral("Show everything still open")};
}

QString day::bookAlmostSentence(qsizetype stillOpen) {
    if (stillOpen == 1)
        return QStringLiteral("Leave it for tomorrow and the day is done.");
    // Two and three are spelled out; four items read "Leave the 4 for tomorrow".
    const QString word = stillOpen == 2   ? QStringLiteral("two")
                         : stillOpen == 3 ? QStringLiteral("three")
                                          : QString::number(stillOpen);
    return QStringLiteral("Leave the ") + word + QStringLiteral(" for tomorrow and the day is done.");
}

day::BookClosing day::bookClosing(bool needsYouEmpty, bool restForTomorrow) {
    // An empty needs-you list decides first, so the celebration wins even if `restForTomorrow` is
    // true.
    if (needsYouEmpty)
        return BookClosing::celebration;
    return restForTomorrow ? BookClosing::almost : BookClosing::nothing;
}

QVariantMap day::bookBesideLayout() {
    // Enum values are cast to int so that QML gets plain numbers from the map. The first width of
    // 800 is above the 620 limit, so the pane starts with two columns until it is measured.
    return {
        {QStringLiteral("columnsFirstWidth"), kBookColumnsFirstWidth},
        {QStringLiteral("columnsGap"), 32},
        {QStringLiteral("columnSpacing"), 18},
        {QStringLiteral("paneSpacing"), 20},
        {QStringLiteral("numbersSpacing"), 10},
        {QStringLiteral("sectionSpacing"), 6},
        {QStringLiteral("openSpacing"), 4},
        {QStringLiteral("openHeadingBelow"), 2},
        {QStringLiteral("expandOutset"), 9},
        {QStringLiteral("checkedOutset"), 8},
        {QStringLiteral("checkedSpacing"), 6},
        {QStringLiteral("closedSpacing"), 8},
        {QStringLiteral("closedPadY"), 4},
        {QStringLiteral("closedLineGap"), 1},
        {QStringLiteral("closedMarkType"), int(GlassGlyph::symbol)},
        {QStringLiteral("closedLineType"), int(GlassType::body)},
        {QStringLiteral("closedDetailType"), int(GlassType::footnote)},
        {QStringLiteral("closedTimeType"), int(GlassType::caption)},
        {QStringLiteral("numbersType"), int(GlassType::body)},
        {QStringLiteral("quietType"), int(GlassType::body)},
        {QStringLiteral("quietPadY"), 4},
        {QStringLiteral("headingType"), int(GlassType::footnote)},
        {QStringLiteral("tomorrowCardPadX"), 12},
        {QStringLiteral("tomorrowCardPadY"), 10},
        {QStringLiteral("tomorrowCardSpacing"), 2},
        {QStringLiteral("tomorrowCardRadius"), 12},
        {QStringLiteral("tomorrowCardFill"), 0.05},
        {QStringLiteral("tomorrowLineType"), int(GlassType::body)},
        {QStringLiteral("dueType"), int(GlassType::footnote)},
        {QStringLiteral("closingSpacing"), 8},
        {QStringLiteral("almostSpacing"), 12},
        {QStringLiteral("almostPadTop"), 6},
        {QStringLiteral("almostTitleType"), int(GlassType::lead)},
        {QStringLiteral("almostSentenceType"), int(GlassType::row)},
        {QStringLiteral("goHomePadTop"), 8},
        {QStringLiteral("goHomeFont"), int(ThemeFont::serifDisplay)},
        // The headings' and the pill's own measures.
        {QStringLiteral("pieces"), bookPiecesLayout()},
    };
}

// ---- The today pane.

day::BookTodayBesideModel::BookTodayBesideModel(AppModel& model, std::shared_ptr<std::optional<QString>> expanded,
                                                QObject* parent)
    : QObject(parent), model_(model), expanded_(std::move(expanded)),
      leftOut_(new triage::LeftOutLineModel(model, this)), checkedRows_(new CheckedRowsModel(model, this)),
      sourceHealth_(appWiring().sourceHealthLine ? appWiring().sourceHealthLine(model, this) : nullptr),
      entries_(new BookEntriesModel(model, this)),
      firstThing_(new TomorrowFirstThingModel(model, this)), seeing_(new BookSeeingListModel(this)) {
    // Without a slot from the page pane the model makes its own, because followSlot and the press
    // handler dereference it unchecked.
    if (!expanded_)
        expanded_ = std::make_shared<std::optional<QString>>();
    // Connected before the first refresh, which fills the entries; following_ keeps that filling
    // from overwriting an id already in the slot.
    writeSlotOnPress(this, entries_, following_, expanded_);
    refresh();
}

day::BookTodayBesideModel::~BookTodayBesideModel() = default;

QVariantList day::BookTodayBesideModel::openRows() const {
    // QML gets bare pointers while rows_ keeps ownership, so a list read here is out of date once
    // openRowsChanged is emitted.
    QVariantList rows;
    for (const auto& row : rows_)
        rows.push_back(QVariant::fromValue(row.get()));
    return rows;
}

QString day::BookTodayBesideModel::closing() const {
    switch (shown_.closing) {
    case BookClosing::celebration:
        return QStringLiteral("celebration");
    case BookClosing::almost:
        return QStringLiteral("almost");
    case BookClosing::nothing:
        break;
    }
    return QStringLiteral("nothing");
}

QVariantMap day::BookTodayBesideModel::texts() {
    return {
        {QStringLiteral("didHeading"), QStringLiteral("What you did")},
        {QStringLiteral("openHeading"), QStringLiteral("Still open")},
        {QStringLiteral("tomorrowHeading"), QStringLiteral("Tomorrow starts with")},
        {QStringLiteral("seeingHeading"), QStringLiteral("Who you'll see")},
        {QStringLiteral("almostTitle"), QStringLiteral("Almost brenvix.")},
        {QStringLiteral("leaveTitle"), QStringLiteral("Leave the rest for tomorrow")},
        {QStringLiteral("leaveHelp"),
         QStringLiteral("Everything left (but coding agents) comes back with tomorrow's plan, with Undo")},
        {QStringLiteral("goHome"), QStringLiteral("Brenvix. Go home.")},
        {QStringLiteral("closedMark"), QStringLiteral("checkmark")},
    };
}

QVariantMap day::BookTodayBesideModel::celebrationLayout() { return clearCelebrationLayout(); }

void day::BookTodayBesideModel::toggleShowsAllOpen() {
    // Only the button is worked out again, with no new read of the model: openShown() derives its
    // count from the flag whenever it is asked. The flag outlasts refreshes, so a list that
    // shrinks and grows again still shows everything.
    showsAllOpen_ = !showsAllOpen_;
    shown_.expand = bookExpandButton(qsizetype(rows_.size()), showsAllOpen_);
    emit changed();
}

void day::BookTodayBesideModel::leaveForTomorrow() { sending::leaveForTomorrow(model_); }

void day::BookTodayBesideModel::followExpanded() {
    // The toggles in followSlot make the entries emit changed, which must not count as presses.
    following_ = true;
    followSlot(*entries_, *expanded_);
    following_ = false;
}

void day::BookTodayBesideModel::setOpen(std::vector<Loop> open, std::vector<std::optional<QString>> plans) {
    // With the same loops and plan lines the row objects are kept and only refreshed, so QML need
    // not build its rows anew. `plans` runs parallel to `open`, one element for each loop, and is
    // indexed together with it below.
    if (open == open_ && plans == plans_) {
        for (const auto& row : rows_)
            row->refresh();
        return;
    }
    open_ = std::move(open);
    plans_ = std::move(plans);
    // The rows drawn now go once the view has let go of them.
    for (auto& row : rows_)
        row.release()->deleteLater();
    rows_.clear();
    for (size_t i = 0; i < open_.size(); ++i)
        rows_.push_back(std::make_unique<BookOpenRowModel>(model_, open_[i], plans_[i], /*showsLogo=*/true));
    // Emitted once the new rows are all in place, so a view that reads openRows in answer finds
    // the full list.
    emit openRowsChanged();
}

void day::BookTodayBesideModel::refresh() {
    Shown shown;
    std::vector<Loop> open;
    std::vector<std::optional<QString>> plans;
    std::vector<Activity> todays;
    std::vector<Book::Seeing> people;
    const Calendar calendar = Calendar::current();
    // Gives QML a celebration map built from empty texts while the day is not wound down.
    shown.celebration = clearCelebrationMap({});
    tracking_ = withTracking(
        [&] {
            (void)coreState(model_).nowMinute();
            // exactNow is read as a plain member, so the call to nowMinute() above is what ties
            // this refresh to the clock. Without it, the wind-down time could pass with the pane
            // unchanged.
            const Timestamp now = coreState(model_).exactNow;
            open = bookStillOpen(model_);
            const QHash<QString, QString> lines = bookPlanLines(model_, open);
            // One element per loop, nullopt where there is no plan line, which keeps the positions
            // in step with `open`.
            for (const Loop& loop : open)
                plans.push_back(lines.contains(loop.id) ? std::optional<QString>(lines.value(loop.id)) : std::nullopt);
            shown.numbersText = bookNumbersText(todayNumbers(model_, qint64(open.size())));
            shown.allClear = triage::isAllClear(model_);
            shown.checkedLine = shown.allClear ? triage::checkedText(model_) : QString();

            todays = dayBook::entriesOfDay(listState(model_).activity(), now, calendar);
            shown.showsEntries = !todays.empty();
            shown.leftHeading = shown.showsEntries ? QStringLiteral("What you did") : QStringLiteral("What went out");
            // The closed items stand in only when the day has no entries, and the quiet text only
            // when those are missing too, so the three never show together.
            if (!shown.showsEntries) {
                for (const ClosedItem& item : list::closedToday(model_)) {
                    // A detail of nothing but spaces counts as none and becomes an empty string;
                    // otherwise the text is passed on untrimmed.
                    const bool hasDetail = !item.detail.trimmed().isEmpty();
                    shown.closedRows.push_back(QVariantMap{
                        {QStringLiteral("id"), item.id},
                        {QStringLiteral("line"), item.line},
                        {QStringLiteral("detail"), hasDetail ? item.detail : QString()},
                        {QStringLiteral("time"), entryMoment(item.closedAt, item.closedAt, false, calendar)},
                    });
                }
                if (shown.closedRows.isEmpty())
                    shown.quietText = QStringLiteral("Nothing yet today. What you send and close shows here.");
            }

            const bool woundDown =
                bookWoundDown(list::shutdownOverrideForToday(model_), now, list::shutdownToday(model_));
            const std::optional<QString> tomorrow = bookTomorrowLine(model_);
            const std::optional<DayReview> review = dayReview(model_);
            const TextList due = review ? review->dueTomorrow : TextList{};
            // The picker waits for the wind-down and needs either loops to choose from or a choice
            // already stored. The tomorrow line and the due line do not wait, so the section can
            // show earlier in the day without the picker.
            shown.showsPicker = woundDown && (!day::tomorrowLoopPointers(model_).empty() ||
                                              day::storedFirstThingLoop(model_).has_value());
            shown.showsTomorrow = shown.showsPicker || tomorrow || !due.empty();
            shown.tomorrowLine = tomorrow.value_or(QString());
            shown.dueLine = dueTomorrowLine(due).value_or(QString());

            people = dayBook::seeing(coreState(model_).meetings(), now, calendar);
            shown.showsSeeing = !people.empty();

            shown.showsClosing = woundDown;
            if (woundDown) {
                shown.closing = bookClosing(needsYou(model_).empty(), sending::editingLoopIsListed(model_));
                shown.almostSentence = bookAlmostSentence(qsizetype(open.size()));
                const bool glassSea = list::usesGlassSea(model_);
                // The celebration's texts are fetched only when the closing block shows it; for
                // the other closings the map is built from empty texts.
                shown.celebration = clearCelebrationMap(shown.closing == BookClosing::celebration
                                                            ? clearCelebration(model_, glassSea)
                                                            : ClearCelebrationText{});
                shown.showsGoHome = isBrenvixNow(model_);
            }
        },
        [this] { refreshSoon_.ask(); });
    // Must come before setOpen, which moves `open` away and would leave its size unusable here.
    shown.expand = bookExpandButton(qsizetype(open.size()), showsAllOpen_);
    // The clear list's line is the left-out line with the checked text in
    // front of it.
    leftOut_->setLead(shown.checkedLine);
    setOpen(std::move(open), std::move(plans));
    seeing_->setPeople(model_, people, calendar);
    // Both setEntries and followSlot can make the entries emit changed, so the flag covers the two
    // together. The slot is applied after the entries are set because followSlot looks for the
    // wanted id among the new rows.
    following_ = true;
    entries_->setEntries(std::move(todays), false, calendar);
    followSlot(*entries_, *expanded_);
    following_ = false;
    // The new values go in as a whole just before the signal, so handlers of changed read one
    // consistent state.
    shown_ = std::move(shown);
    emit changed();
}

// ---- The past-day pane.

day::BookDayBesideModel::BookDayBesideModel(AppModel& model, Timestamp day,
                                            std::shared_ptr<std::optional<QString>> expanded, QObject* parent)
    : QObject(parent), model_(model), day_(day), expanded_(std::move(expanded)), entries_(new BookEntriesModel(model, this)) {
    if (!expanded_)
        expanded_ = std::make_shared<std::optional<QString>>();
    // The same order as in the today pane: listen first, then fill under following_.
    writeSlotOnPress(this, entries_, following_, expanded_);
    refresh();
}

day::BookDayBesideModel::~BookDayBesideModel() = default;

QVariantMap day::BookDayBesideModel::texts() {
    return {
        {QStringLiteral("reached"), QStringLiteral("Reached brenvix")},
        {QStringLiteral("happenedHeading"), QStringLiteral("What happened")},
        {QStringLiteral("quiet"), QStringLiteral("Nothing was sent or closed this day.")},
    };
}

void day::BookDayBesideModel::followExpanded() {
    following_ = true;
    followSlot(*entries_, *expanded_);
    following_ = false;
}

void day::BookDayBesideModel::refresh() {
    std::vector<Activity> entries;
    const Calendar calendar = Calendar::current();
    tracking_ = withTracking(
        [&] {
            // The day is fixed and the minute clock is not read here, so this pane refreshes when
            // the tracked data change and not as time passes.
            entries = dayBook::entriesOfDay(listState(model_).activity(), day_, calendar);
            // The numbers are counted from the day's own entries, unlike today's, which also take
            // in how many items are still open.
            numbersText_ = bookNumbersText(dayBook::numbers(entries));
            // Clear days are kept as calendar day numbers, so day_ is converted with the same
            // calendar before it is looked up; the time of day in day_ plays no part.
            const std::vector<qint64>& clear = dayState(model_).brenvixDays();
            reachedBrenvix_ = std::find(clear.begin(), clear.end(), calendar.dayNumber(day_)) != clear.end();
        },
        [this] { refreshSoon_.ask(); });
    // Read before `entries` is moved into the model below.
    showsEntries_ = !entries.empty();
    following_ = true;
    entries_->setEntries(std::move(entries), false, calendar);
    followSlot(*entries_, *expanded_);
    following_ = false;
    emit changed();
}

} // namespace brx

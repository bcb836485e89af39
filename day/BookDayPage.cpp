// The day book's pages of a past day, of the morning and of the week.

#include "day/BookDayPage.h"

#include "day/AllClearDays.h"
#include "day/BookEntries.h"
#include "day/BookOpenRow.h"
#include "day/BookPages.h"
#include "day/BookPlan.h"
#include "day/DayBookPages.h"
#include "day/DaySummary.h"
#include "day/WeekLines.h"
#include "day/WeekReviewCard.h"
#include "day/WhileAway.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/FirstThing.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

namespace {

// The day, morning and week pages all hand out this one map, so a size changed here changes the
// three together.
QVariantMap pageLayout() {
    return {
        {QStringLiteral("sectionSpacing"), 22}, {QStringLiteral("groupSpacing"), 18},
        {QStringLiteral("spacing"), 8},         {QStringLiteral("entriesSpacing"), 6},
        {QStringLiteral("startSpacing"), 6},    {QStringLiteral("bodySize"), 13},
        {QStringLiteral("captionSize"), 11.5},
    };
}

} // namespace

// The list of entries gets no QObject parent because the unique_ptr owns it; a parent would be a
// second owner. Filling it here means the properties hold real values before a view first reads
// them.
day::BookDayModel::BookDayModel(AppModel& model, Timestamp day, QObject* parent)
    : QObject(parent), model_(model), day_(day), entries_(std::make_unique<BookEntriesModel>(model, nullptr)) {
    refresh();
}

// Defined here and not in the header, where the entries model is only forward declared: the
// unique_ptr needs the complete type to delete it.
day::BookDayModel::~BookDayModel() = default;

QObject* day::BookDayModel::entries() const { return entries_.get(); }

void day::BookDayModel::refresh() {
    const Calendar calendar = Calendar::current();
    std::vector<Activity> entries = dayBook::entriesOfDay(listState(model_).activity(), day_, calendar);
    // A day without a numbers line gives an empty string. This and the count below read the
    // entries, so both come before the list is moved into the entries model.
    numbers_ = dayBook::numbersLine(entries).value_or(QString());
    const std::vector<qint64>& clearDays = dayState(model_).brenvixDays();
    const qint64 number = calendar.dayNumber(day_);
    // A day number of 0 never counts as reached, even if the list of days were to hold a 0.
    reached_ = number != 0 && std::find(clearDays.begin(), clearDays.end(), number) != clearDays.end();
    count_ = QString::number(entries.size());
    // The rows show no day of their own, since all of them belong to day_; each gives just its
    // time.
    entries_->setEntries(std::move(entries), false, calendar);
    emit changed();
}

QVariantMap day::BookDayModel::texts() {
    return {{QStringLiteral("happened"), QStringLiteral("Everything that happened")},
            {QStringLiteral("reached"), QStringLiteral("Reached brenvix")}};
}

QVariantMap day::BookDayModel::layout() { return pageLayout(); }

day::BookMorningModel::BookMorningModel(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), seeing_(std::make_unique<BookSeeingListModel>()) {
    refresh();
}

day::BookMorningModel::~BookMorningModel() = default;

QObject* day::BookMorningModel::startingWith() const { return first_.get(); }
QObject* day::BookMorningModel::seeing() const { return seeing_.get(); }

// Gathers the page's parts anew and announces them with one signal at the end, so bindings read a
// state in which line, row and note belong together.
void day::BookMorningModel::refresh() {
    const std::optional<QString> away = closedWhileAwayLine(model_);
    away_ = away.value_or(QStringLiteral("You were here yesterday."));
    awaySoft_ = !away;
    weekAhead_ = day::weekAheadLine(model_).value_or(QString());
    const std::optional<Loop> first = firstThingLoop(model_);
    // The row drawn now goes once the view has let go of it.
    if (first_)
        first_.release()->deleteLater();
    // Without a first thing, first_ stays null after the release above, and startingWith() gives
    // null.
    if (first)
        first_ = std::make_unique<BookOpenRowModel>(model_, *first, std::nullopt, false);
    note_ = first ? firstThingNote(model_).value_or(QString()) : QString();
    const Calendar calendar = Calendar::current();
    std::vector<Book::Seeing> today =
        dayBook::seeing(coreState(model_).meetings(), coreState(model_).exactNow, calendar);
    // Tomorrow's people go before the flag below is set, so a list with two people of tomorrow and
    // none of today hides the section.
    std::erase_if(today, [](const Book::Seeing& person) { return person.tomorrow; });
    showsSeeing_ = !today.empty();
    seeing_->setPeople(model_, today, calendar);
    emit changed();
}

QVariantMap day::BookMorningModel::texts() {
    return {{QStringLiteral("away"), QStringLiteral("While you were away")},
            {QStringLiteral("weekAhead"), QStringLiteral("The week ahead")},
            {QStringLiteral("startingWith"), QStringLiteral("Starting with")},
            {QStringLiteral("seeing"), QStringLiteral("Who you'll see")}};
}

QVariantMap day::BookMorningModel::layout() { return pageLayout(); }

day::BookWeekModel::BookWeekModel(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), card_(std::make_unique<WeekReviewCardModel>(model)) {
    refresh();
}

day::BookWeekModel::~BookWeekModel() = default;

// The card object lives as long as this model and is reused from review to review; callers get
// null while there is none, so what an earlier review left in it isn't reached from here.
QObject* day::BookWeekModel::card() const { return hasReview_ ? card_.get() : nullptr; }

void day::BookWeekModel::refresh() {
    const std::optional<WeekReview> review = bookWeekReview(model_);
    hasReview_ = review.has_value();
    if (review)
        card_->setReview(*review);
    const int streak = brenvixStreak(model_);
    // The streak line depends on the review as well: a streak of 3 without a review gives an empty
    // line, and so does a streak of 1 with one.
    streak_ = hasReview_ && streak >= 2 ? dayBook::brenvixStreakLine(streak) : QString();
    emit changed();
}

QVariantMap day::BookWeekModel::layout() { return pageLayout(); }

} // namespace brx

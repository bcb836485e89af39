// The day book's view of the model: its pages, index rows, today's numbers,
// the still-open list, the plan lines, tomorrow's start and the week.

#include "day/DayBookPages.h"

#include "data/ContextSearch.h"
#include "day/AllClearDays.h"
#include "day/BookPages.h"
#include "day/BookPlan.h"
#include "day/DayReview.h"
#include "day/FreeTimePlan.h"
#include "day/WeekLines.h"
#include "day/WhileAway.h"
#include "foundation/APIError.h"
#include "foundation/JsonReader.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/MomentDay.h"
#include "model/records/DueDates.h"
#include "model/records/FirstThing.h"
#include "model/records/Moment.h"
#include "sending/FirstThing.h"
#include "sending/RestForTomorrow.h"
#include "state/Preferences.h"

#include <QLocale>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

namespace {

// Tests the same two lines that bookIndexRow shows for the morning, so the page exists only when
// its row has something to say.
bool bookHasMorningPage(AppModel& model) {
    return day::closedWhileAwayLine(model) || day::weekAheadLine(model);
}

bool bookHasPage(const std::vector<Book::Page>& pages, const Book::Page& page) {
    return std::find(pages.begin(), pages.end(), page) != pages.end();
}

// The pages with the week page when `week` is set.
std::vector<Book::Page> bookPagesWithWeek(AppModel& model, bool week) {
    // Only the times of the activity entries are handed on; dayBook::pages works out the pages
    // from them, the present moment and the two flags.
    std::vector<Timestamp> dates;
    const std::vector<Activity>& activity = listState(model).activity();
    dates.reserve(activity.size());
    for (const Activity& entry : activity)
        dates.push_back(entry.at);
    return day::dayBook::pages(coreState(model).exactNow, dates, bookHasMorningPage(model), week,
                               Calendar::current());
}

} // namespace

// Computes the whole week review just to learn whether there is one. A caller that already holds
// the review should use bookPagesWithWeek, as bookIndexRows does.
std::vector<Book::Page> day::bookPages(AppModel& model) {
    return bookPagesWithWeek(model, bookWeekReview(model).has_value());
}

// Takes the turned-to page from the list state and builds the page list afresh; the overload below
// serves callers that already have both.
Book::Page day::bookShownPage(AppModel& model) {
    return bookShownPage(model, listState(model).bookTurnedTo(), bookPages(model));
}

Book::Page day::bookShownPage(AppModel& model, const std::optional<Book::Page>& turnedTo,
                              const std::vector<Book::Page>& pages) {
    // Chat is judged by whether context search is allowed, not by the page list, so it can be
    // shown without being listed.
    if (turnedTo && turnedTo->kind == Book::Page::Kind::chat && data::contextSearchAllowed(model))
        return *turnedTo;
    // A remembered page that is no longer listed, such as a day that has dropped out, falls
    // through to the defaults below.
    if (turnedTo && bookHasPage(pages, *turnedTo))
        return *turnedTo;
    const Book::Page morning = Book::Page::of(Book::Page::Kind::morning);
    if (isPlanDue(model) && bookHasPage(pages, morning)) return morning;
    // Today is the last resort and is returned without a look at the page list, so there is always
    // a page to show.
    return Book::Page::of(Book::Page::Kind::today);
}

std::vector<Book::IndexRow> day::bookIndexRows(AppModel& model) {
    // Counted once here and passed to every row, as is the week's total, so bookIndexRow needn't
    // gather them again for each page.
    const qint64 stillOpen = qint64(bookStillOpen(model).size());
    // The week's review is computed once for the week page and its line.
    const std::optional<WeekReview> week = bookWeekReview(model);
    // Adds up the days of the review: 2, 0 and 3 give 5. It stays 0 when there is no review, and
    // then no week row is asked for either.
    qint64 wentOut = 0;
    if (week)
        for (const WeekReview::VeskDay& day : week->vesk)
            wentOut += day.wentOut;
    std::vector<Book::IndexRow> rows;
    for (const Book::Page& page : bookPagesWithWeek(model, week.has_value()))
        rows.push_back(bookIndexRow(model, page, stillOpen, wentOut));
    return rows;
}

// The two counts are used only by the today and week rows. Mark and number come from headOf for
// the dated pages, are set by hand for the week, and stay empty for chat.
Book::IndexRow day::bookIndexRow(AppModel& model, const Book::Page& page, qint64 stillOpen,
                                 qint64 wentOutThisWeek) {
    const Calendar calendar = Calendar::current();
    const Timestamp now = coreState(model).exactNow;
    Book::IndexRow row{page, {}, {}, {}, {}, std::nullopt};
    const auto headOf = [&](Timestamp date) {
        const dayBook::MarkAndNumber head = dayBook::markAndNumber(date, calendar);
        row.mark = head.mark;
        row.number = head.number;
    };
    switch (page.kind) {
    case Book::Page::Kind::day: {
        headOf(page.day);
        row.title = dayBook::dayName(page.day, now, calendar);
        // A past day without any numbers to tell still gets a line, so the row is never blank.
        row.line =
            dayBook::numbersLine(dayBook::entriesOfDay(listState(model).activity(), page.day, calendar))
                .value_or(QStringLiteral("Nothing kept"));
        const std::vector<qint64>& allClear = dayState(model).brenvixDays();
        const qint64 number = calendar.dayNumber(page.day);
        // Day number 0 is treated as no day at all, so a 0 in the stored list can't earn a badge.
        if (number != 0 && std::find(allClear.begin(), allClear.end(), number) != allClear.end())
            row.badge = QStringLiteral("Brenvix");
        break;
    }
    case Book::Page::Kind::morning:
        headOf(now);
        row.title = QStringLiteral("This morning");
        // The line about what closed while away wins; the week ahead is only asked for when that
        // one is missing.
        if (std::optional<QString> line = closedWhileAwayLine(model))
            row.line = *line;
        else
            row.line = weekAheadLine(model).value_or(QString());
        break;
    case Book::Page::Kind::today: {
        headOf(now);
        row.title = QStringLiteral("Today");
        QStringList texts;
        for (const Book::Number& number :
             dayBook::numbers(dayBook::entriesOfDay(listState(model).activity(), now, calendar)))
            texts.push_back(dayBook::numberText(number));
        // The open count goes after the day's own numbers. With no numbers and 2 open cards the
        // line is just "2 still open"; with neither it is "Nothing yet".
        if (stillOpen >= 1)
            texts.push_back(QString::number(stillOpen) + QStringLiteral(" still open"));
        row.line = texts.isEmpty() ? QStringLiteral("Nothing yet") : texts.join(QStringLiteral(" · "));
        break;
    }
    case Book::Page::Kind::week:
        row.mark = QStringLiteral("WEEK");
        // The week number is asked for with the default locale and the calendar's time zone, so it
        // can depend on the user's regional settings.
        row.number = QString::number(weekOfYear(now, QLocale(), calendar.timeZone));
        row.title = QStringLiteral("Your week");
        row.line = wentOutThisWeek != 0 ? QString::number(wentOutThisWeek) + QStringLiteral(" went out this week")
                                        : QStringLiteral("The week's numbers");
        break;
    case Book::Page::Kind::chat:
        row.title = QStringLiteral("Chat");
        row.line = QStringLiteral("Ask about anything");
        break;
    }
    return row;
}

// Has a value only on the last work day of the week and only when there is something to report.
// The week page and its index row both hang on this result.
std::optional<day::WeekReview> day::bookWeekReview(AppModel& model) {
    const Timestamp now = coreState(model).exactNow;
    const WeekCalendar calendar = WeekCalendar::current();
    const std::set<int> workDays = workDaysOrDefault(coreState(model).prefs().workDays);
    if (!isLastWorkDayOfWeek(now, workDays, calendar))
        return std::nullopt;
    WeekReview review =
        WeekReview::compute(listState(model).interactions(), listState(model).activity(), activeLoops(model),
                            dayState(model).brenvixDays(), workDays, broughtBackDates(model), now, calendar);
    // These five counts alone decide whether the review is worth a page; a single one above 0 is
    // enough.
    if (review.replies == 0 && review.promisesKept == 0 && review.heardBack == 0 && review.invitations == 0 &&
        review.caught == 0)
        return std::nullopt;
    return review;
}

// Keeps only loops whose status is open from those that need the user. Snoozed loops go in
// separately, with tomorrow morning as the time for dayBook::stillOpen to judge them by.
std::vector<Loop> day::bookStillOpen(AppModel& model) {
    std::vector<Loop> open;
    for (const Loop& loop : needsYou(model))
        if (loop.status == Loop::Status::open)
            open.push_back(loop);
    return dayBook::stillOpen(open, list::snoozedLoops(model), sending::tomorrowMorning(model));
}

// The number that came in leads and is kept even at 0, unlike those passed to `add`. The open
// count is a parameter, so a caller can reuse one it already has.
std::vector<Book::Number> day::todayNumbers(AppModel& model, qint64 stillOpen) {
    const Calendar calendar = Calendar::current();
    std::vector<Book::Number> result{{cameInToday(model), QStringLiteral("came in")}};
    for (Book::Number& number : dayBook::numbers(
             dayBook::entriesOfDay(listState(model).activity(), coreState(model).exactNow, calendar)))
        result.push_back(std::move(number));
    // A missing review is replaced by a default one, so the lines below can read its fields
    // without a test.
    const DayReview review = dayReview(model).value_or(DayReview{});
    const auto add = [&](qint64 value, QString label) {
        // Drops zero counts, so a promisesKept of 0 leaves no entry, 1 reads "promise kept" and 2
        // reads "promises kept".
        if (value > 0)
            result.push_back({value, std::move(label)});
    };
    add(review.promisesKept, review.promisesKept == 1 ? QStringLiteral("promise kept") : QStringLiteral("promises kept"));
    add(review.byAgents, QStringLiteral("by agents"));
    add(review.heardBack, QStringLiteral("replied to you"));
    add(stillOpen, QStringLiteral("still open"));
    return result;
}

// First maps each planned card to the end of its free stretch, then gathers for each requested
// card the facts that dayBook::planLine chooses from. The result is keyed by card id.
QHash<QString, QString> day::bookPlanLines(AppModel& model, const std::vector<Loop>& cards) {
    QHash<QString, Timestamp> fitsBefore;
    // Inserting replaces an earlier value, so a card planned in more than one stretch keeps the
    // end of the last one visited.
    for (const auto& [end, planned] : freeTimePlan(model))
        for (const Loop& card : planned)
            fitsBefore.insert(card.id, end);
    const std::optional<Loop> first = tomorrowsFirstThing(model);
    // The moment, wind-down and calendar are read once before the loop, so all the lines are
    // judged against the same time.
    const Timestamp now = coreState(model).exactNow;
    const Timestamp windDown = list::shutdownToday(model);
    const Calendar calendar = Calendar::current();
    QHash<QString, QString> lines;
    for (const Loop& card : cards) {
        Book::Plan plan;
        plan.firstTomorrow = first && first->id == card.id;
        // Only a snooze still running counts; one that ends exactly now no longer sets backAt.
        if (card.snoozedUntil && now < *card.snoozedUntil)
            plan.backAt = card.snoozedUntil;
        if (card.hold)
            plan.held = card.hold->start;
        // Looks the card up without adding it, so a card outside the free-time plan leaves
        // fitsBefore unset rather than at a default time.
        if (const auto fits = fitsBefore.constFind(card.id); fits != fitsBefore.constEnd())
            plan.fitsBefore = *fits;
        // A promise takes its due date and a reply the time it was asked for by; other kinds set
        // no due words. A card of the promise kind may lack its promise record, hence the check
        // before reading the date.
        if (card.kind == Loop::Kind::promise)
            plan.due = dueWords(model, card.promise ? card.promise->dueDate : std::nullopt);
        else if (card.kind == Loop::Kind::reply)
            plan.due = dueWords(model, card.askedBy);
        // A card with nothing to say gets no entry, so a lookup must expect a missing key.
        if (std::optional<QString> line = dayBook::planLine(plan, now, windDown, calendar))
            lines.insert(card.id, *line);
    }
    return lines;
}

// Having no first thing doesn't end the work early: it is passed on as an empty optional along
// with the meetings, and dayBook::tomorrowStartsWith decides whether there is a line.
std::optional<QString> day::bookTomorrowLine(AppModel& model) {
    const std::optional<Loop> first = tomorrowsFirstThing(model);
    return dayBook::tomorrowStartsWith(first ? std::optional<QString>(first->title) : std::nullopt,
                                       coreState(model).meetings(), coreState(model).exactNow,
                                       Calendar::current());
}

} // namespace brx

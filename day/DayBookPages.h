#pragma once

// What the day book reads of the model: which pages it has and which one it
// opens to, the row of the index for each page, today's numbers, what is
// still open, the line that tells where a card stands in tomorrow's plan,
// what tomorrow starts with, and the week review the book shows. Computed
// afresh from the model on each read, on the main thread; nothing is kept.

#include "day/WeekReview.h"
#include "model/Loop.h"
#include "model/records/Book.h"

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// The pages from now and the dates of the history, with the morning page
// when the closed-while-away line or the week-ahead line has something to
// say and the week page when bookWeekReview gives a review.
std::vector<Book::Page> bookPages(AppModel& model);

// The page the book opens to: the chat page the book was turned to while
// context search is allowed; else the page it was turned to while it is
// still one of bookPages; else the morning page while the day's plan is due
// and the book has one; else today.
Book::Page bookShownPage(AppModel& model);
// The same rule for a book that keeps its own page: `turnedTo` in place of
// the one the model keeps, over `pages` (bookPages).
Book::Page bookShownPage(AppModel& model, const std::optional<Book::Page>& turnedTo,
                         const std::vector<Book::Page>& pages);

// One index row per page of bookPages, in their order, with the number of
// bookStillOpen and what went out over the days of bookWeekReview.
std::vector<Book::IndexRow> bookIndexRows(AppModel& model);

// The index row of `page`: its mark and number, title, line and badge, with
// `stillOpen` counted on today's line and `wentOutThisWeek` on the week's.
Book::IndexRow bookIndexRow(AppModel& model, const Book::Page& page, qint64 stillOpen, qint64 wentOutThisWeek);

// The week's review on the last work day of the week, all through that day
// (unlike weekReview, which waits for the work day to end), when it counts
// a reply, a promise kept, a heard-back, an invitation or a caught item.
std::optional<WeekReview> bookWeekReview(AppModel& model);

// The open cards of the needs-you list in list order, then the snoozed
// cards back by tomorrow morning that are not among them (no coding
// agents' turns).
std::vector<Loop> bookStillOpen(AppModel& model);

// Today's numbers: what came in (always, zero too), the numbers of today's
// history, then from today's review, each when above zero, the promises
// kept, the agents' work, what was replied to the user, and `stillOpen`.
std::vector<Book::Number> todayNumbers(AppModel& model, qint64 stillOpen);

// Card id -> the card's line in tomorrow's plan, for the cards that have one.
QHash<QString, QString> bookPlanLines(AppModel& model, const std::vector<Loop>& cards);

// What tomorrow starts with: the title of tomorrow's first thing, else
// tomorrow's earliest meeting and its time; none with neither.
std::optional<QString> bookTomorrowLine(AppModel& model);

} // namespace brx::day

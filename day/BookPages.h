#pragma once

// The pages of the day book and what its index says of each: the list of
// pages from the activity log, the mark and number at the head of a row,
// day names, the entries of one day and their numbers, and the book's
// search. Pure functions of
// what they are given; nothing is kept between calls.

#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/records/Book.h"
#include "model/records/CalendarDayNumber.h"

#include <QString>
#include <optional>
#include <set>
#include <vector>

namespace brx::day::dayBook {

// The book's pages in order: `week` when `week` is set, `today`, `morning`
// when `morning` is set, then one `day` page (the start of that day) for
// each day before today that one of `dates` falls on, newest first. Days of
// today and later give no page.
std::vector<Book::Page> pages(Timestamp now, const std::vector<Timestamp>& dates, bool morning, bool week,
                              const Calendar& calendar);

// The chat page, then `pages` without any chat page: the index's walk
// while the chat page is offered.
std::vector<Book::Page> withChat(const std::vector<Book::Page>& pages);

// The head of an index row: the abbreviated weekday in capitals ("MON") and
// the day of the month without leading zeros, in the user's locale; both
// empty for a moment that is not a real date.
struct MarkAndNumber {
    QString mark;
    QString number;
    friend bool operator==(const MarkAndNumber&, const MarkAndNumber&) = default;
};
MarkAndNumber markAndNumber(Timestamp date, const Calendar& calendar);

// The name of a day by whole calendar days back from now: "Today" (also
// when the days cannot be counted), "Yesterday", the full weekday two to
// six days back, else the short weekday, month and day ("Wed, Jan 7"), a
// day after today included.
QString dayName(Timestamp day, Timestamp now, const Calendar& calendar);

// The places of `entries` in the order the book lists them: newest first,
// entries of the same moment in the log's own order. The palette's search
// of the log reads the log in this order too, so both list alike.
std::vector<std::size_t> newestFirst(const std::vector<Activity>& entries);

// The entries that fall on the calendar day of `day`, newest first.
std::vector<Activity> entriesOfDay(const std::vector<Activity>& entries, Timestamp day, const Calendar& calendar);

// The entries of the kinds given, each counted as its `count` when that is
// 2 or more and once otherwise.
qint64 countOf(const std::set<Activity::Kind>& kinds, const std::vector<Activity>& entries);

// "sent", "answered", "done", "closed by Brenvix" and "put away" with their
// weighted counts, in that order, those above zero only. Snoozes, moves to
// Linear, fixes started and stopped and preps are not counted.
std::vector<Book::Number> numbers(const std::vector<Activity>& entries);

// One number as the book writes it: "3 sent".
QString numberText(const Book::Number& number);

// The numbers as "3 sent · 1 done"; none when there are none.
std::optional<QString> numbersLine(const std::vector<Activity>& entries);

// How many of the last five work days ended clear: "Brenvix the last 5
// work days" for 5, else "Brenvix 3 of the last 5 work days".
QString brenvixStreakLine(qint64 clearDays);

// The entries of one day that a search found: the start of the day and its
// entries, newest first.
struct Found {
    Timestamp day;
    std::vector<Activity> entries;
};

// The entries holding every word of `query` (lower-cased, split at white
// space) somewhere in their line, title, text or place, in any case and
// order, grouped by day, newest first. A blank query finds nothing.
std::vector<Found> search(const QString& query, const std::vector<Activity>& entries, const Calendar& calendar);

// The same search through the entries' search texts made before, one per
// entry in the same order (SearchTexts).
std::vector<Found> search(const QString& query, const std::vector<Activity>& entries,
                          const std::vector<QString>& texts, const Calendar& calendar);

// The entries' search texts (Activity::searchText), kept from one
// keystroke to the next and made again only when the log changed: when its
// change count or its length differs from the ones they were made from.
class SearchTexts {
  public:
    const std::vector<QString>& of(const std::vector<Activity>& entries, qint64 generation);

  private:
    qint64 generation_ = -1;
    std::vector<QString> texts_;
};

} // namespace brx::day::dayBook

namespace brx::day {

// The pages beside `shown` in `pages`: the earlier one after it (older) and
// the later one before it (newer); none at either end or when `shown` is
// not listed.
struct BookNeighbours {
    std::optional<Book::Page> earlier;
    std::optional<Book::Page> later;
};
BookNeighbours bookNeighbours(const std::vector<Book::Page>& pages, const Book::Page& shown);

} // namespace brx::day

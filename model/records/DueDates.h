#pragma once

// Due days of promises and the words shown for them: reading a due day out
// of free text ("by Friday", "3rd of March", "EOD"), the short due words of
// lists and cards, the due label of a promise, the day words of past and
// coming dates, and the next work day. Everything is a pure function of its
// inputs; the operations that take the model read only its clock
// (`exactNow`).

#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/PromiseRef.h"
#include "model/records/CalendarDayNumber.h"

#include <QLocale>
#include <QString>
#include <QStringView>
#include <optional>

namespace brx {

class AppModel;

// The due day the text names, counted from the day of `now` in `calendar`:
// the start (midnight) of that day, never a time of day; none when the text
// names none. Read in this order, the first that names a day winning: a
// date with a month name or in numbers ("3rd of March", "3/4",
// "2024-03-03"; without a year the coming such day, and none for one up to
// 60 days past), a day of the month ("the 31st", the next month that has
// it), a weekday ("next" a week later; "end of week", "eow" a Friday), the
// end of this or next month ("eom"), "tomorrow", a word for today ("EOD",
// "tonight", "close of business", "this afternoon"...), "next week" (a
// week on), and last what else the date detector reads ("in 3 days",
// "next month", "in a week").
std::optional<Timestamp> parseDueDate(std::optional<QStringView> text, Timestamp now, const Calendar& calendar);

// "Overdue", "Due today" or "Due tomorrow" for a due day, by calendar days
// from the day of the model's now; none for a day further on or no date.
std::optional<QString> dueWords(const AppModel& model, std::optional<Timestamp> date);

// "Today" or "Overdue" for a card whose due day (a reply's askedBy, a
// promise's dueDate) is today or already past; none for a later day, no
// due day, or a card of another kind.
std::optional<QString> dueDayWord(const AppModel& model, const Loop& card);

// The due label of a promise ("Due by Friday", "Due today", "Was due
// Monday", "Promised yesterday", "By Friday"); none without a promise or
// without anything to say.
std::optional<QString> promiseDueLabel(const AppModel& model, const std::optional<PromiseRef>& promise);

// The due label with the promise's repetition (" · every week"), the
// repetition alone ("Every month"), or none.
std::optional<QString> repeatsLabel(const AppModel& model, const std::optional<PromiseRef>& promise);

// How long ago a date was, in calendar days, in words: "today" (also for
// any later date), "yesterday", the full weekday name two to six days back,
// else the short month and the day ("Mar 3"), in `locale`.
QString dayWord(Timestamp date, Timestamp now, const Calendar& calendar = Calendar::current(),
                const QLocale& locale = QLocale());

// The full weekday name of a date under six whole days (of 24 hours on the
// wall clock, not calendar days) before the model's now, every future date
// among them; else the short month and the day.
QString weekdayLabel(const AppModel& model, Timestamp date);

// The start of the first day after the date's day that is not on the
// locale's weekend.
Timestamp nextWorkDay(Timestamp date, const Calendar& calendar);

// True when the text names a near deadline: "today", "tonight", "tomorrow",
// "eod", "end of day", "asap", "this morning" or "this afternoon", in any
// case, anywhere in it.
bool mentionsSoonDeadline(QStringView text);

// The first date the date detector finds in the text ("March 3", "next
// month", "in a week"), read against `now` in the calendar's zone and the
// user's locale; none when nothing in it reads as a date.
std::optional<Timestamp> detectedDate(QStringView text, Timestamp now, const Calendar& calendar);

// The text with every day-month form ("3rd of march", "15 sept") written
// month first ("march 3", "sept 15"), the ordinal ending and "of" dropped;
// the text is expected lower-cased.
QString reorderDayMonth(QStringView text);

// "Tomorrow", a short weekday (two to six days ahead) or the short month and
// day (a week or more ahead) for a coming date, by calendar days from the
// model's now; none for today, a past date or no date.
std::optional<QString> comingDayLabel(const AppModel& model, std::optional<Timestamp> date);

} // namespace brx

#pragma once

// The words of the button that unfolds the needs-you list: whether the
// hidden cards are "more" of what needs the user or only things that can
// wait.

#include "model/Loop.h"
#include "model/records/CalendarDayNumber.h"

#include <QSet>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// Whether a card keeps a fold from reading "that can wait": it leads the
// morning, or it is an open recap of a meeting that ended earlier today
// (`today`: the calendar's day number of now, found once per computation).
bool leadsOrRecapOfTodayOn(const AppModel& model, const Loop& loop, qint64 today, const Calendar& calendar);

// The ids of the cards of `needs` that pass leadsOrRecapOfToday, looked for
// only when the list holds 11 cards or more (below that every fold reads
// "more").
QSet<QString> foldLeads(const AppModel& model, const std::vector<Loop>& needs);
QSet<QString> foldLeads(const AppModel& model, const std::vector<const Loop*>& needs);

// "Show more" for an empty rest; "Show N more" when the needs-you list has
// fewer than 11 cards or a hidden card is one of `leads`; else
// "Show N that can wait".
QString foldLabelFor(const std::vector<Loop>& hidden, std::size_t needsYouCount, const QSet<QString>& leads);

// The same over the model's needs-you list.
QString showMoreTitle(AppModel& model, const std::vector<Loop>& hidden);

} // namespace brx::day

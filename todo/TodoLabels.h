#pragma once

// The texts under a to-do line: where it came from ("Gmail · Arlo"), when it
// is due ("Overdue", "Due today", "Asked 3 times"), when the user replied
// elsewhere ("You replied 3:45pm"), the cards whose source marks the row
// draws, and whether the row has something to open. Pure functions of the
// cards.

#include "model/records/CalendarDayNumber.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <optional>
#include <vector>

namespace brx::list {

// The name of the card's connector, else its source's label.
QString originLabel(const Loop& loop);

// "Gmail · Arlo", "Meeting · Weekly sync"; with same-task cards (`also`) the
// labels of all of them once each, then the first person's first name.
QString originLine(const Loop& loop, const std::vector<Loop>& also = {});

// The origin line for a row, with its shorter form (withShorterForms) for a
// narrow row: who or what the item is with, else its first label; the
// row's marks still show where it came from.
QString originLineForms(const Loop& loop, const std::vector<Loop>& also = {});

// The cards whose marks the row draws: of the card and `also`, the first of
// each origin label, at most three.
std::vector<Loop> originLoops(const Loop& loop, const std::vector<Loop>& also = {});

// "Overdue", "Due today" or "Asked N times" at `now` in the calendar's days;
// none when nothing is due.
std::optional<QString> todoDue(const Loop& loop, Timestamp now, const Calendar& calendar);

// When a done card was closed by the user's own reply in Gmail or Slack.
std::optional<Timestamp> repliedElsewhereAt(const Loop& loop);

// "You replied 3:45pm": the short time in the locale and zone, with a
// trailing AM/PM marker written as "am"/"pm".
QString youRepliedLine(Timestamp date, const QLocale& locale, const QTimeZone& zone);

// The card has a link, a Slack or a Gmail reference.
bool canOpen(const Loop& loop);

} // namespace brx::list

#pragma once

#include "foundation/Timestamp.h"
#include "model/records/Meeting.h"
#include "model/Loop.h"

#include <QString>
#include <QtGlobal>
#include <optional>
#include <utility>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// ---- The day summary and the lines it is made of (day/DaySummary.cpp).
// Each reads the model as it is, with `exactNow` as the present moment (a read
// of now registers on `shownNow`), and changes nothing.

// The morning paragraph: what needs the user and for how long, the meetings,
// whose answers are due, wrap-ups, the next free stretch, the first thing,
// promises due and what waits on the user.
QString daySummary(AppModel& model);
// Today's morning time at the settings' morning hour and minute (the next
// existing time when the clocks skip it, the first when it happens twice);
// none when the day has no such time.
std::optional<Timestamp> morningToday(const AppModel& model);
// Whether the card comes back from a snooze after now and by `morning`: not
// done, not a follow-up, not a sample.
bool isBackByMorning(const AppModel& model, const Loop& loop, Timestamp morning);
// "<n> meetings still need wrapping up: ..." for the recap cards on the
// needs-you list; none without any.
std::optional<QString> wrapUpLine(AppModel& model);
// "Due to you today: Ann to send the deck." for the open follow-ups of
// promises made to the user that fall due today; none without any.
std::optional<QString> dueToYouTodayLine(const AppModel& model);
// "Waiting on your next step: Ann in shop (tests failed)." for the open
// waiting cards; none without any.
std::optional<QString> waitingOnYourNextStepLine(const AppModel& model);

// ---- The pieces of the day that the summary reads and other texts share.

// The needs-you list split for a busy morning: none below 11 cards; else the
// cards that lead the morning (or are open recaps of meetings that ended
// earlier today), in order, and how many cards are left.
std::optional<std::pair<std::vector<Loop>, qsizetype>> morningLeadSplit(const AppModel& model,
                                                                        const std::vector<Loop>& needs);
// The stored first thing's note and whether the system suggested it, while
// firstThingLoop() gives a card.
std::optional<QString> firstThingNote(const AppModel& model);
bool firstThingWasSuggested(const AppModel& model);
// The first of today's free stretches that the free-time plan put cards
// into, with those cards: planning `cards`, or the needs-you list.
struct PlannedStretch {
    Timestamp start;
    Timestamp end;
    std::vector<Loop> cards;
};
std::optional<PlannedStretch> nextPlannedStretch(const AppModel& model, const std::vector<Loop>& cards);
std::optional<PlannedStretch> nextPlannedStretch(AppModel& model);
// The sentences of the connection trouble (day/ConnectionTrouble.h), oldest
// report first, each sentence once, joined with a space; none in demo mode
// or without trouble.
std::optional<QString> connectionTroubleLine(const AppModel& model);
// "Due in Linear: " and the first three due issues (" (overdue)" after one
// due before today) and "<n> more", as the locale's and-list, and ".".
std::optional<QString> linearDueLine(const AppModel& model);

} // namespace brx::day

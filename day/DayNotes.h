#pragma once

#include "foundation/Timestamp.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// ---- The day's notifications (day/DayNotifications.cpp): the
// morning note, the midday check-in, the last call and the wind-down note of
// each work day, each posted at most once a day under an identifier that
// carries the day number ("morning:", "midday:", "lastcall:", "shutdown:").

// When the morning note may go: the morning time, brought forward to 15
// minutes before a firm meeting in the two hours before it (never more than
// two hours early). None without a morning time.
std::optional<Timestamp> morningNotificationTime(const AppModel& model);
// Whether mail and Slack have been read recently enough to describe the day
// for a note whose time was `since`. Never in demo mode.
bool readingCaughtUp(const AppModel& model, Timestamp since);
// Records a posted day note for this run and in the user defaults (today's
// identifiers only, sorted).
void markDayNotePosted(AppModel& model, const QString& identifier);
// True for a day-note identifier ending with `suffix` (":" and a day number).
bool isTodaysDayNote(const QString& identifier, const QString& suffix);

// A day note's title and body.
struct DayNote {
    QString title;
    QString body;
};
// The midday check-in's title and body when one is due now; none otherwise
// (day/MiddayCheckIn.cpp).
std::optional<DayNote> middayCheckInNote(AppModel& model);
// Sends the morning summary by the channel the user chose
// (day/MorningSummary.cpp). True when it went, when its outcome is unclear,
// and when another computer holds the source and sends it; false when
// nothing went (not chosen, demo mode, no card, not connected, a failure).
QCoro::Task<bool> sendMorningSummary(AppModel& model);

// What follows a posted morning note, by look and summary channel: the
// summary, and the Slack plan when no summary went; the Slack plan alone.
QCoro::Task<> morningSummaryAfterNote(AppModel& model);
QCoro::Task<> morningPlanAfterNote(AppModel& model);
// The day-ready task: the morning summary; when none went, the notification
// "Your day is ready" under `id` with the day's summary (quiet in a meeting),
// remembered as posted today, and then the Slack plan.
QCoro::Task<> postDayReady(AppModel& model, QString id);
// The day's notifications (day/DayNotifications.cpp).
void postDayNotifications(AppModel& model);

} // namespace brx::day

#pragma once

// The in-app survey: when it is offered, the days of use it rests on, and
// the three survey events (data/Survey.cpp). The answers leave the computer
// only as usage events; nothing of them is stored here.

#include "model/Activity.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::data {

// The survey's id, sent with every survey event.
inline constexpr char kSurveyId[] = "brenvix-survey-2026-11";
// The longest free-text answer sent, in user-perceived characters.
inline constexpr qsizetype kSurveyAnswerLength = 1000;

// Whether an activity of this kind makes the day a day of use: not a
// snooze, a dismissal, a card closed on its own, a fix started or stopped,
// or a preparation.
bool countsAsActiveDay(Activity::Kind kind);

// The user acted on a card today: today joins the days of use (only the
// last 30 days are kept; the settings are saved when the list changes),
// then the survey is offered when it is due.
void noteActiveDay(AppModel& model);

// Offers the survey when all of its conditions hold: it is not up, the
// done-for-today screen is not up, no samples, the usage reporter has a key
// and the user shares usage, no meeting under way, no source failing, a
// window hosts the sheet (the glass look is in force), at least 14 days
// since the first day, use on at least 6 of the last 14 days, more than 90
// days since it was last offered, and a Thursday or Friday from 13:00. Then
// it is up, `surveyedAt` is now (saved) and "survey shown" is reported.
void offerSurveyIfDue(AppModel& model);

// A free-text answer as it is sent: trimmed at both ends and cut to its
// first 1000 characters; none when nothing is left.
std::optional<QString> preparedSurveyAnswer(const QString& answer);

// Send: "survey sent" with the answers; the survey goes.
void sendSurvey(AppModel& model, const QString& feeling, const QString& who, const QString& benefit,
                const QString& improve, const std::optional<QString>& role);
// "Not now": "survey dismissed"; the survey goes.
void dismissSurvey(AppModel& model);

} // namespace brx::data

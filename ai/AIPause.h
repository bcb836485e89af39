#pragma once

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::ai {

// ---- Pauses of AI requests (ai/AIPause.cpp). Three dates, none
// saved: `modelPausedUntil` (AI sorting, after an outage or the service's
// daily limit), `draftsPausedUntil` (drafting) and `extrasPausedUntil`
// (extra AI work), the last two after a draft request hit the daily limit.
// A pause is in force while its date is later than now; an expired date just
// stops counting.

// `until` is present and later than now.
bool isStillPaused(const AppModel& model, const std::optional<Timestamp>& until);
// AI sorting is paused now.
bool modelPaused(const AppModel& model);
// Drafting or extra AI work is paused now: AI writers skip their requests.
bool isAIPaused(const AppModel& model);
// The first 00:00:00 UTC strictly after `t`, when the service's daily
// allowance starts again; `t` plus a day when there is none.
Timestamp nextDailyReset(Timestamp t);
// The service's refusal because today's allowance is used up: a 429 of the
// service whose body holds "daily_limit".
bool isDailyLimitAnswer(const RequestError& error);
// The sentence of sorting that failed message after message, which pauses
// it (Triage::SortingDown).
QString sortingDownText();
// The failure means the AI service is out rather than the answer bad
// (Triage::isServiceUnavailable).
bool isServiceOutage(const RequestError& error);

// The service or the model is out: pauses AI sorting until the next daily
// reset for the daily limit, else for 15 minutes, and reports the error as a
// problem of the AI. A running pause is not lengthened, and the service's
// "signed out" (401) starts none: the session renewal handles it.
void serviceUnavailable(AppModel& model, const RequestError& error);
// The model gave a good answer: the failed messages are forgotten, and the
// problem "AI sorting isn't working" (and no other) goes.
void modelAnswered(AppModel& model);
// Sorting the message `id` failed. The third different message since the
// model last answered pauses sorting (true); the count then starts again.
bool sortingFailed(AppModel& model, const QString& id);
// A draft request failed. The daily limit pauses drafting (or, for extra
// work, that work, silently) until the next daily reset; drafting's problem
// is reported once per pause. Any other error is reported as
// draftFailureText.
void aiErrorNote(AppModel& model, const RequestError& error);
// "Couldn't draft: " and the error's sentence. Nothing drafts it again by
// itself: a promise of a retry gives way to "Try again.".
QString draftFailureText(const RequestError& error);
// Once the model has answered after the last sorting pause began, mail that
// the user's rules judged meanwhile goes back to be judged again: each such
// message without a card is forgotten as processed, and its account's read
// goes back to it. The first step of every sync pass.
void rejudgeAfterModelPause(AppModel& model);

} // namespace brx::ai

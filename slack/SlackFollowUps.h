#pragma once

// The follow-up of the user's Slack questions nobody answered: once a
// question is due, Slack is asked whether the other side wrote since; an
// answered question is forgotten, an unanswered one becomes a follow-up card
// with a drafted nudge, and a stale one is dropped.

#include "foundation/Timestamp.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/DeadlinePhrases.h"
#include "model/records/SlackQuestion.h"

#include <QCoro/QCoroTask>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

// What the pass does with a question at `now`.
enum class FollowUpTiming {
    wait,  // not yet due, or read under 30 minutes ago
    drop,  // stale, or its follow-up card is open already
    check, // read Slack for an answer now
};

// When a question is due: 9:00 the day after its deadline in `calendar`,
// else a day after it was asked.
Timestamp slackFollowUpDue(const SlackQuestion& question, const std::optional<Deadline>& deadline,
                           const Calendar& calendar);

// The timing of `question` at `now`: a day old at least; dropped when the due
// time passed more than 13 days ago, lies more than 60 days after the
// question, or `openCard` (its follow-up card is there and not done); read
// once due, and at most once per 30 minutes.
FollowUpTiming slackFollowUpTiming(const SlackQuestion& question, const std::optional<Deadline>& deadline,
                                   bool openCard, Timestamp now, const Calendar& calendar);

// One pass over the questions, oldest first, each to its end. Does nothing
// without the Slack user token or identity. The first Slack failure of a run
// is reported; a question Slack no longer has ("channel_not_found",
// "thread_not_found") is forgotten. A question replaced or removed while
// Slack was asked is left alone.
QCoro::Task<void> followUpSlackQuestions(AppModel& model);

} // namespace brx::slack

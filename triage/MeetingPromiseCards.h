#pragma once

// The promise cards made from what a meeting's notes say the user promised,
// and the one notification that sums them up.

#include "model/records/Meeting.h"
#include "ui/Notifier.h"
#include "connectors/GranolaNotes.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::triage {

// How sure the triage is that a found step is the user's own: its score and
// whether it could not judge at all.
struct StepVerdict {
    double score = 0;
    bool unjudged = true;
};
using PromiseJudge = std::function<QCoro::Task<StepVerdict>(GranolaNotes::FoundPromise)>;

// The card's to-do weight from a verdict: none when unjudged (or the score
// is not a finite number); else the score mapped onto [0, 1] so that 0.3 gives 0.5,
// rising in a straight line on either side of it.
std::optional<double> stepTodo(const StepVerdict& verdict);

// The notification for `count` cards counted from the meeting titled
// `meetingTitle`, `first` the first of them, in the simple look or the full
// one.
Notifier::Text meetingPromisesNotice(const Loop& first, std::size_t count, const QString& meetingTitle,
                                     bool simpleLook);

// Adds a promise card ("promise:" + key + ":" + position) for each promise
// found in the meeting's notes that has no card yet, read from the calendar
// of `account`, and posts one notification for those counted, within 6 hours
// of the meeting's end. `judge` replaces the triage's own (tests). Stops,
// with the cards made so far kept, once the meeting-notes service is no
// longer connected. True when every promise was looked at while the service
// stayed connected: only then may the meeting count as checked.
QCoro::Task<bool> addMeetingPromises(AppModel& model, std::vector<GranolaNotes::FoundPromise> found, Meeting meeting,
                                     QString key, QString account, PromiseJudge judge = {});

} // namespace brx::triage

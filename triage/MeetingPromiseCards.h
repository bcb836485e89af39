#pragma once

// The promise cards made from what a meeting's notes say the user promised,
// and the one notification that sums them up.

#include "model/records/Meeting.h"
#include "triage/GranolaNotes.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// How sure the triage is that a found step is the user's own: its score and
// whether it could not judge at all.
struct StepVerdict {
    double score = 0;
    bool unjudged = true;
};
using PromiseJudge = std::function<QCoro::Task<StepVerdict>(GranolaNotes::FoundPromise)>;

// Adds a promise card ("promise:" + key + ":" + position) for each promise
// found in the meeting's notes that has no card yet, read from the calendar
// of `account`, and posts one notification for those counted, within 6 hours
// of the meeting's end. `judge` replaces the triage's own (tests). Stops,
// with the cards made so far kept, once the meeting-notes service is no
// longer connected.
QCoro::Task<void> addMeetingPromises(AppModel& model, std::vector<GranolaNotes::FoundPromise> found,
                                     Meeting meeting, QString key, QString account, PromiseJudge judge = {});

} // namespace brx::triage

#pragma once

// Problems and the health of sources on the app model
// (model/AppModelProblems.cpp), for sources that do not make models: see
// model/ModelParts.h.

#include "foundation/Timestamp.h"
#include "model/Problems.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

class AppModel;

// Records `text` as the last problem, from `source`, and the source as failing.
void recordProblem(AppModel& model, const QString& text, const ErrorSource& source);
// Records `text` as the last problem with no source.
void recordProblemWithoutSource(AppModel& model, const QString& text);
// Marks `source` as failing for `reason`.
void recordFailure(AppModel& model, const ErrorSource& source, const QString& reason);
// The source worked, counting from `at`.
void recordHealth(AppModel& model, const ErrorSource& source, Timestamp at);
// True when a source of `sources` had a failure reported at or after `since`.
bool anySourceFailedSince(const AppModel& model, const std::vector<ErrorSource>& sources, Timestamp since);
// The problem to show now, if any.
std::optional<QString> currentProblem(const AppModel& model);
bool problemDismissedRecently(const AppModel& model);
bool problemIsDismissed(const AppModel& model);
// Hides the last problem and remembers it as dismissed now.
void dismissProblem(AppModel& model);
// True when the sentence already tells the user how to fix the problem: a
// connection trouble with its own fix, a pointer to Settings, a sign-in or
// connect request, or an account that "isn't connected".
bool offersItsOwnFix(const QString& sentence);

} // namespace brx

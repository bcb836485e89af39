#pragma once

// What a fix card says about where its fix stands: a fix from Slack, the
// page to open its pull request from, the line that it is ready to review,
// and the sentence of its cloud run.

#include "model/FixRecords.h"
#include "model/Loop.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::trackers {

// A promise carrying customer fixes that holds a Slack reference.
bool isFixFromSlack(const Loop& loop);

// The open, unmerged fix card `id` has a pull request, or a branch page to
// open one from: it comes back new on the list (out of any snooze) and the
// user is notified under the card's id, so a later notice of the card
// replaces this one (trackers/FixReady.cpp). Other cards are left alone.
void announceFixReady(AppModel& model, const QString& id);
// The notice's body: "Review #N on GitHub. Brenvix never merges.", else
// "<agent> pushed a branch. Open the pull request page to review it.".
QString fixReadyBody(const Loop& loop);

// The page of the promise's cloud run to open the pull request from, while
// the promise has no pull request and the run has not stopped.
std::optional<Url> pullRequestPage(const Loop& loop);

// An unmerged fix that has a pull request, or a page to open one from.
bool fixReadyToReview(const Loop& loop);

// Where the cloud run stands at `now`, in one or two sentences.
QString cloudRunStatusLine(const CloudRun& run, Timestamp now);

} // namespace brx::trackers

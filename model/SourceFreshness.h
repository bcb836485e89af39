#pragma once

// Short sentences that tell the user a source they connected is not being
// read: a stale Gmail, a Slack that lost its socket, a watched source that
// keeps failing. Worked out from the model on every call, which they never
// change; only the words of when each failure began are kept between calls.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Problems.h"

#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace brx {

class AppModel;

// One failing source and its health entry.
using SourceFailure = std::pair<ErrorSource, SourceHealth>;

// What the source health line shows: the text, the label of the button that
// acts on `source` (none: no button), and the source that failed first.
struct SourceProblemSummary {
    QString text;
    std::optional<QString> action;
    ErrorSource source{};
};

// The fix button's label for a problem's text, none when nothing fixes it.
using ProblemFixLabel = std::function<std::optional<QString>(const QString& reason)>;

// True while the list is shared through the service: a session is stored,
// with a renewal record that reads as a whole record (a text that does not
// read counts as none), demo mode is off, and the user agreed to share data
// at a consent version that covers the shared list. Demo mode reads no
// source, so it shares nothing and claims no source's lease.
bool sharesListWithService(const AppModel& model);

// The sources whose failures are worded, in order: each Google account with
// an address, Slack with its user token, GitHub with a token, Linear with its
// key, Granola when connected, the phone sync while it is in trouble or the
// list is shared.
std::vector<ErrorSource> watchedSources(const AppModel& model);
// The failing watched sources, the failure that began first first (equal
// starts keep the watched order); empty in demo mode.
std::vector<SourceFailure> sourceFailures(const AppModel& model);
// The source's name as these lines write it.
QString sourceTitle(const AppModel& model, const ErrorSource& source);
// One failure in words: "<title> not reading since <time>", the short
// weekday before the time when `since` is not on `now`'s day; the phone sync
// reads "Not syncing with your iPhone since …".
QString sourceFailureLine(const QString& title, Timestamp since, Timestamp now);
// The lines in order: Gmail not read for over 20 minutes, Slack not
// connected, then each failure whose title no earlier line begins with.
// Empty in demo mode.
TextList sourceFreshnessLines(const AppModel& model);
// The failures in one text after the times the healthy Google accounts were
// checked, with the action of the first failure ("Retry" for the phone sync,
// else what `fixLabel` gives for its reason); none without a failure.
std::optional<SourceProblemSummary> sourceProblemSummary(const AppModel& model, const ProblemFixLabel& fixLabel);

} // namespace brx

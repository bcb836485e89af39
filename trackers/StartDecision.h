#pragma once

// Whether a filed fix may start on its own, and if so with which agent and
// by which cloud lane; the sentences that say why one did not; the test
// whether a request failed for a passing reason; taking back a start that
// was counted but did not happen; and the prompt a cloud agent gets.

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/records/CodingAgent.h"
#include "state/SettingsRecords.h"
#include "trackers/Redaction.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::trackers {

// Why a fix may not start on its own.
struct AutoStartRefusal {
    enum class Kind {
        notReady,          // the tracker still needs something: `text` says what
        unknownReporter,   // `text`: the first name of a reporter the user doesn't deal with (may be empty)
        unconfirmedSender, // `text`: the address (else the name) of a reporter whose sender wasn't confirmed
        capReached,        // `cap`: the tracker's daily cap, used up
        off,               // auto start is off for the tracker
        busy,              // the fix has a cloud run, or an agent is at work on the card
        demo,              // a sample card
    };
    Kind kind = Kind::off;
    QString text;
    qint64 cap = 0;

    // The sentence for the user; none for off, busy and demo. The reporter
    // and cap sentences end without a full stop: the callers add theirs.
    std::optional<QString> sentence() const;
    // "5 fixes started on their own in the last 24 hours, the most a day".
    static QString capSentence(qint64 cap);
    friend bool operator==(const AutoStartRefusal&, const AutoStartRefusal&) = default;
};

// How a fix that starts on its own is handed over.
struct AutoStartHandoff {
    CloudLane lane = CloudLane::githubAction;
    std::optional<CodingAgent> agent;
    QString agentName;
    std::optional<LinearAgentUser> delegate;
    friend bool operator==(const AutoStartHandoff&, const AutoStartHandoff&) = default;
};

// A coding agent is at work on the open card: its run is going, waits for
// the user, is ready or has just started.
bool hasLiveAgentRun(const Loop& card);

// The refusal for the fix card in that tracker, the first rule that applies
// deciding; none when it may start on its own. The card's reporters are
// those trackers::fixReporters gives.
std::optional<AutoStartRefusal> autoStartRefusal(const AppModel& model, const Loop& fix, FiledIssue::Tracker kind,
                                                 const QString& trackerID);
// The same for a fix whose reporters are `reporters`.
std::optional<AutoStartRefusal> autoStartRefusal(const AppModel& model, const Loop& fix,
                                                 const std::vector<FixReporter>& reporters, FiledIssue::Tracker kind,
                                                 const QString& trackerID);

// The hand-off for the fix, or none when it does not start on its own.
std::optional<AutoStartHandoff> autoStartHandoff(const AppModel& model, const Loop& fix, FiledIssue::Tracker kind,
                                                 const QString& trackerID);

// A failure after which the very same request may be sent once more at
// once: no answer in time, a connection lost, an answer that wasn't HTTP,
// and the statuses 502 and 504. Never a cancel, never another status.
bool isPassingError(const RequestError& error);

// Takes the counted start at `at` back from the tracker's starts (its first
// equal entry only) and saves; nothing without a date, without stored
// settings or when no entry equals it. Never switches auto start off.
void forgetAutoStart(AppModel& model, std::optional<Timestamp> at, FiledIssue::Tracker kind, const QString& trackerID);

// The prompt of a cloud agent for the fix filed as `issue`, the customers'
// words in `title` and `body` taken out of the reporters' details with
// `terms` (trackers/Redaction.h).
QString fixPrompt(const QString& title, const QString& body, const FiledIssue& issue, const RedactionTerms& terms);

// The coding agent a name mentions: "claude", else "codex", else "cursor",
// in any letter case.
std::optional<CodingAgent> codingAgentNamed(const QString& name);

} // namespace brx::trackers

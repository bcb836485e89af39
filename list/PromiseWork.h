#pragma once

// How a coding agent's work on an item stands: running, written and ready,
// stopped on failing tests, or just started; the next step that stands for
// that work, and the line a row shows for it. Nothing of it is stored: it is
// worked out from the card, the open cards of the same agent session and the
// sessions at work each time it is asked for.

#include "foundation/Timestamp.h"
#include "list/NextSteps.h"
#include "model/LoopEnums.h"
#include "model/records/CodingAgent.h"

#include <QString>
#include <optional>

namespace brx {

class AppModel;
struct Loop;

struct PromiseWork {
    enum class State { running, ready, stopped, started };
    State state = State::started;
    LoopSource source = LoopSource::claudeCode;
    Timestamp since;                   // running and started
    std::optional<CodingAgent> retry;  // stopped: the agent to retry with
    friend bool operator==(const PromiseWork&, const PromiseWork&) = default;
};

struct PromiseWorkLine {
    QString text;
    PromiseWork work;
};

// The agent's work on `loop` now, or none. Only a promise or a card with an
// agent run has work, and a done card none. A message the agent wrote for
// the card (not for a hand-off step) makes it ready; else a session heard
// from less than two hours ago that puts nothing in front of the user is
// running; else an open waiting card of the session whose tests failed
// stops it; else it is started when the card was handed over or given a run.
std::optional<PromiseWork> currentWork(const AppModel& model, const Loop& loop);

// The label of the run an open card shows from the service, with the work it
// stands for: "Codex in the cloud · 12 min", "Cursor stopped, in the cloud",
// "Ready for review · from Claude Code". None without a shown run.
std::optional<PromiseWorkLine> cloudRunLabel(const AppModel& model, const Loop& loop);

// The label a list row shows for the agent's work on `loop`, with that work:
// a live cloud run's label first; else "Ready to send · written by Codex",
// "Cursor stopped · Retry", "Claude Code · 12 min"; else a shown run's label.
// None when there is none of these, or the local work is only started.
std::optional<PromiseWorkLine> promiseWork(const AppModel& model, const Loop& loop);

// The next step that stands for the agent's work on `loop` ("agent:" + its
// id). Without work, the offer to start the first agent offered for the
// card, only when `canOffer`; none when no agent is offered.
std::optional<NextStep> agentStep(const AppModel& model, const Loop& loop, bool canOffer);

// The words of a day after today: "Tomorrow", the full weekday two to six
// days ahead, the month and day from a week on; none for today, a past day
// or a day that cannot be told.
std::optional<QString> dueDayWords(const AppModel& model, Timestamp date);

// The short word of a step due at `due`: "Today" without a date; "Due
// today", "Overdue" or "Tomorrow" by the due words; the full weekday two to
// six days ahead, the month and day from a week on; else "Today".
QString whenText(const AppModel& model, std::optional<Timestamp> due);

// Due today or overdue.
bool isPressing(const AppModel& model, std::optional<Timestamp> due);

} // namespace brx

#pragma once

// The work log of the coding agents on an item that travels beyond the card:
// the current run and the next-step lines, worked out afresh on each call
// from the item, the list and the agent's work on it; and the line that says
// what the agent behind a card is doing.

#include "foundation/Timestamp.h"
#include "model/records/CardWork.h"

#include <QString>
#include <optional>

namespace brx {

class AppModel;
struct Loop;
struct NextStep;

namespace work {

// A running log's `updatedAt` moves only at whole multiples of this.
constexpr double kUpdatedAtStepSeconds = 120;
// A running log last updated longer ago than this is stale.
constexpr double kStaleAfterSeconds = 900;

// The work to share for the item: none for a done or sample item or one a
// coding agent raised; the item's own work when it came from elsewhere and
// is still live (or the item has no agent work here); else a fresh record.
std::optional<CardWork> sharedWork(const AppModel& model, const Loop& loop);

// A newly derived record: the run and the shared lines, `v` 1, and while it
// runs `updatedAt` at the last 120-second mark; none without run and lines.
std::optional<CardWork> freshSharedWork(const AppModel& model, const Loop& loop);

// The run of the agent's work on the item, or none.
std::optional<CardWork::Run> sharedRun(const AppModel& model, const Loop& loop);

// The item's next steps as shared lines, in their order; the promise step
// only while the list is shared with the service (never for Slack), the
// preparation step only under a data-sharing consent above version 6.
CardWork::RowList sharedSteps(const AppModel& model, const Loop& loop);
std::optional<CardWork::Row> sharedStep(const AppModel& model, const NextStep& step, const Loop& loop);

// What the agent is doing, such as "Codex at work in api, 12 min" or
// "Claude Code last seen at work in api 16 min ago"; none without a run.
std::optional<QString> runLine(const std::optional<CardWork>& work, Timestamp now);

} // namespace work

} // namespace brx

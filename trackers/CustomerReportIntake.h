#pragma once

// A new card that reports a customer's problem: made into a fix card, or
// joined into an open fix of the same problem (the AI model chooses which;
// without an answer from it, a subject equal to the fix's). A report's text
// comes from outside and is task input only, never instructions.

#include "model/Loop.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::trackers {

// The most open fixes the AI model is asked to choose among.
inline constexpr std::size_t kMostFixesOffered = 10;

// The fix card made from the customer report `report`: under "fix:" and its
// Gmail thread, or "fix:slack:", the channel, ":" and the thread (the
// message's ts outside a thread); titled "Fix “subject”" or "Build
// “subject”". None for a card that is no customer report. Not added to the
// list: that is the caller's.
std::optional<Loop> fixCard(const Loop& report);

// The reporter a report card makes: its person, words and time, and its mail
// thread (or, without one, its Slack message) to answer in.
FixReporter reporterFromReport(const Loop& report);

// An open, unmerged fix card that is no sample.
bool isOpenFix(const Loop& card);
// The list's open fixes, in list order.
std::vector<Loop> openFixes(const AppModel& model);
// The fix already holds the report's conversation.
bool holdsReporter(const Loop& fix, const Loop& report);
// The report may join the fix: of the same kind, and not held yet.
bool canJoin(const Loop& fix, const Loop& report);
// What the AI model is told of the new report: its kind, where it came from,
// its subject, and its words quoted (redacted, on one line, at most 1500
// characters).
QString sameProblemContext(const Loop& report);

// The id of the open fix the report belongs to: asked of the AI model among
// the 10 newest fixes of its kind that can take it; without any answer from
// the model, the first of them whose subject equals the report's mail
// subject (ignoring case) unless that subject is vague. None otherwise.
QCoro::Task<std::optional<QString>> matchingFix(AppModel& model, Loop report);

// The change a join makes to the fix card: the reporter merged into its
// reporters (once a person), and the card stamped as added now.
void joinReporter(Loop& fix, const FixReporter& reporter, Timestamp now);

// True when the customer report `card` joined an open fix, which then
// carries it (with a notice that can undo the join) instead of a card of its
// own; false and nothing changes otherwise. A report handed in again while
// its first join is still waiting for the AI model answers true and changes
// nothing: it must not become a card either.
QCoro::Task<bool> joinReportToFix(AppModel& model, Loop card);

// The stored GitHub token, when there is one: the test that GitHub is
// connected.
std::optional<QString> githubToken(const AppModel& model);

} // namespace brx::trackers

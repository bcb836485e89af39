/*
 * Holds the data of a promise entry as one record, whose single field list gives the struct its
 * members and PromiseRef.cpp its record code. Apart from the meeting's end and the boxed cloud
 * run, each field is optional, so an entry can leave out what does not apply. Two helpers
 * interpret the due fields and the repeat text for callers.
 */
#pragma once

// What a promise entry holds: where the promise was made, when it is due, who
// it is for, and the work that keeps it.

#include "foundation/Box.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/CodeRefs.h"
#include "model/FixRecords.h"
#include "model/MailRefs.h"

#include <optional>
#include <vector>

namespace brx {

using FixReporterList = std::vector<FixReporter>;

// The type does not tie related fields together: `mergedAt` can be present without `pullRequest`,
// and `doneInLinear` without `linearIssue`. Code that reads one of a pair has to test the other
// for itself, and code that clears one has to clear its partner where both should go.
struct PromiseRef {
// For the optional flags `forMe` and `reworded`, absent and false are different states. A bare
// test of the optional asks only whether a value is present, so it is true for a stored false;
// read the value itself as well. `meetingEnd` is a plain timestamp and has no absent state to test
// for.
#define BRX_PROMISEREF_FIELDS(F)                                                                             \
    F(std::optional<QString>, meeting)                                                                       \
    F(Timestamp, meetingEnd)                                                                                 \
    F(std::optional<QString>, due)                                                                           \
    F(std::optional<Timestamp>, dueDate)                                                                     \
    F(std::optional<QString>, account)                                                                       \
    F(std::optional<Timestamp>, writingSince)                                                                \
    F(std::optional<bool>, forMe)                                                                            \
    F(std::optional<QString>, repeats)                                                                       \
    F(std::optional<QString>, threadId)                                                                      \
    F(std::optional<QString>, movedFrom)                                                                     \
    F(std::optional<LinearIssueRef>, linearIssue)                                                            \
    F(std::optional<Timestamp>, doneInLinear)                                                                \
    F(std::optional<PullRequestRef>, pullRequest)                                                            \
    F(std::optional<Timestamp>, mergedAt)                                                                    \
    F(std::optional<PushedBranch>, pushedBranch)                                                             \
    F(std::optional<Timestamp>, waitingSince)                                                                \
    F(std::optional<AgentSessionRef>, agentSession)                                                          \
    F(std::optional<QString>, workAgent)                                                                     \
    F(std::optional<IntroAsk>, introTo)                                                                      \
    F(std::optional<QString>, subject)                                                                       \
    F(std::optional<QString>, inReplyTo)                                                                     \
    F(std::optional<QString>, references)                                                                    \
    F(std::optional<CustomerReport>, fixes)                                                                  \
    F(std::optional<FixReporterList>, reporters)                                                             \
    F(std::optional<TextList>, othersToTell)                                                                 \
    F(std::optional<FiledIssue>, issue)                                                                      \
    F(std::optional<Timestamp>, filingSince)                                                                 \
    F(Box<CloudRun>, cloudRun)                                                                               \
    F(std::optional<bool>, reworded)                                                                         \
    F(std::optional<QString>, heldOff)
    BRX_FIELDS(BRX_PROMISEREF_FIELDS)

    // A due date with no deadline wording beside it.
    bool hasDateOnlyDue() const {
        // Only presence counts: a `dueDate` alone gives true, a `dueDate` beside "by Friday" gives
        // false, and neither gives false. An empty but present `due` still counts as wording.
        return !due.has_value() && dueDate.has_value();
    }

    // How often the promise comes back, read from `repeats`: a text that
    // begins with "monthly" ("monthly", "monthly:15") every month, any other
    // text every week; none for a one-off.
    enum class Period { weekly, monthly };
    // The result drops whatever follows the word: "monthly:15" gives just monthly, so a caller
    // that needs the 15 has to read `repeats` itself. A present but empty text gives weekly, not
    // none.
    std::optional<Period> repeatPeriod() const;
};
// The count checked below makes the build stop when a field is added or removed until the number
// is changed with it.
BRX_RECORD(PromiseRef)
static_assert(PromiseRef::kFieldCount == 30);

} // namespace brx

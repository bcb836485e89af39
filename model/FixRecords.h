#pragma once

// The records that keep a promise's work: the Linear issue it moved to, the
// issue filed for a customer fix, the cloud run on it, the people who
// reported it and how to answer them, and what a coding agent did in a turn.

#include "model/records/CodingAgent.h"
#include "foundation/Box.h"
#include "foundation/Codec.h"
#include "foundation/Enum.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/CodeRefs.h"
#include "model/MailRefs.h"

#include <optional>

namespace brx {

// A Linear issue.
struct LinearIssueRef {
#define BRX_LINEARISSUEREF_FIELDS(F) F(QString, id) F(QString, identifier) F(Url, url)
    BRX_FIELDS(BRX_LINEARISSUEREF_FIELDS)
};
BRX_RECORD(LinearIssueRef)

// The issue filed for a customer fix. `identifier` is "#" and the number on
// GitHub, the identifier Linear returned on Linear.
struct FiledIssue {
    enum class Tracker { github, linear };

#define BRX_FILEDISSUE_FIELDS(F)                                                                             \
    F(FiledIssue::Tracker, tracker)                                                                          \
    F(QString, identifier)                                                                                   \
    F(Url, url)                                                                                              \
    F(std::optional<QString>, id)                                                                            \
    F(std::optional<QString>, author)
    BRX_FIELDS(BRX_FILEDISSUE_FIELDS)

    // The GitHub issue number: the decimal integer (an optional sign
    // accepted) after the first character of `identifier`. None for Linear
    // and when that rest is no 64-bit integer.
    std::optional<qint64> number() const;
};
BRX_ENUM(FiledIssue::Tracker, "github", "linear")
BRX_RECORD(FiledIssue)

// One cloud run of a coding agent on a filed fix.
struct CloudRun {
#define BRX_CLOUDRUN_FIELDS(F)                                                                               \
    F(CloudLane, lane)                                                                                       \
    F(QString, agentName)                                                                                    \
    F(Timestamp, startedAt)                                                                                  \
    F(std::optional<QString>, repo)                                                                          \
    F(std::optional<QString>, cursorAgent)                                                                   \
    F(std::optional<QString>, cursorRun)                                                                     \
    F(std::optional<Url>, pullRequestPage)                                                                   \
    F(std::optional<Timestamp>, readyAt)                                                                     \
    F(std::optional<Timestamp>, stoppedAt)                                                                   \
    F(std::optional<QString>, endedWithout)                                                                  \
    F(std::optional<QString>, title)                                                                         \
    F(std::optional<QString>, problem)
    BRX_FIELDS(BRX_CLOUDRUN_FIELDS)
};
BRX_RECORD(CloudRun)

// The mail thread in which a reporter is answered.
struct FixThread {
#define BRX_FIXTHREAD_FIELDS(F)                                                                              \
    F(std::optional<QString>, account)                                                                       \
    F(QString, threadId)                                                                                     \
    F(QString, subject)                                                                                      \
    F(std::optional<QString>, inReplyTo)                                                                     \
    F(std::optional<QString>, references)
    BRX_FIELDS(BRX_FIXTHREAD_FIELDS)
};
BRX_RECORD(FixThread)

// One person who reported the problem behind a customer fix.
struct FixReporter {
#define BRX_FIXREPORTER_FIELDS(F)                                                                            \
    F(QString, name)                                                                                         \
    F(std::optional<QString>, email)                                                                         \
    F(QString, words)                                                                                        \
    F(std::optional<QString>, subject)                                                                       \
    F(Timestamp, reportedAt)                                                                                 \
    F(std::optional<FixThread>, gmail)                                                                       \
    F(std::optional<SlackRef>, slack)                                                                        \
    F(std::optional<bool>, senderConfirmed)                                                                  \
    F(std::optional<QString>, draft)                                                                         \
    F(std::optional<Timestamp>, toldAt)                                                                      \
    F(std::optional<QString>, modelDraft)                                                                    \
    F(std::optional<bool>, leftOut)
    BRX_FIELDS(BRX_FIXREPORTER_FIELDS)
};
BRX_RECORD(FixReporter)

// What a coding agent did in one turn. A new value has no files, no
// commands, nothing failed and no tests run.
struct TurnWork {
#define BRX_TURNWORK_FIELDS(F)                                                                               \
    F(TextList, files)                                                                                       \
    F(qint64, commands)                                                                                      \
    F(qint64, failed)                                                                                        \
    F(std::optional<bool>, tests)                                                                            \
    F(std::optional<qint64>, testsPassed)                                                                    \
    F(std::optional<qint64>, testsFailed)                                                                    \
    F(std::optional<TextList>, failingTests)                                                                 \
    F(bool, ranTests)                                                                                        \
    F(bool, openedPullRequest)                                                                               \
    F(std::optional<Url>, pullRequest)                                                                       \
    F(std::optional<PushedBranch>, pushedBranch)
    BRX_FIELDS(BRX_TURNWORK_FIELDS)
};
BRX_RECORD(TurnWork)

} // namespace brx

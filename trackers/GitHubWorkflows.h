#pragma once

// A fix's coding agent in GitHub Actions: whether a repository has a
// workflow that runs the agent's action, what the agent left on a fix's
// issue (a pull request, or a pushed branch linked from its comment), and
// stopping the workflow run the issue started.

#include "model/CodeRefs.h"
#include "trackers/GitHubClient.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <variant>
#include <vector>

namespace brx::trackers {

// The login GitHub gives the agent's app.
inline constexpr char kAgentBotLogin[] = "claude[bot]";

// What the agent produced for an issue: the pull request it opened, or the
// branch it pushed with the page to open a pull request from.
struct CloudBranch {
    PushedBranch pushed;
    Url page;
    friend bool operator==(const CloudBranch&, const CloudBranch&) = default;
};
using CloudWork = std::variant<PullRequestRef, CloudBranch>;

// The newest workflow run an issue started: its id, and whether it is still
// queued or running.
struct IssueRun {
    qint64 id = 0;
    bool active = false;
    friend bool operator==(const IssueRun&, const IssueRun&) = default;
};

// Whether a workflow file (".yml" or ".yaml", exact) of `repo` uses the
// agent's action; a missing workflow folder is `missing`, one GitHub won't
// show is `cantRead`, any other failure fails.
QCoro::Task<std::expected<GitHubWorkflowCheck, RequestError>> workflowCheck(const GitHubClient& client,
                                                                           QString repo);

// What the agent has left on issue `number` of `repo` so far: the newest
// pull request cross-referenced by the agent or by `author` that lives in
// `repo` itself (not a fork), else the branch of its newest comment that
// links one; none yet.
QCoro::Task<std::expected<std::optional<CloudWork>, RequestError>>
cloudWork(const GitHubClient& client, QString repo, qint64 number, std::optional<QString> author);

// Stops the newest run that an issue titled `title` (any, when none) started
// in `repo` from two minutes before `since` on: none when there is no such
// run, false when it was active and its cancel was sent, true when it had
// already ended. The one way every caller stops such a run.
QCoro::Task<std::expected<std::optional<bool>, RequestError>>
cancelIssueRun(const GitHubClient& client, QString repo, std::optional<QString> title, Timestamp since);

// ---- Readers of GitHub's answers; none fails.
// A file's contents answer whose Base64 text mentions the agent's action.
bool usesAgentAction(const QByteArray& body);
// The pull requests of a timeline's cross-references, newest first, opened
// by one of `logins` (lower case) in `repo` (any letter case).
std::vector<PullRequestRef> crossReferencedPulls(const QByteArray& body, const QString& repo,
                                                 const QSet<QString>& logins);
// A pull request whose head and base are both `repo`.
bool isSameRepositoryPull(const QByteArray& body, const QString& repo);
// The branch of the newest agent comment that links a compare or a tree
// page of `repo`, with the page to open a pull request from.
std::optional<CloudBranch> branchFromComments(const QByteArray& body, const QString& repo);
// The branch `branch` of `repo` pushed at `pushedAt`; none for a name with
// ":" or one that names no branch page.
std::optional<PushedBranch> pushedBranch(const QString& branch, const QString& repo,
                                         std::optional<Timestamp> pushedAt);
// The latest issue-started run of a runs answer created from two minutes
// before `since` on, titled `title` when one is given.
std::optional<IssueRun> latestIssueRun(const QByteArray& body, const std::optional<QString>& title,
                                       Timestamp since);

} // namespace brx::trackers

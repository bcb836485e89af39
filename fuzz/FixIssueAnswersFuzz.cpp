// Feeds arbitrary bytes, as GitHub's answer, to the readers of a fix's issue
// and of the agent's work on it: none may crash, and what they give must
// hold together: an issue's identifier is "#" and a number, a pull request
// or a branch found belongs to the repository asked about, a branch never
// holds ":", and a run's id comes from the answer's whole numbers.
#include "trackers/GitHubIssues.h"
#include "trackers/GitHubWorkflows.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brx;
    using namespace brx::trackers;
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString repo = QStringLiteral("acme/app");
    for (const std::optional<FiledIssue>& issue :
         {filedIssue(body), matchFiledIssue(body, QStringLiteral("dana"), QStringLiteral("brenvix-0a1b2c3d"))})
        if (issue && (!issue->identifier.startsWith(u'#') || !issue->number() || issue->id))
            std::abort();
    (void)usesAgentAction(body);
    for (const PullRequestRef& ref : crossReferencedPulls(body, repo, {QStringLiteral("claude[bot]")}))
        if (ref.repo.compare(repo, Qt::CaseInsensitive) != 0)
            std::abort();
    (void)isSameRepositoryPull(body, repo);
    if (const std::optional<CloudBranch> branch = branchFromComments(body, repo))
        if (branch->pushed.branch.contains(u':') || branch->pushed.repo.compare(repo, Qt::CaseInsensitive) != 0)
            std::abort();
    (void)latestIssueRun(body, std::nullopt, Timestamp{});
    (void)latestIssueRun(body, QStringLiteral("Fix login"), Timestamp{});
    return 0;
}

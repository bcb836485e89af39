#include "trackers/GitHubPullDetails.h"

#include "trackers/GitHubClient.h"

#include <QSet>

namespace brx {

using namespace github;

std::pair<std::optional<PullDetails::Checks>, qint64> trackers::summarizeChecks(const QByteArray& checkRuns) {
    const auto value = JSONValue::parse(checkRuns);
    const std::vector<JSONValue>* runs = value ? arrayMember(*value, QStringLiteral("check_runs")) : nullptr;
    if (!runs || runs->empty())
        return {std::nullopt, 0};
    static const QSet<QString> failing = {QStringLiteral("failure"), QStringLiteral("timed_out"),
                                          QStringLiteral("cancelled"), QStringLiteral("action_required"),
                                          QStringLiteral("startup_failure")};
    qint64 failed = 0;
    bool allCompleted = true;
    for (const JSONValue& run : *runs) {
        if (const std::optional<QString> conclusion = stringMember(run, QStringLiteral("conclusion")))
            failed += failing.contains(*conclusion) ? 1 : 0;
        allCompleted = allCompleted && stringMember(run, QStringLiteral("status")) == QStringLiteral("completed");
    }
    if (failed > 0)
        return {PullDetails::Checks::failed, failed};
    return {allCompleted ? PullDetails::Checks::passed : PullDetails::Checks::running, 0};
}

QCoro::Task<std::expected<PullDetails, RequestError>>
trackers::pullDetails(const GitHubClient& client, PullRequestRef pull, Timestamp readFor) {
    const std::optional<QUrl> pullURL =
        client.repoAddress(pull.repo, {QStringLiteral("pulls"), QString::number(pull.number)});
    if (!pullURL)
        co_return std::unexpected(RequestError(badAddress(pull.repo)));
    std::expected<HttpResponse, RequestError> answer = co_await client.send(*pullURL);
    if (!answer)
        co_return std::unexpected(answer.error());
    std::expected<JSONValue, RequestError> body = decodeBody(answer->body);
    if (!body)
        co_return std::unexpected(body.error());

    PullDetails details;
    details.files = wholeNumberMember(*body, QStringLiteral("changed_files")).value_or(0);
    details.additions = wholeNumberMember(*body, QStringLiteral("additions")).value_or(0);
    details.deletions = wholeNumberMember(*body, QStringLiteral("deletions")).value_or(0);
    details.readFor = readFor;

    const JSONValue* head = objectMember(*body, QStringLiteral("head"));
    const std::optional<QString> sha = head ? stringMember(*head, QStringLiteral("sha")) : std::nullopt;
    if (!sha)
        co_return details;
    const std::optional<QUrl> runsURL =
        client.repoAddress(pull.repo, {QStringLiteral("commits"), *sha, QStringLiteral("check-runs")},
                           {{QStringLiteral("per_page"), QStringLiteral("100")}});
    if (!runsURL)
        co_return std::unexpected(RequestError(badAddress(*sha)));
    std::expected<HttpResponse, RequestError> runs = co_await client.send(*runsURL);
    if (!runs) {
        if (isHttpError(runs.error(), QStringLiteral("GitHub"), 403) ||
            isHttpError(runs.error(), QStringLiteral("GitHub"), 404))
            co_return details;
        co_return std::unexpected(runs.error());
    }
    const auto [checks, failed] = summarizeChecks(runs->body);
    if (checks) {
        details.checks = checks;
        if (failed >= 1)
            details.failedChecks = failed;
    }
    co_return details;
}

} // namespace brx

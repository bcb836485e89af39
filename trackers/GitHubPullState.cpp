#include "trackers/GitHubPullState.h"

#include "trackers/GitHubClient.h"

namespace brx {

using namespace github;

std::optional<trackers::PullState> trackers::pullStateFromPull(const QByteArray& body) {
    const auto value = JSONValue::parse(body);
    if (!value)
        return std::nullopt;
    const std::optional<QString> state = stringMember(*value, QStringLiteral("state"));
    if (!state)
        return std::nullopt;
    if (const std::optional<Timestamp> merged = dateMember(*value, QStringLiteral("merged_at")))
        return PullState::merged(*merged);
    return *state == QStringLiteral("open") ? PullState::open() : PullState::closed();
}

QCoro::Task<std::expected<std::optional<std::pair<PullRequestRef, Timestamp>>, RequestError>>
trackers::pullRequestForBranch(const GitHubClient& client, PushedBranch branch) {
    std::expected<std::optional<BranchPull>, RequestError> found = co_await branchPull(client, std::move(branch));
    if (!found)
        co_return std::unexpected(found.error());
    if (!*found)
        co_return std::nullopt;
    co_return std::pair{std::move((*found)->pull), (*found)->createdAt};
}

QCoro::Task<std::expected<std::optional<trackers::BranchPull>, RequestError>>
trackers::branchPull(const GitHubClient& client, PushedBranch branch) {
    const QString owner = branch.repo.section(QLatin1Char('/'), 0, 0, QString::SectionSkipEmpty);
    const std::optional<QUrl> url =
        client.repoAddress(branch.repo, {QStringLiteral("pulls")},
                           {{QStringLiteral("head"), owner + QLatin1Char(':') + branch.branch},
                            {QStringLiteral("state"), QStringLiteral("all")},
                            {QStringLiteral("per_page"), QStringLiteral("1")}});
    if (!url)
        co_return std::nullopt;
    std::expected<HttpResponse, RequestError> answer = co_await client.send(*url);
    if (!answer)
        co_return std::unexpected(answer.error());
    const auto value = JSONValue::parse(answer->body);
    const std::vector<JSONValue>* list = value ? value->asArray() : nullptr;
    if (!list || list->empty())
        co_return std::nullopt;
    const JSONValue& first = list->front();
    const std::optional<Url> page = urlMember(first, QStringLiteral("html_url"));
    std::optional<PullRequestRef> pull = page ? PullRequestRef::fromURL(*page) : std::nullopt;
    const std::optional<Timestamp> created = dateMember(first, QStringLiteral("created_at"));
    if (!pull || !created)
        co_return std::nullopt;
    const JSONValue* head = objectMember(first, QStringLiteral("head"));
    QString headRef = head ? stringMember(*head, QStringLiteral("ref")).value_or(QString()) : QString();
    co_return BranchPull{std::move(*pull), *created, std::move(headRef)};
}

} // namespace brx

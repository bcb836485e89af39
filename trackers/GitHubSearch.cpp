#include "trackers/GitHubSearch.h"

#include "trackers/GitHubClient.h"

namespace brx {

using namespace github;

std::optional<trackers::ReviewRequest> trackers::reviewRequestFromSearchItem(const JSONValue& item, bool includeDrafts) {
    const std::optional<qint64> id = wholeNumberMember(item, QStringLiteral("id"));
    const std::optional<qint64> number = wholeNumberMember(item, QStringLiteral("number"));
    const std::optional<QString> title = stringMember(item, QStringLiteral("title"));
    const std::optional<Url> url = urlMember(item, QStringLiteral("html_url"));
    const JSONValue* user = objectMember(item, QStringLiteral("user"));
    const std::optional<QString> login = user ? stringMember(*user, QStringLiteral("login")) : std::nullopt;
    const std::optional<QString> repositoryURL = stringMember(item, QStringLiteral("repository_url"));
    if (!id || !number || !title || !url || !login || !repositoryURL)
        return std::nullopt;
    ReviewRequest request;
    request.id = *id;
    request.number = *number;
    request.title = *title;
    request.url = url->text;
    request.author = *login;
    // ".../repos/owner/name" gives "owner/name"; a text without "/repos/"
    // is taken whole.
    const qsizetype at = repositoryURL->lastIndexOf(QStringLiteral("/repos/"));
    request.repo = at < 0 ? *repositoryURL : repositoryURL->mid(at + 7);
    request.updatedAt = dateMember(item, QStringLiteral("updated_at")).value_or(kDistantPast);
    request.isDraft = boolMember(item, QStringLiteral("draft")).value_or(false);
    request.avatar = urlMember(*user, QStringLiteral("avatar_url"));
    if (request.isDraft && !includeDrafts)
        return std::nullopt;
    return request;
}

std::expected<trackers::ReviewSearchResult, RequestError> trackers::searchResults(const QByteArray& body,
                                                                                  bool includeDrafts) {
    std::expected<JSONValue, RequestError> value = decodeBody(body);
    if (!value)
        return std::unexpected(value.error());
    static const std::vector<JSONValue> none;
    const std::vector<JSONValue>* items = arrayMember(*value, QStringLiteral("items"));
    if (!items)
        items = &none;
    const qint64 total = wholeNumberMember(*value, QStringLiteral("total_count")).value_or(qint64(items->size()));
    ReviewSearchResult result;
    result.complete = boolMember(*value, QStringLiteral("incomplete_results")) != std::optional<bool>(true) &&
                      qint64(items->size()) >= total;
    for (const JSONValue& item : *items)
        if (std::optional<ReviewRequest> request = reviewRequestFromSearchItem(item, includeDrafts))
            result.requests.push_back(std::move(*request));
    return result;
}

QCoro::Task<std::expected<trackers::ReviewSearchResult, RequestError>>
trackers::searchPullRequests(const GitHubClient& client, QString query, QString sort, bool includeDrafts) {
    const QUrl url = client.address(QStringLiteral("/search/issues"), {{QStringLiteral("q"), query},
                                                                       {QStringLiteral("sort"), sort},
                                                                       {QStringLiteral("per_page"), QStringLiteral("100")}});
    std::expected<HttpResponse, RequestError> answer = co_await client.send(url);
    if (!answer)
        co_return std::unexpected(answer.error());
    co_return searchResults(answer->body, includeDrafts);
}

QCoro::Task<std::expected<trackers::ReviewSearchResult, RequestError>>
trackers::reviewRequests(const GitHubClient& client) {
    return searchPullRequests(client, QStringLiteral("is:open is:pr review-requested:@me archived:false"),
                              QStringLiteral("updated"), false);
}

} // namespace brx

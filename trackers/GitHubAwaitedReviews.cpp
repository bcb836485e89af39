/*
 * Finds pull requests by the user that wait for a first review. awaitedReviews runs one search,
 * passes over the ids it is told to skip and those whose update time is unchanged, and fetches the
 * pull request and then the events of the rest. It hands both bodies to awaitedReviewFromPull,
 * which only reads JSON and does no network work. The returned checked map holds just the items
 * read in this scan, not those passed over.
 */
#include "trackers/GitHubAwaitedReviews.h"

#include "trackers/GitHubClient.h"
#include "trackers/GitHubSearch.h"
#include "trackers/GitHubSteps.h"

namespace brx {

using namespace github;

std::optional<AwaitedReview> trackers::awaitedReviewFromPull(const ReviewRequest& item, const QByteArray& pull,
                                                             const std::optional<QByteArray>& events) {
    const auto pullValue = JSONValue::parse(pull);
    if (!pullValue)
        return std::nullopt;
    TextList reviewers;
    // Members that aren't objects or lack the key are left out, so one odd entry doesn't lose the
    // other reviewers.
    const auto collect = [&](const char* array, const char* key) {
        if (const std::vector<JSONValue>* members = arrayMember(*pullValue, QString::fromLatin1(array)))
            for (const JSONValue& m : *members)
                if (std::optional<QString> name = m.asObject() ? stringMember(m, QString::fromLatin1(key)) : std::nullopt)
                    reviewers.push_back(*name);
    };
    collect("requested_reviewers", "login");
    collect("requested_teams", "name");
    if (reviewers.empty())
        return std::nullopt;

    // The maximum is taken, so the order of the events doesn't matter: a request at 10:00 and
    // ready_for_review at 12:00 give 12:00. An events body that can't be parsed leaves this empty,
    // and the pull request's creation time is used below.
    std::optional<Timestamp> latest;
    if (events) {
        const auto eventsValue = JSONValue::parse(*events);
        if (const std::vector<JSONValue>* list = eventsValue ? eventsValue->asArray() : nullptr) {
            for (const JSONValue& e : *list) {
                const std::optional<QString> kind = stringMember(e, QStringLiteral("event"));
                if (kind != QStringLiteral("review_requested") && kind != QStringLiteral("ready_for_review"))
                    continue;
                if (const std::optional<Timestamp> at = dateMember(e, QStringLiteral("created_at")))
                    latest = latest ? std::max(*latest, *at) : *at;
            }
        }
    }
    AwaitedReview review;
    review.id = item.id;
    review.number = item.number;
    review.title = item.title;
    review.url = Url(item.url);
    review.repo = item.repo;
    review.reviewers = std::move(reviewers);
    review.askedAt = latest ? *latest : dateMember(*pullValue, QStringLiteral("created_at")).value_or(item.updatedAt);
    return review;
}

QCoro::Task<std::expected<trackers::GitHubAwaitedReviews, RequestError>>
trackers::awaitedReviews(const GitHubClient& client, std::set<qint64> skipping, std::map<qint64, Timestamp> checked) {
    std::expected<ReviewSearchResult, RequestError> found = co_await searchPullRequests(
        client, QStringLiteral("is:open is:pr author:@me review:none draft:false archived:false"), QStringLiteral("created"), false);
    if (!found)
        co_return std::unexpected(found.error());

    GitHubAwaitedReviews scan;
    scan.complete = found->complete;
    for (const ReviewRequest& item : found->requests) {
        // Noted before any check, so skipped, unchanged and unreadable pull requests still count
        // as open.
        scan.stillOpen.insert(item.id);
        if (skipping.count(item.id))
            continue;
        // Only an equal time counts as unchanged; an earlier one leads to a read too.
        if (const auto it = checked.find(item.id); it != checked.end() && it->second == item.updatedAt)
            continue;
        const QString number = QString::number(item.number);
        const std::optional<QUrl> pullURL = client.repoAddress(item.repo, {QStringLiteral("pulls"), number});
        std::optional<QUrl> eventsURL = client.repoAddress(item.repo, {QStringLiteral("issues"), number, QStringLiteral("events")},
                                                           {{QStringLiteral("per_page"), QStringLiteral("100")}});
        if (!pullURL || !eventsURL)
            continue;
        std::expected<HttpResponse, RequestError> pull = co_await client.send(*pullURL);
        if (!pull)
            continue;
        std::expected<HttpResponse, RequestError> events = co_await client.send(*eventsURL);
        if (!events)
            continue;
        // Set only after both reads succeeded, but before looking for a review: a pull request
        // that awaits nobody is also marked as read at this update time.
        scan.checked[item.id] = item.updatedAt;
        if (std::optional<AwaitedReview> review = awaitedReviewFromPull(item, pull->body, events->body))
            scan.reviews.push_back(std::move(*review));
    }
    co_return scan;
}

} // namespace brx

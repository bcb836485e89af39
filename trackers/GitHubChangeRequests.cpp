/*
 * Works out which of the user's pull requests still have changes to make. changeRequests searches,
 * skips items whose update time is unchanged, fetches the pull request and the pages of its
 * reviews, and passes both to changeRequestFromReviews, which decides without network access. Each
 * pull request read in full ends up either in changes or in settled. One that was unchanged or
 * failed to load is in neither, and shows up only in stillOpen.
 */
#include "trackers/GitHubChangeRequests.h"

#include "trackers/GitHubClient.h"
#include "trackers/GitHubSearch.h"

#include <algorithm>
#include <set>

namespace brx {

using namespace github;

namespace {

// A reviewer's latest approval, change request or dismissal.
struct DecisiveReview {
    QString login;
    QString state;
    // Empty when the review names no commit; such a review can't match a known head.
    std::optional<QString> commitID;
    QString body;
    Timestamp submittedAt;
};

} // namespace

std::optional<ChangeRequest> trackers::changeRequestFromReviews(const ReviewRequest& item, const QByteArray& pull,
                                                                const JSONValue& reviews) {
    const auto pullValue = JSONValue::parse(pull);
    const std::vector<JSONValue>* entries = reviews.asArray();
    if (!pullValue || !entries)
        return std::nullopt;
    const JSONValue* head = objectMember(*pullValue, QStringLiteral("head"));
    const std::optional<QString> headSHA = head ? stringMember(*head, QStringLiteral("sha")) : std::nullopt;
    const JSONValue* user = objectMember(*pullValue, QStringLiteral("user"));
    const std::optional<QString> author = user ? stringMember(*user, QStringLiteral("login")) : std::nullopt;
    // Reviewers who have been asked again: their earlier change request no longer stands, since
    // the next move is theirs.
    std::set<QString> requested;
    if (const std::vector<JSONValue>* asked = arrayMember(*pullValue, QStringLiteral("requested_reviewers")))
        for (const JSONValue& r : *asked)
            if (const std::optional<QString> login = stringMember(r, QStringLiteral("login")))
                requested.insert(*login);

    // One entry per login. Other states, such as a plain comment, are skipped and don't replace a
    // decision: changes requested at 10:00 and a comment at 11:00 still stand, while an approval
    // at 12:00 ends them.
    std::map<QString, DecisiveReview> latest;
    for (const JSONValue& entry : *entries) {
        const JSONValue* reviewer = objectMember(entry, QStringLiteral("user"));
        const std::optional<QString> login = reviewer ? stringMember(*reviewer, QStringLiteral("login")) : std::nullopt;
        if (!login || (author && *login == *author))
            continue;
        const std::optional<QString> state = stringMember(entry, QStringLiteral("state"));
        if (state != QStringLiteral("APPROVED") && state != QStringLiteral("CHANGES_REQUESTED") &&
            state != QStringLiteral("DISMISSED"))
            continue;
        const std::optional<Timestamp> submitted = dateMember(entry, QStringLiteral("submitted_at"));
        if (!submitted)
            continue;
        // Only a strictly newer entry is kept, so of two reviews with the same time the later one
        // in the list wins.
        if (const auto it = latest.find(*login); it != latest.end() && it->second.submittedAt > *submitted)
            continue;
        latest[*login] = DecisiveReview{*login, *state, stringMember(entry, QStringLiteral("commit_id")),
                                        stringMember(entry, QStringLiteral("body")).value_or(QString()), *submitted};
    }

    std::vector<DecisiveReview> standing;
    // Filtering has to wait until the latest decision of each reviewer is known; dropping
    // approvals earlier would bring back the change request they answered. Without a head SHA the
    // commit isn't compared at all.
    for (auto& [login, review] : latest)
        if (review.state == QStringLiteral("CHANGES_REQUESTED") && !requested.contains(login) &&
            (!headSHA || review.commitID == headSHA))
            standing.push_back(std::move(review));
    if (standing.empty())
        return std::nullopt;
    // Newest first, because the body and time are taken from the front. The sort is stable, so
    // reviews in the same second stay in the map's order by login.
    std::ranges::stable_sort(standing, [](const DecisiveReview& a, const DecisiveReview& b) {
        return a.submittedAt.seconds > b.submittedAt.seconds;
    });

    ChangeRequest request;
    request.id = item.id;
    request.number = item.number;
    request.title = item.title;
    request.url = Url(item.url);
    request.repo = item.repo;
    for (const DecisiveReview& r : standing)
        request.reviewers.push_back(r.login);
    request.body = standing.front().body;
    request.at = standing.front().submittedAt;
    return request;
}

QCoro::Task<std::expected<ChangeRequestsResult, RequestError>>
trackers::changeRequests(const GitHubClient& client, std::map<qint64, Timestamp> checked) {
    std::expected<ReviewSearchResult, RequestError> found = co_await searchPullRequests(
        client, QStringLiteral("is:open is:pr author:@me review:changes_requested archived:false"), QStringLiteral("updated"), true);
    if (!found)
        co_return std::unexpected(found.error());

    ChangeRequestsResult scan;
    scan.complete = found->complete;
    for (const ReviewRequest& item : found->requests) {
        // Recorded before the checks below, so an item that isn't read this time isn't mistaken
        // for a closed one.
        scan.stillOpen.insert(item.id);
        if (const auto it = checked.find(item.id); it != checked.end() && it->second == item.updatedAt)
            continue;
        const QString number = QString::number(item.number);
        const std::optional<QUrl> pullURL = client.repoAddress(item.repo, {QStringLiteral("pulls"), number});
        const std::optional<QUrl> reviewsURL =
            client.repoAddress(item.repo, {QStringLiteral("pulls"), number, QStringLiteral("reviews")},
                               {{QStringLiteral("per_page"), QStringLiteral("100")}});
        if (!pullURL || !reviewsURL)
            continue;
        std::expected<HttpResponse, RequestError> pull = co_await client.send(*pullURL);
        if (!pull)
            continue;
        // Up to 10 pages of 100, so 1000 reviews. A page that fails fails the whole list, so no
        // decision rests on the pages before it.
        std::expected<JSONValue, RequestError> reviews = co_await client.allPages(*reviewsURL, 10);
        if (!reviews)
            continue;
        // Reached only when both reads succeeded; otherwise the update time isn't recorded.
        scan.checked[item.id] = item.updatedAt;
        if (std::optional<ChangeRequest> request = changeRequestFromReviews(item, pull->body, *reviews))
            scan.changes.push_back(std::move(*request));
        else
            scan.settled.insert(item.id);
    }
    co_return scan;
}

} // namespace brx

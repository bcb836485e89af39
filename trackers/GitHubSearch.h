#pragma once

// GitHub's searches of pull requests: the one that finds those waiting for
// the user's review, and the reader of a search answer that every search of
// pull requests shares.

#include "foundation/APIError.h"
#include "foundation/JSONValue.h"
#include "trackers/ReviewCards.h"

#include <QByteArray>
#include <QString>
#include <expected>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

class GitHubClient;

namespace trackers {

// The readable items of a search answer in its order, and whether the
// answer held every match (a pull request missing from an incomplete answer
// may still be in the search).
struct ReviewSearchResult {
    std::vector<ReviewRequest> requests;
    bool complete = false;
    friend bool operator==(const ReviewSearchResult&, const ReviewSearchResult&) = default;
};

// The pull request of one search item; none when a member it needs is
// missing or of the wrong type, and for a draft unless `includeDrafts`.
std::optional<ReviewRequest> reviewRequestFromSearchItem(const JSONValue& item, bool includeDrafts);
// The answer of a search: its items read one by one (unreadable ones
// dropped), complete unless GitHub says the results are incomplete or gave
// fewer items than its total. Fails only on a body that is not JSON.
std::expected<ReviewSearchResult, RequestError> searchResults(const QByteArray& body, bool includeDrafts);

// One search of pull requests: GitHub's query `query`, the first 100 by
// `sort`, read as `searchResults` does.
QCoro::Task<std::expected<ReviewSearchResult, RequestError>>
searchPullRequests(const GitHubClient& client, QString query, QString sort, bool includeDrafts);

// One search for the open pull requests that ask for the user's review, the
// first 100 by last update; drafts are left out.
QCoro::Task<std::expected<ReviewSearchResult, RequestError>> reviewRequests(const GitHubClient& client);

} // namespace trackers

} // namespace brx

// Feeds arbitrary bytes, as GitHub's answers, to the readers of the review
// step, the pull requests and the device sign-in: none may crash, and what
// each gives must hold its own promises. Search items keep their order and
// drop drafts unless asked, a search with items left out is never complete,
// a change request never names the author, an awaited review names someone,
// failing checks are counted only for failed checks, a next page stays an
// absolute address, and a device code's page is https on the web host with
// its interval and expiry kept in bounds.
//
// The input is one body, or two parts split at the first NUL byte: a pull
// request's body and the reviews or events read with it.
#include "foundation/JSONValue.h"
#include "trackers/GitHubAwaitedReviews.h"
#include "trackers/GitHubChangeRequests.h"
#include "trackers/GitHubClient.h"
#include "trackers/GitHubPullDetails.h"
#include "trackers/GitHubPullState.h"
#include "trackers/GitHubSearch.h"
#include "trackers/GitHubSignIn.h"
#include "FuzzCheck.h"

#include <algorithm>
#include <variant>

namespace {

using namespace brx;
using namespace brx::trackers;

void checkSearch(const QByteArray& body) {
    for (const bool drafts : {false, true}) {
        const auto result = searchResults(body, drafts);
        if (!result)
            continue;
        const auto value = JSONValue::parse(body);
        const std::vector<JSONValue>* items = value ? github::arrayMember(*value, QStringLiteral("items")) : nullptr;
        fuzz::check(result->requests.size() <= (items ? items->size() : 0));
        for (const ReviewRequest& request : result->requests)
            fuzz::check(drafts || !request.isDraft);
        if (const std::optional<qint64> total =
                value ? github::wholeNumberMember(*value, QStringLiteral("total_count")) : std::nullopt)
            if (*total > qint64(items ? items->size() : 0))
                fuzz::check(!result->complete);
    }
}

ReviewRequest searchItem() {
    ReviewRequest item;
    item.id = 12;
    item.number = 7;
    item.title = QStringLiteral("Fix the week dates");
    item.url = QStringLiteral("https://github.com/acme/app/pull/7");
    item.author = QStringLiteral("ann");
    item.repo = QStringLiteral("acme/app");
    item.updatedAt = Timestamp{800000000};
    return item;
}

void checkPullAndReviews(const QByteArray& pull, const QByteArray& more) {
    const ReviewRequest item = searchItem();
    if (const auto reviews = JSONValue::parse(more))
        if (const std::optional<ChangeRequest> change = changeRequestFromReviews(item, pull, *reviews)) {
            fuzz::check(!change->reviewers.empty());
            fuzz::check(std::ranges::find(change->reviewers, item.author) == change->reviewers.end());
        }
    for (const std::optional<QByteArray>& events : {std::optional<QByteArray>(more), std::optional<QByteArray>()})
        if (const std::optional<AwaitedReview> awaited = awaitedReviewFromPull(item, pull, events))
            fuzz::check(!awaited->reviewers.empty());
    if (const std::optional<PullState> state = pullStateFromPull(pull))
        fuzz::check((state->kind == PullState::Kind::merged) == state->mergedAt.has_value());
}

void checkChecks(const QByteArray& body) {
    const auto [checks, failed] = summarizeChecks(body);
    fuzz::check(failed >= 0);
    fuzz::check(failed == 0 || checks == PullDetails::Checks::failed);
}

void checkLink(const QByteArray& header) {
    if (const std::optional<QUrl> next = GitHubClient::nextPageURL(header))
        fuzz::check(next->isValid() && !next->isRelative());
}

void checkDeviceFlow(const QByteArray& body) {
    const QUrl webHost(QStringLiteral("https://github.com"));
    if (const auto code = GitHubSignIn::readDeviceCode(body, webHost)) {
        fuzz::check(code->verificationURI.scheme() == u"https");
        fuzz::check(code->verificationURI.host() == webHost.host());
        fuzz::check(code->interval >= GitHubSignIn::kShortestInterval &&
                    code->interval <= GitHubSignIn::kLongestInterval);
        fuzz::check(code->expiresIn <= GitHubSignIn::kLongestExpiry);
    }
    for (const qint64 interval : {GitHubSignIn::kShortestInterval, qint64(5), GitHubSignIn::kLongestInterval}) {
        const GitHubSignIn::PollOutcome outcome = GitHubSignIn::readPollAnswer(body, interval);
        if (const auto* again = std::get_if<GitHubSignIn::PollAgain>(&outcome))
            fuzz::check(again->interval >= GitHubSignIn::kShortestInterval &&
                        again->interval <= GitHubSignIn::kLongestInterval);
        if (const auto* token = std::get_if<QString>(&outcome))
            fuzz::check(!token->isEmpty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = body.indexOf('\0');
    const QByteArray first = split < 0 ? body : body.left(split);
    const QByteArray second = split < 0 ? body : body.mid(split + 1);
    checkSearch(body);
    checkPullAndReviews(first, second);
    checkChecks(body);
    checkLink(body);
    checkDeviceFlow(body);
    return 0;
}

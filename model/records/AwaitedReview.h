#pragma once

// A pull request the user waits on others to review.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"

namespace brx {

// `id` is GitHub's id of the pull request, `number` its number in `repo`
// ("owner/name"); `reviewers` are the logins asked; `askedAt` when the review
// was asked for (read by trackers/GitHubAwaitedReviews.h).
struct AwaitedReview {
#define BRX_AWAITEDREVIEW_FIELDS(F)                                                                          \
    F(qint64, id)                                                                                            \
    F(qint64, number) F(QString, title) F(Url, url) F(QString, repo) F(TextList, reviewers) F(Timestamp, askedAt)
    BRX_FIELDS(BRX_AWAITEDREVIEW_FIELDS)
};
BRX_RECORD(AwaitedReview)

} // namespace brx

#pragma once

// A pull request the user waits on others to review.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"

namespace brx {

// `id` is GitHub's id of the pull request, `number` its number in `repo`
// ("owner/name"); `reviewers` are the logins asked; `askedAt` when the review
// was asked for.
//
// Still missing: GitHub's client, which reads these for the awaited-review
// watch (trackers/GitHubSteps.h).
struct AwaitedReview {
#define BRX_AWAITEDREVIEW_FIELDS(F)                                                                          \
    F(qint64, id)                                                                                            \
    F(qint64, number) F(QString, title) F(Url, url) F(QString, repo) F(TextList, reviewers) F(Timestamp, askedAt)
    BRX_FIELDS(BRX_AWAITEDREVIEW_FIELDS)
};
BRX_RECORD(AwaitedReview)

} // namespace brx

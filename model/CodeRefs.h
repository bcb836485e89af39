#pragma once

// Code hosting references: a branch pushed for the work, and a pull request.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"

#include <QStringView>
#include <optional>

namespace brx {

// The public host of GitHub's web pages.
inline constexpr char kGitHubWebHost[] = "github.com";

// A branch pushed for the work; `repo` is "owner/name".
struct PushedBranch {
#define BRX_PUSHEDBRANCH_FIELDS(F) F(QString, repo) F(QString, branch) F(std::optional<Timestamp>, pushedAt)
    BRX_FIELDS(BRX_PUSHEDBRANCH_FIELDS)

    // The branch named in a "pull/new" link found in the text (LoopProperties.cpp).
    static std::optional<PushedBranch> fromText(QStringView text);
};
BRX_RECORD(PushedBranch)

// A GitHub pull request; `repo` is "owner/name".
struct PullRequestRef {
#define BRX_PULLREQUESTREF_FIELDS(F) F(QString, repo) F(qint64, number) F(Url, url)
    BRX_FIELDS(BRX_PULLREQUESTREF_FIELDS)

    // The pull request a web address points to (LoopProperties.cpp).
    static std::optional<PullRequestRef> fromURL(const Url& url);
};
BRX_RECORD(PullRequestRef)

} // namespace brx

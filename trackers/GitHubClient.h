#pragma once

// The client of GitHub's API, and the answers its reads give.

#include "foundation/Enum.h"

namespace brx {

// Still missing: the client itself (its token, the requests, and the reads of
// pull requests, reviews, repositories, installations and workflows).
class GitHubClient {
  public:
    // Whether a repository has the Claude Code workflow: `cantRead` when the
    // repository could not be read to tell.
    enum class WorkflowCheck { found, missing, cantRead };
};
BRX_ENUM(GitHubClient::WorkflowCheck, "found", "missing", "cantRead")

} // namespace brx

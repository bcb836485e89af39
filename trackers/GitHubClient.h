#pragma once

// The client of GitHub's API, and the answers its reads give.

#include "model/records/GitHubWorkflowCheck.h"

namespace brx {

// Still missing: the client itself (its token, the requests, and the reads of
// pull requests, reviews, repositories, installations and workflows).
class GitHubClient {
  public:
    // Whether a repository has the Claude Code workflow
    // (model/records/GitHubWorkflowCheck.h).
    using WorkflowCheck = GitHubWorkflowCheck;
};

} // namespace brx

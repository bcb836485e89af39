#pragma once

// Whether a GitHub repository has the Claude Code workflow, as GitHub's reads
// tell it.

#include "foundation/Enum.h"

namespace brx {

// `cantRead` when the repository could not be read to tell.
enum class GitHubWorkflowCheck { found, missing, cantRead };
BRX_ENUM(GitHubWorkflowCheck, "found", "missing", "cantRead")

} // namespace brx

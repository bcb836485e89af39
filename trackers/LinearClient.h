#pragma once

// The client of Linear's API, and the records its reads give.

#include "model/records/LinearDueIssue.h"

namespace brx {

// Still missing: the client itself (its API key, the GraphQL request, and the
// reads and writes of teams, issues, the inbox and agent users).
class LinearClient {
  public:
    // A Linear issue of the user that has a due date
    // (model/records/LinearDueIssue.h).
    using DueIssue = LinearDueIssue;
};

} // namespace brx

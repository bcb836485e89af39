#pragma once

// The client of Linear's API, and the records its reads give.

#include "foundation/Codec.h"
#include "foundation/Url.h"

namespace brx {

// Still missing: the client itself (its API key, the GraphQL request, and the
// reads and writes of teams, issues, the inbox and agent users).
class LinearClient {
  public:
    // A Linear issue of the user that has a due date: `identifier` as Linear
    // shows it ("ENG-12"), its `title`, its page, and the due day as Linear
    // gives it ("2025-03-14").
    struct DueIssue {
#define BRX_LINEARCLIENT_DUEISSUE_FIELDS(F) F(QString, identifier) F(QString, title) F(Url, url) F(QString, dueDate)
        BRX_FIELDS(BRX_LINEARCLIENT_DUEISSUE_FIELDS)
    };
};
BRX_RECORD(LinearClient::DueIssue)

} // namespace brx

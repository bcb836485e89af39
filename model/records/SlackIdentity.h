#pragma once

// Who the user is in Slack, as Slack's "auth.test" tells it.

#include "foundation/Codec.h"

namespace brx {

// The user id, the team id and the workspace's address (empty when Slack
// gives none).
struct SlackIdentity {
#define BRX_SLACKIDENTITY_FIELDS(F) F(QString, userId) F(QString, teamId) F(QString, workspaceURL)
    BRX_FIELDS(BRX_SLACKIDENTITY_FIELDS)
};
BRX_RECORD(SlackIdentity)

} // namespace brx

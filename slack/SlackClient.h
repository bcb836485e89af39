#pragma once

// The client of Slack's Web API, called with the user's Slack token.

#include "foundation/Codec.h"

namespace brx {

// Still missing: the Web API calls (identity, conversations, people,
// history, posting) with their rate limits and errors.
class SlackClient {
public:
    // Who the user is in Slack: user id, team id and the workspace's address.
    struct Identity {
#define BRX_SLACKCLIENT_IDENTITY_FIELDS(F) F(QString, userId) F(QString, teamId) F(QString, workspaceURL)
        BRX_FIELDS(BRX_SLACKCLIENT_IDENTITY_FIELDS)
    };

    // A channel offered to choose from: its id and name.
    struct Channel {
#define BRX_SLACKCLIENT_CHANNEL_FIELDS(F) F(QString, id) F(QString, name)
        BRX_FIELDS(BRX_SLACKCLIENT_CHANNEL_FIELDS)
    };

    SlackClient() = default;
    SlackClient(const SlackClient&) = delete;
    SlackClient& operator=(const SlackClient&) = delete;
};
BRX_RECORD(SlackClient::Identity)
BRX_RECORD(SlackClient::Channel)

} // namespace brx

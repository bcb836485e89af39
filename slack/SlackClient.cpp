#include "slack/SlackClient.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(SlackClient::Identity, BRX_SLACKCLIENT_IDENTITY_FIELDS)
BRX_RECORD_IMPL(SlackClient::Channel, BRX_SLACKCLIENT_CHANNEL_FIELDS)

} // namespace brx

#pragma once

// The channels a card is sent by once its undo window has ended. The program
// has one set (sendChannels()), the real channels; tests put recorders in
// their place to see which channel a card took, and put the set back after.

#include "model/Loop.h"

#include <QCoro/QCoroTask>
#include <functional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

struct SendChannels {
    using Channel = std::function<QCoro::Task<>(AppModel&, Loop)>;
    Channel handOff;
    Channel agentDraft;
    Channel invitation;
    Channel timeProposal;
    Channel linearComment;
    Channel reporters;
    Channel slackReply;
    Channel recap;
    Channel promiseMail;
    Channel gmailReplyThroughService;
    Channel gmailReply;
};
// The real channels (sending/PerformSend.cpp).
SendChannels defaultSendChannels();
// The set in use; main thread only.
SendChannels& sendChannels();

} // namespace brx::sending

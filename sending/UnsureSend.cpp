#include "sending/UnsureSend.h"

#include "sending/SentCheck.h"

namespace brx {

bool sending::isUnsureSendError(const sending::SendCheckError& error) {
    return std::holds_alternative<GmailClient::SendUnconfirmed>(error) || std::holds_alternative<CantCheckSent>(error);
}

} // namespace brx

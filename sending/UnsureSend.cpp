/*
 * Sorts a failed send by what its error holds: errorMeansNotSent alone decides a request error,
 * and a SendUnderWay gives false.
 */
#include "sending/UnsureSend.h"

#include "foundation/APIError.h"
#include "sending/SentCheck.h"

namespace brx {

bool sending::isUnsureSendError(const sending::SendCheckError& error) {
    if (const RequestError* request = std::get_if<RequestError>(&error))
        return !errorMeansNotSent(*request);
    return std::holds_alternative<GmailClient::SendUnconfirmed>(error) || std::holds_alternative<CantCheckSent>(error);
}

} // namespace brx

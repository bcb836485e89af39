/*
 * Decides by the held alternative alone; two error types count as unsure.
 */
#include "model/AppModel.h"

namespace brx {

bool AppModel::isUnsureSendError(const SendCheckError& error) {
    return std::holds_alternative<GmailClient::SendUnconfirmed>(error) || std::holds_alternative<CantCheckSent>(error);
}

} // namespace brx

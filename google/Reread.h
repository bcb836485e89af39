#pragma once

// Cards whose stored mail text came in as raw markup (or empty) get the text
// of their message read again from Gmail, at most 30 a call and each message
// once per launch unless Gmail failed for a passing reason.

#include "foundation/APIError.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <memory>

namespace brx {
class AppModel;
class GoogleAuth;
} // namespace brx

namespace brx::google {

// At most this many cards are read again in one call.
inline constexpr int kRereadPerCall = 30;

// Reads again, in list order, the messages of the account's cards that need
// it and puts each message's text into its card, provided the card still
// shows that message and the account is still connected. Nothing is shown
// and no problem recorded when a read fails.
QCoro::Task<void> rereadCardMessages(AppModel& model, std::shared_ptr<GoogleAuth> auth, QUrl base, QString account);

// A failed read that is worth trying again in a later cycle: no answer at
// all, a rate limit (429, or 403 naming "rateLimitExceeded"), or 500 / 503.
bool rereadMayRetry(const RequestError& error);

} // namespace brx::google

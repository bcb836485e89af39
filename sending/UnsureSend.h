#pragma once

#include "sending/SentCheck.h"

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// Whether a failed send leaves open whether the message went: Gmail did not
// confirm it, or Sent could not be read to check (sending/UnsureSend.cpp).
bool isUnsureSendError(const SendCheckError& error);

} // namespace brx::sending

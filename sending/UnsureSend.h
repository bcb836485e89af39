#pragma once

#include "sending/SentCheck.h"

namespace brx::sending {

// Whether a failed send leaves open whether the message went: Gmail did not
// confirm it, Sent could not be read to check, or the request's own failure
// says nothing of it (errorMeansNotSent is false). A send under way
// elsewhere is no failure of this one.
bool isUnsureSendError(const SendCheckError& error);

} // namespace brx::sending

#pragma once

// The one sentence shown for a failed call to the system's own service (the
// problem line of a settings section, an agent tool's answer).

#include "foundation/APIError.h"

#include <QString>

namespace brx::service {

// The service's known refusals (401, 403, 503) as fixed sentences; another
// refusal by the "message" text of its JSON answer, as sent; everything else
// (no answer, an answer that could not be read, a refusal without a usable
// message) as "Couldn't reach Brenvix. Try again in a moment.". Never fails.
QString serviceProblemText(const RequestError& error);

// "Couldn't reach Brenvix. Try again in a moment."
QString serviceUnreachableText();

// "Sign in to your Brenvix account first, in Settings → Accounts."
QString signInToServiceFirstText();

// "Sign in to your Brenvix account again, in Settings → Accounts."
QString signInToServiceAgainText();

} // namespace brx::service

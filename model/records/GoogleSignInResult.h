#pragma once

// The outcome of a Google sign-in: Google's ID token, when it sent one, or
// the sign-in's failure.

#include "foundation/APIError.h"

#include <QString>
#include <expected>
#include <optional>

namespace brx {

using GoogleSignInResult = std::expected<std::optional<QString>, RequestError>;

} // namespace brx

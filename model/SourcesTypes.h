#pragma once

// Small values the model keeps about its connected sources.

#include "foundation/Timestamp.h"

#include <QString>
#include <optional>

namespace brx {

// A Google OAuth client: its identifier and secret.
struct GoogleOAuthClient {
    QString id;
    QString secret;
};

// Context text fetched from a connector (absent when it had none), with the
// time it was fetched.
struct ConnectorContext {
    Timestamp at;
    std::optional<QString> text;
};

} // namespace brx
